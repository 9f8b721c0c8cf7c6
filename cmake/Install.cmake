# The installed tree can be moved: the host finds the library and the jar beside itself.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(include_folder ${CMAKE_INSTALL_INCLUDEDIR}/vantor)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/vantor)

set_target_properties(vantor_host PROPERTIES EXPORT_NAME host)
set_target_properties(vantor PROPERTIES INSTALL_RPATH $ORIGIN)
install(TARGETS vantor_host vantor EXPORT vantor INCLUDES DESTINATION ${include_folder})
if(VANTOR_JDK)
    # Without a component, install_jar reads a variable that FindOpenGL leaves behind.
    install_jar(vantor_host_jar DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Unspecified)
endif()

install(DIRECTORY host/ DESTINATION ${include_folder} FILES_MATCHING PATTERN *.h PATTERN classes EXCLUDE)
# Of the library's headers, only those that declare what it exports, and what they include.
foreach(header
        arrays/HostArrayRelease.h arrays/ScreenSpace.h objects/GeneratedNode.h objects/ModelFile.h
        protocol/doubles/Assertions.h protocol/doubles/Contexts.h protocol/doubles/TestUnits.h
        scene/CookieMap.h scene/PeerNodes.h scene/Vocabulary.h)
    cmake_path(GET header PARENT_PATH folder)
    install(FILES src/${header} DESTINATION ${include_folder}/${folder})
endforeach()

install(EXPORT vantor NAMESPACE vantor:: FILE vantorConfig.cmake DESTINATION ${package_folder})
write_basic_package_version_file(vantorConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vantorConfigVersion.cmake DESTINATION ${package_folder})

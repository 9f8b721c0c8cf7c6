# vantor_add_folder(NAME TYPE [USES folder...] [LINKS library...])
#
# Makes the target vantor_NAME from the sources under the folder NAME. The folder may include its own
# headers, those of the folders that it USES and those that they may include; the build fails on any other.
function(vantor_add_folder name type)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "USES;LINKS")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${name}/*.cpp ${name}/*.h)
    list(TRANSFORM ARG_USES PREPEND vantor_ OUTPUT_VARIABLE used)

    add_library(vantor_${name} ${type} ${files})
    target_include_directories(vantor_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(vantor_${name} PUBLIC ${used} ${ARG_LINKS})

    set(reach ${name})
    foreach(target IN LISTS used)
        get_target_property(below ${target} VANTOR_REACH)
        list(APPEND reach ${below})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set_target_properties(vantor_${name} PROPERTIES VANTOR_REACH "${reach}")

    add_custom_command(
        OUTPUT ${name}.floor
        COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR} -DFOLDER=${name} "-DREACH=${reach}"
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckFloor.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${name}.floor
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckFloor.cmake
        COMMENT "Checking the includes of ${name}"
        VERBATIM)
    add_custom_target(vantor_${name}_floor ALL DEPENDS ${name}.floor)
endfunction()

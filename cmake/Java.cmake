# Sets VANTOR_JDK to the JDK's folder, or to nothing when the host is built without Java.
option(VANTOR_WITH_JAVA "Build the Java canvas if there is a JDK" ON)
set(VANTOR_JDK "")

# The thread sanitizer cannot follow the virtual machine's threads.
if(VANTOR_WITH_JAVA AND NOT VANTOR_SANITIZERS MATCHES thread)
    find_package(Java 11 COMPONENTS Development)
endif()

if(Java_FOUND)
    # Taken from the compiler's place, so that classes, headers and machine are of one JDK.
    file(REAL_PATH ${Java_JAVAC_EXECUTABLE} javac)
    cmake_path(SET jdk NORMALIZE ${javac}/../..)
    if(EXISTS ${jdk}/include/jni.h)
        file(REAL_PATH ${jdk} VANTOR_JDK)
    endif()
endif()

if(VANTOR_JDK)
    include(UseJava)
    set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -Xlint:all -Werror)

    # Headers only: the virtual machine is loaded when it is first needed.
    add_library(jni_headers INTERFACE IMPORTED)
    target_include_directories(jni_headers INTERFACE ${VANTOR_JDK}/include ${VANTOR_JDK}/include/linux)
else()
    message(STATUS "Building without Java")
endif()

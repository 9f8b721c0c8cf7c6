# Fails when a file under ROOT/FOLDER includes a folder of ROOT that is not in the list REACH.
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE files ${ROOT}/${FOLDER}/*.cpp ${ROOT}/${FOLDER}/*.h)
foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"[^/\"]+/")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^/]+)/.*" "\\1" included "${include}")
        if(IS_DIRECTORY ${ROOT}/${included} AND NOT included IN_LIST REACH)
            message(SEND_ERROR "${file}: ${FOLDER}/ does not stand on ${included}/: ${include}")
        endif()
    endforeach()
endforeach()

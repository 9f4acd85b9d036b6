# Fails when core/, register/ or settings/ include a header of ui/, printing/ or cli/: those
# libraries are built on the lower ones, never the other way round.
# cmake -DSOURCE_DIR=<the project's folder> -P LayerIncludes.cmake
set(offences "")
foreach(lower core register settings)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${lower}/*.h ${SOURCE_DIR}/${lower}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](ui|printing|cli)/")
        foreach(line IN LISTS includes)
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
            string(APPEND offences "  ${shown}: ${line}\n")
        endforeach()
    endforeach()
endforeach()
if(offences)
    message(FATAL_ERROR "A lower library includes a higher one:\n${offences}")
endif()
message(STATUS "core/, register/ and settings/ include nothing of ui/, printing/ or cli/")

# Fails when a lower library includes a header of one built on it: core/, register/ and
# settings/ include nothing of ui/, printing/ or cli/; printing/ includes nothing of ui/ or cli/,
# and takes the establishment as a value instead of reading the settings store.
# cmake -DSOURCE_DIR=<the project's folder> -P LayerIncludes.cmake
set(lower_folders core register settings printing)
set(forbidden_core "(ui|printing|cli)/")
set(forbidden_register "${forbidden_core}")
set(forbidden_settings "${forbidden_core}")
set(forbidden_printing "(ui/|cli/|settings/SettingsStore\\.h)")

set(offences "")
foreach(lower IN LISTS lower_folders)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${lower}/*.h ${SOURCE_DIR}/${lower}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes
            REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${forbidden_${lower}}")
        foreach(line IN LISTS includes)
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
            string(APPEND offences "  ${shown}: ${line}\n")
        endforeach()
    endforeach()
endforeach()
if(offences)
    message(FATAL_ERROR "A lower library includes a higher one:\n${offences}")
endif()
message(STATUS "core/, register/, settings/ and printing/ include nothing built on them")

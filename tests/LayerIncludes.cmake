# Fails when a library includes a header of a library it may not build on. Each library is a
# folder (a folder inside it that is a library of its own is not part of it); it may include its
# own headers, its generated ones (ui_*.h, named without a folder) and those of the libraries
# listed for it below. The register's interface (register/) is all that the programs see of the
# register: its implementations (register/file/, register/server/) are reached only through
# register/factory/. Prints each library's list.
# cmake -DSOURCE_DIR=<the project's folder> -P LayerIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(libraries
    res core register register/file register/server register/factory reports copies settings
    printing desk ui cli app)

set(register_users res core register)
set(allowed_res "")
set(allowed_core res)
set(allowed_register res core)
set(allowed_register/file ${register_users})
set(allowed_register/server ${register_users})
set(allowed_register/factory ${register_users} register/file register/server)
set(allowed_reports ${register_users})
set(allowed_copies ${register_users})
set(allowed_settings res core)
# printing/ takes the establishment as a value instead of reading the settings store.
set(allowed_printing ${register_users} settings)
set(forbidden_headers_printing settings/SettingsStore.h)
set(program_parts ${register_users} register/factory reports copies settings printing)
set(allowed_desk ${program_parts})
set(allowed_ui ${program_parts} desk)
set(allowed_cli ${program_parts} desk)
set(allowed_app ${program_parts} desk ui)

# The library a path belongs to: the longest library folder it is in; empty for none.
function(owning_library path result)
    set(owner "")
    set(owner_length 0)
    foreach(library IN LISTS libraries)
        string(LENGTH "${library}/" length)
        string(SUBSTRING "${path}" 0 ${length} start)
        if(start STREQUAL "${library}/" AND length GREATER owner_length)
            set(owner ${library})
            set(owner_length ${length})
        endif()
    endforeach()
    set(${result} "${owner}" PARENT_SCOPE)
endfunction()

set(offences "")
foreach(library IN LISTS libraries)
    list(JOIN allowed_${library} " " shown)
    if(forbidden_headers_${library})
        list(JOIN forbidden_headers_${library} " " refused)
        string(APPEND shown " (not ${refused})")
    endif()
    if(shown STREQUAL "")
        set(shown "nothing")
    endif()
    message(STATUS "${library}/ may include ${shown}")

    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${library}/*.h ${SOURCE_DIR}/${library}/*.cpp)
    foreach(source IN LISTS sources)
        owning_library("${source}" owner)
        if(NOT owner STREQUAL library)
            continue() # in a library of its own inside this folder
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" header
                "${line}")
            owning_library("${header}" included)
            if(included STREQUAL "")
                # A system header, or a generated one of this library; a quoted path into a
                # folder that is no library is an offence too.
                if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND header MATCHES "/")
                    string(APPEND offences "  ${source}: ${line}\n")
                endif()
            elseif(NOT included STREQUAL library AND NOT included IN_LIST allowed_${library})
                string(APPEND offences "  ${source}: ${line}\n")
            elseif(header IN_LIST forbidden_headers_${library})
                string(APPEND offences "  ${source}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()
if(offences)
    message(FATAL_ERROR "A library includes one it may not build on:\n${offences}")
endif()
message(STATUS "every library includes only what it may build on")

# Warnings for our own code, treated as errors (with GCC and Clang, which the tests build with).
# MSVC, for a Windows desk, reads the UTF-8 sources as UTF-8 and only warns.
function(tasvel_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W3 /utf-8)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
    endif()
endfunction()

# tasvel_library(name SOURCES ... LIBS ...): a static library of one subsystem, whose headers
# are included by folder, e.g. #include "core/TaxQuote.h".
function(tasvel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    tasvel_warnings(${name})
endfunction()

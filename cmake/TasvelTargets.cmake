# Warnings for our own code, treated as errors.
function(tasvel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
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

# The program cross-built for 64-bit Windows against the libraries of the Windows toolchain
# cache (scripts/windows/toolchain.sh): the MinGW-w64 compilers, then Qt, SQLite, libpq with
# OpenSSL and GoogleTest from the cache, and Qt's host tools (moc, uic, rcc) from this machine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

# The cache's folders come from its manifest unless the caller names them.
if(NOT TASVEL_WINDOWS_MANIFEST)
    if(DEFINED ENV{TASVEL_WINDOWS_CACHE})
        set(TASVEL_WINDOWS_MANIFEST "$ENV{TASVEL_WINDOWS_CACHE}/windows-toolchain.env")
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(TASVEL_WINDOWS_MANIFEST "$ENV{XDG_CACHE_HOME}/tasvel/windows-toolchain.env")
    else()
        set(TASVEL_WINDOWS_MANIFEST "$ENV{HOME}/.cache/tasvel/windows-toolchain.env")
    endif()
endif()
if(NOT EXISTS "${TASVEL_WINDOWS_MANIFEST}")
    message(FATAL_ERROR "No Windows toolchain at ${TASVEL_WINDOWS_MANIFEST}: "
        "run scripts/windows/toolchain.sh first")
endif()
file(STRINGS "${TASVEL_WINDOWS_MANIFEST}" manifest_lines REGEX "^TASVEL_WINDOWS_[A-Z]+=/")
foreach(line IN LISTS manifest_lines)
    string(REGEX MATCH "^([A-Z_]+)=(.*)$" found "${line}")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

set(TASVEL_WINDOWS_PREFIXES ${TASVEL_WINDOWS_QT} ${TASVEL_WINDOWS_SQLITE} ${TASVEL_WINDOWS_LIBPQ}
    ${TASVEL_WINDOWS_OPENSSL} ${TASVEL_WINDOWS_GTEST})
list(APPEND CMAKE_FIND_ROOT_PATH ${TASVEL_WINDOWS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${TASVEL_WINDOWS_PREFIXES})
# try_compile projects read this file again and need the manifest too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TASVEL_WINDOWS_MANIFEST)

# Qt's tools run on this machine: Debian's own Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# pkg-config looks for libpq's .pc file in the cache, never among this machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${TASVEL_WINDOWS_LIBPQ}/lib/pkgconfig:${TASVEL_WINDOWS_SQLITE}/lib/pkgconfig:${TASVEL_WINDOWS_OPENSSL}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Tests and test discovery run the Windows programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine-run.sh)

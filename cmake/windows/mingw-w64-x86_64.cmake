# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers. The POSIX-threads
# flavour is the one with std::thread and std::mutex, which Qt and the program need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TASVEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TASVEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TASVEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TASVEL_MINGW_TRIPLET}-windres)

# Libraries and headers come from the cross prefix and the folders named in
# TASVEL_WINDOWS_PREFIXES (the toolchain cache); programs run during the build from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TASVEL_MINGW_TRIPLET} ${TASVEL_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

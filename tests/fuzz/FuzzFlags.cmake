# Compiler flags of the fuzzing build, for every library: libFuzzer's coverage counters (its
# main is linked into the fuzz targets only), AddressSanitizer, and UndefinedBehaviorSanitizer
# stopping at the first finding so the fuzzer records it as a crash.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TASVEL_FUZZ needs clang: -DCMAKE_C_COMPILER=clang "
                        "-DCMAKE_CXX_COMPILER=clang++")
endif()
if(TASVEL_SANITIZE)
    message(FATAL_ERROR "TASVEL_FUZZ already builds with the sanitizers; leave TASVEL_SANITIZE off")
endif()
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

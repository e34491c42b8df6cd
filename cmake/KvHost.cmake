# The host configuration's compiler settings (Linux, clang): the libraries' code that
# includes no operating-system header, with the address and undefined-behaviour sanitizers;
# the doctest cases of those parts (the same test programs as the Windows builds') and one
# libFuzzer target per reader of outside bytes (tests/fuzz). The targets themselves are the
# ones every configuration defines (cmake/KvTargets.cmake chooses their sources); the
# platform faces (libs/foundation/platform/Platform*.h) have their POSIX side in
# libs/foundation/platform/host/. Configure with scripts/host-build.sh (build folder build-host/).

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The host build needs clang (Debian package clang): configure it with scripts/host-build.sh")
endif()

# KV_HOST_BENCH: the benchmarks whose code includes no operating-system header, built
# optimised and without the sanitizers (scripts/bench.sh --native, build folder
# build-bench-host/); no tests or fuzz targets then.
option(KV_HOST_BENCH "Host build of the OS-free benchmarks: -O2, no sanitizers, no tests" OFF)

include(CheckCXXSourceCompiles)
if(NOT KV_HOST_BENCH)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles("
#include <cstddef>
#include <cstdint>
extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }" KV_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT KV_HAVE_LIBFUZZER)
    message(FATAL_ERROR "libFuzzer and the sanitizer run-times not found: install the Debian package libclang-rt-14-dev")
endif()

find_path(KV_DOCTEST_INCLUDE doctest/doctest.h PATHS /usr/include NO_DEFAULT_PATH)
if(NOT KV_DOCTEST_INCLUDE)
    message(FATAL_ERROR "doctest not found: install the Debian package doctest-dev")
endif()
endif()

# Every host object is built with the sanitizers and the fuzzer's coverage hooks; a fault
# stops the program at once (no recovery), so a test or a fuzz run fails on it.
if(KV_HOST_BENCH)
    add_compile_options(-ffp-contract=off -Wall -Wextra -Werror -O2)
else()
set(KV_HOST_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${KV_HOST_SANITIZERS} -fsanitize=fuzzer-no-link -ffp-contract=off -Wall -Wextra -Werror -g -O1)
add_link_options(${KV_HOST_SANITIZERS})
endif()

# 64-bit Windows programs: the same sources, whose tests run under 64-bit Wine on machines
# whose kernel cannot start 32-bit programs.
set(KV_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)

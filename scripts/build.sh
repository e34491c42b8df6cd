#!/bin/sh
# Configures and builds everything into $BUILD_DIR (default: build/).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw32-toolchain.cmake" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

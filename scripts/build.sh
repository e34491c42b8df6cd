#!/bin/sh
# Configures and builds everything into $BUILD_DIR (default: build/), with minizip from
# $KV_MINIZIP_DIR (default /opt/minizip-mingw32, where scripts/setup.sh puts it); KV_JOBS
# sets the number of parallel jobs (default: all processors).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build}
KV_MINIZIP_DIR=${KV_MINIZIP_DIR:-/opt/minizip-mingw32}
cmake -S "$here" -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw32-toolchain.cmake" \
    -DKV_MINIZIP_DIR="$KV_MINIZIP_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j"${KV_JOBS:-$(nproc)}"

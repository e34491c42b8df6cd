#!/bin/sh
# Configures and builds a Windows build: scripts/build.sh [i686|x86_64] [targets...].
# Without an argument, the build this machine runs (scripts/windows-arch.sh): i686, what
# ships, into build/, or where 32-bit programs cannot start x86_64 into build-x64/.
# $BUILD_DIR overrides the folder; minizip comes from $KV_MINIZIP_DIR (default
# /opt/minizip-mingw32 or /opt/minizip-mingw64, where scripts/setup.sh puts it); KV_JOBS
# sets the number of parallel jobs (default: all processors). Compiles go through ccache
# where it is installed (scripts/compiler-cache.sh).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
    i686|x86_64) KV_WINDOWS_ARCH=$1; shift ;;
esac
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
case "$KV_WINDOWS_ARCH" in
    i686) toolchain=mingw32-toolchain.cmake; minizip=${KV_MINIZIP_DIR:-/opt/minizip-mingw32} ;;
    x86_64) toolchain=mingw64-toolchain.cmake; minizip=${KV_MINIZIP_DIR:-/opt/minizip-mingw64} ;;
esac
. "$here/scripts/compiler-cache.sh"
cmake -S "$here" -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/$toolchain" \
    -DKV_MINIZIP_DIR="$minizip" -DKV_WINDOWS_RUNS="$KV_WINDOWS_RUNS" $kv_cache_args >/dev/null
# Rules that run our tools through Wine (the scene tool's content) need the build's Wine:
# 64-bit Wine's wrappers and prefix for the x86_64 build.
if [ "$KV_WINDOWS_ARCH" = x86_64 ]; then
    export BUILD_DIR
    . "$here/scripts/wine-env.sh"
fi
targets=""
for t in "$@"; do targets="$targets --target $t"; done
cmake --build "$BUILD_DIR" -j"${KV_JOBS:-$(nproc)}" $targets

#!/bin/sh
# Configures and builds the host build into $HOST_BUILD_DIR (default: build-host/): the
# code without operating-system headers, its tests and the fuzz targets, compiled by clang
# with the address and undefined-behaviour sanitizers; KV_JOBS sets the number of parallel jobs.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
. "$here/scripts/compiler-cache.sh"
cmake -S "$here" -B "$HOST_BUILD_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    $kv_cache_args >/dev/null
cmake --build "$HOST_BUILD_DIR" -j"${KV_JOBS:-$(nproc)}"

#!/bin/sh
# Builds and runs one benchmark: scripts/bench.sh <name> (bench/<area>/<name>.cpp) under Wine
# (the Windows build this machine runs, scripts/windows-arch.sh),
# or scripts/bench.sh --native <name> on this machine, for the benchmarks whose code is
# OS-free (the foundation, game data, engine, match and match view areas): an optimised host build
# without the sanitizers in $BENCH_HOST_BUILD_DIR (default: build-bench-host/). The game
# server's benchmark (scripts/bench.sh gameserver) always runs natively: the server is a
# host program. scripts/bench.sh menus runs the menus' toolkit under Wine after the table of
# the menus' heaviest screens (bench/screens/menu_screens.cpp), which runs natively: the menu
# state drives its screens against the in-process game server, a host program.
# scripts/bench.sh match_client plays a lobby match between two real clients through the local
# game server (bench/match_client/match_client.sh).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "match_client" ]; then
    exec "$here/bench/match_client/match_client.sh"
fi
if [ "${1:-}" = "gameserver" ]; then
    set -- --native gameserver
fi
if [ "${1:-}" = "menus" ]; then
    "$here/scripts/bench.sh" --native menu_screens
fi
if [ "${1:-}" = "--native" ]; then
    shift
    BENCH_HOST_BUILD_DIR=${BENCH_HOST_BUILD_DIR:-$here/build-bench-host}
    cmake -S "$here" -B "$BENCH_HOST_BUILD_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Release -DKV_HOST_BENCH=ON >/dev/null
    cmake --build "$BENCH_HOST_BUILD_DIR" -j"${KV_JOBS:-$(nproc)}" --target "bench_$1" >/dev/null
    cd "$BENCH_HOST_BUILD_DIR/bench"
    exec "./bench_$1"
fi
"$here/scripts/setup.sh"
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
export BUILD_DIR
"$here/scripts/build.sh" "$KV_WINDOWS_ARCH" "bench_$1" >/dev/null
cd "$BUILD_DIR/bench"
exec "$here/scripts/wine-run.sh" "./bench_$1.exe"

#!/bin/sh
# Benchmark of the real client in a real match (scripts/bench.sh match_client): the local game
# server and two real clients with their bots on play one lobby match of $KV_BENCH_MATCH_SECONDS
# (default 60) seconds of match time, both clients on this machine in 1024 x 768 windows, through
# scripts/bot-matches.sh. Each client logs its frames in open play when it leaves the match
# ("match frames in play: ..."): frames per second (mean and 1 % low), each frame phase's share
# (network, engine, presentation, GUI and the renderer's present) and the match clock's seconds
# per real second. Printed per client, then the baseline from the same run: the stadium and ball
# alone at 1024 x 768 (bench_figures' row), with the ratio of the client's mean frame to it.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${KV_BENCH_MATCH_SECONDS:-60}
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
export BUILD_DIR HOST_BUILD_DIR
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$KV_WINDOWS_ARCH" client_screens_tests kickvale_online bench_figures >/dev/null
. "$here/scripts/compiler-cache.sh"
cmake -S "$here" -B "$HOST_BUILD_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $kv_cache_args >/dev/null
cmake --build "$HOST_BUILD_DIR" -j"${KV_JOBS:-$(nproc)}" --target kv_game_server >/dev/null

out=$(mktemp "${TMPDIR:-/tmp}/kv-bench-match-client-XXXXXX")
trap 'rm -f "$out"' EXIT
echo "two real clients, bots on, one match of $seconds s of match time, 1024 x 768"
"$here/scripts/bot-matches.sh" 1 "$seconds" >"$out" 2>&1 || { cat "$out" >&2; exit 1; }
kept=$(sed -n 's/^the clients. and the bots. logs: //p' "$out")
mean_ms=""
for club in alder birch; do
    line=$(grep -a "match frames in play:" "$kept/$club-xni_debug.txt" 2>/dev/null | tail -n 1 || true)
    if [ -z "$line" ]; then
        echo "$club: no frame line in its debug log ($kept)" >&2
        exit 1
    fi
    echo "$club: ${line#*match frames in play: }"
    fps=$(echo "$line" | sed -n 's/.* \([0-9.]*\) fps mean.*/\1/p')
    mean_ms="$mean_ms $fps"
done
rm -rf "$kept"

# The baseline of the same run: the stadium and ball alone in the same window size.
cd "$BUILD_DIR/bench"
"$here/scripts/wine-run.sh" ./bench_figures.exe >"$out" 2>/dev/null || true
base=$(grep "stadium and ball alone" "$out" | sed -n 's/.* \([0-9.]*\) ms\/frame.*/\1/p')
if [ -z "$base" ]; then
    echo "baseline: bench_figures gave no stadium-only row" >&2
    exit 1
fi
echo "baseline: stadium and ball alone $base ms/frame"
for fps in $mean_ms; do
    awk -v f="$fps" -v b="$base" 'BEGIN { if (f > 0) printf "ratio client frame / stadium-only frame: %.2f (%.2f ms / %.2f ms)\n", (1000 / f) / b, 1000 / f, b }'
done

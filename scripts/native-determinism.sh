#!/bin/sh
# A processor's own instructions must not change a match: builds the match simulator with
# -march=native (fused multiply-add where the processor has it; optimised, no sanitizers)
# into $NATIVE_BUILD_DIR (default: build-native-host/) and fails unless it prints the same
# scores and state hashes as the host build's (scripts/host-build.sh) for the same matches.
# Arguments: the first seed and the number of seeds (default 1 and 4).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
NATIVE_BUILD_DIR=${NATIVE_BUILD_DIR:-$here/build-native-host}
seed=${1:-1}
seeds=${2:-4}
. "$here/scripts/compiler-cache.sh"
cmake -S "$here" -B "$NATIVE_BUILD_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Release -DKV_HOST_BENCH=ON -DCMAKE_CXX_FLAGS=-march=native $kv_cache_args >/dev/null
cmake --build "$NATIVE_BUILD_DIR" -j"${KV_JOBS:-$(nproc)}" --target matchsim >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for run in "--minutes 2" "--minutes 2 --final"; do
    for build in "$HOST_BUILD_DIR" "$NATIVE_BUILD_DIR"; do
        (cd "$work" && "$build/tools/matchsim" --seed "$seed" --seeds "$seeds" --fast --quiet $run) 2>&1 |
            grep -E 'match seed|score|hash' >"$work/$(basename "$build").txt" || true
    done
    if [ ! -s "$work/$(basename "$HOST_BUILD_DIR").txt" ] ||
        ! cmp -s "$work/$(basename "$HOST_BUILD_DIR").txt" "$work/$(basename "$NATIVE_BUILD_DIR").txt"; then
        echo "native-determinism: seeds $seed..$((seed + seeds - 1)) $run: the -march=native build differs:" >&2
        diff "$work/$(basename "$HOST_BUILD_DIR").txt" "$work/$(basename "$NATIVE_BUILD_DIR").txt" >&2 || true
        status=1
    else
        echo "native-determinism: seeds $seed..$((seed + seeds - 1)) $run: the same hashes with -march=native"
    fi
done
exit $status

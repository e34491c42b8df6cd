#!/bin/sh
# Two machines must compute the same match: plays the same matches with the match simulator
# of each Windows build given (build folders; default: the one this machine runs) under Wine
# and with the host build's natively, and fails unless every build prints the same scores and
# the same state hashes at every checkpoint as the host (CR LF read as LF); so the Windows
# builds also agree with each other. Needs the builds (scripts/build.sh, scripts/host-build.sh).
# KV_CROSS_SEED and KV_CROSS_SEEDS play that many consecutive seeds from that one in place of
# the few fixed ones (e.g. 40000 and 50: fifty two-minute matches, scripted users on);
# KV_CROSS_ARGS gives the kind of match in place of "--minutes 2" (e.g. "--minutes 2 --delay 2
# --jitter 2", "--final --delay 2 --jitter 2", or "" for whole matches).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/windows-arch.sh"
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
[ "$#" -gt 0 ] || set -- "$(kv_build_dir "$KV_WINDOWS_ARCH")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for BUILD_DIR in "$@"; do
    export BUILD_DIR
    . "$here/scripts/wine-env.sh"
    build=$(basename "$BUILD_DIR")
    # Seeds and modes: short matches with the scripted users, one with the AIs alone.
    runs='"1" "2" "3" "4" "1 --ai-only"'
    if [ -n "${KV_CROSS_SEED:-}" ]; then
        runs="\"$KV_CROSS_SEED --seeds ${KV_CROSS_SEEDS:-1}\""
    fi
    kind=${KV_CROSS_ARGS---minutes 2}
    eval "set -- $runs"
    for run in "$@"; do
        set -- $run
        seed=$1
        shift
        (cd "$work" && wine "$BUILD_DIR/tools/matchsim.exe" --data "Z:$here/data/match" \
            --cards "Z:$here/data/gamedata/data" --seed "$seed" --fast $kind --quiet "$@") 2>&1 |
            tr -d '\r' | grep -E 'match seed|score|hash' >"$work/windows.txt" || true
        (cd "$work" && "$HOST_BUILD_DIR/tools/matchsim" --data "$here/data/match" \
            --cards "$here/data/gamedata/data" --seed "$seed" --fast $kind --quiet "$@") 2>&1 |
            grep -E 'match seed|score|hash' >"$work/host.txt" || true
        if [ ! -s "$work/host.txt" ] || ! cmp -s "$work/windows.txt" "$work/host.txt"; then
            echo "cross-determinism: seed $seed $*: the Windows build $build and the host build differ:" >&2
            diff "$work/windows.txt" "$work/host.txt" >&2 || true
            status=1
        else
            echo "cross-determinism: seed $seed $*: the same hashes on the Windows build $build and on the host"
        fi
    done
done
exit $status

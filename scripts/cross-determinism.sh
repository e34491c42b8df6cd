#!/bin/sh
# Two machines must compute the same match: plays the same matches with the Windows build's
# match simulator under Wine and with the host build's natively, and fails unless both print
# the same scores and the same state hashes at every checkpoint (CR LF read as LF).
# Needs both builds (scripts/build.sh, scripts/host-build.sh); the Windows one is the build
# this machine runs (scripts/windows-arch.sh) unless $BUILD_DIR names another.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
if [ "$KV_WINDOWS_RUNS" != yes ]; then
    echo "cross-determinism: NOT run: this machine cannot start the $KV_WINDOWS_ARCH build's programs" >&2
    exit 77
fi
export BUILD_DIR
. "$here/scripts/wine-env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# Seeds and modes: short matches with the scripted users, one with the AIs alone.
for run in "1" "2" "3" "4" "1 --ai-only"; do
    set -- $run
    seed=$1
    shift
    (cd "$work" && wine "$BUILD_DIR/tools/matchsim.exe" --data "Z:$here/data/match" \
        --cards "Z:$here/data/gamedata/data" --seed "$seed" --fast --minutes 2 --quiet "$@") 2>&1 |
        tr -d '\r' | grep -E 'score|hash' >"$work/windows.txt" || true
    (cd "$work" && "$HOST_BUILD_DIR/tools/matchsim" --data "$here/data/match" \
        --cards "$here/data/gamedata/data" --seed "$seed" --fast --minutes 2 --quiet "$@") 2>&1 |
        grep -E 'score|hash' >"$work/host.txt" || true
    if [ ! -s "$work/host.txt" ] || ! cmp -s "$work/windows.txt" "$work/host.txt"; then
        echo "cross-determinism: seed $seed $*: the Windows and the host build differ:" >&2
        diff "$work/windows.txt" "$work/host.txt" >&2 || true
        status=1
    else
        echo "cross-determinism: seed $seed $*: the same hashes on Windows and on the host"
    fi
done
exit $status

#!/bin/sh
# The builds must write our file and wire formats byte for byte alike: runs each build's
# format sample tool (tools/formatsample) into a folder of its own, the host build natively
# and a Windows build under Wine, then compares every file of every pair of builds with cmp.
#   scripts/cross-formats.sh [build folder...]
# Default: build-host/ and whichever of build/ and build-x64/ hold the tool. A Windows build
# whose programs this machine cannot start is left out, and said so. Fails on a difference,
# a missing file, a failed run, or when fewer than two builds ran.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
    set -- "$here/build-host"
    for dir in "$here/build" "$here/build-x64"; do
        if [ -f "$dir/tools/formatsample.exe" ]; then set -- "$@" "$dir"; fi
    done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
ran=""
for dir in "$@"; do
    dir=$(cd "$dir" && pwd)
    name=$(basename "$dir")
    out="$work/$name"
    mkdir "$out"
    arch=$(sed -n 's/^KV_WINDOWS_ARCH:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
    if [ -z "$arch" ]; then
        run() { (cd "$work" && "$dir/tools/formatsample" "$out"); }
    elif (KV_WINDOWS_ARCH=$arch && . "$here/scripts/windows-arch.sh" && [ "$KV_WINDOWS_RUNS" = yes ]); then
        # Wine sees the host's root as Z:.
        run() { (BUILD_DIR=$dir && export BUILD_DIR && . "$here/scripts/wine-env.sh" &&
            cd "$work" && wine "$dir/tools/formatsample.exe" "Z:$out"); }
    else
        echo "cross-formats: $name ($arch) not run: this machine cannot start its programs" >&2
        continue
    fi
    if run >"$work/$name.log" 2>&1; then
        ran="$ran $name"
    else
        echo "cross-formats: $name: the format sample tool failed:" >&2
        cat "$work/$name.log" >&2
        status=1
    fi
done
set -- $ran
if [ $# -lt 2 ]; then
    echo "cross-formats: fewer than two builds ran ($ran ), nothing to compare" >&2
    exit 1
fi
files=$(for name in "$@"; do ls "$work/$name"; done | sort -u)
for first in "$@"; do
    shift
    for second in "$@"; do
        for file in $files; do
            if [ ! -f "$work/$first/$file" ] || [ ! -f "$work/$second/$file" ]; then
                missing=$first
                if [ -f "$work/$first/$file" ]; then missing=$second; fi
                echo "cross-formats: $first / $second: $file: missing in $missing" >&2
                status=1
            elif cmp -s "$work/$first/$file" "$work/$second/$file"; then
                echo "cross-formats: $first / $second: $file: the same bytes"
            else
                at=$(cmp "$work/$first/$file" "$work/$second/$file" 2>&1 | sed 's/.*differ: //') || true
                echo "cross-formats: $first / $second: $file: differ ($at)" >&2
                status=1
            fi
        done
    done
done
exit $status

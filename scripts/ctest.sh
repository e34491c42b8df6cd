#!/bin/sh
# Runs CTest for an existing build inside one virtual display, with a warm wineserver.
# Extra arguments go to ctest (e.g. -R foundation_tests).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build}
export BUILD_DIR
. "$here/scripts/wine-env.sh"
export KV_UNATTENDED=1
# Wine's background services must start detached before CTest, or they inherit its output
# pipe and CTest waits for them forever.
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wineserver -p
    wine wineboot >/dev/null 2>&1 </dev/null
    cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" "$@"; rc=$?
    wineserver -k
    exit $rc' ctest-run "$@"

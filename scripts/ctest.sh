#!/bin/sh
# Runs CTest for an existing build inside one virtual display, with a warm wineserver.
# Extra arguments go to ctest (e.g. -R foundation_tests).
# Exits with 77 when this machine cannot run 32-bit programs at all (a kernel without
# 32-bit support): then no Windows program, and so no test of this build, can run.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build}
export BUILD_DIR
if ! wine --version >/dev/null 2>&1; then
    echo "*** Windows tests NOT run: this machine cannot start 32-bit programs (wine --version fails;" >&2
    echo "*** on Linux, check 'dmesg' for '32-bit emulation disabled')." >&2
    exit 77
fi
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

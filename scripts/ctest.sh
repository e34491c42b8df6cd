#!/bin/sh
# Runs CTest for an existing Windows build inside one virtual display, with a warm
# wineserver: scripts/ctest.sh [i686|x86_64] [ctest arguments...] (e.g. -R foundation_tests).
# Without an architecture, the build this machine runs (scripts/windows-arch.sh); $BUILD_DIR
# overrides the folder. Exits with 77 when this machine cannot start that build's programs.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
    i686|x86_64) KV_WINDOWS_ARCH=$1; shift ;;
esac
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
export BUILD_DIR
if [ "$KV_WINDOWS_RUNS" != yes ]; then
    echo "*** Windows tests NOT run: this machine cannot start the $KV_WINDOWS_ARCH build's programs" >&2
    echo "*** (Wine for it is missing, or on Linux 'dmesg' says '32-bit emulation disabled')." >&2
    exit 77
fi
. "$here/scripts/wine-env.sh"
export KV_UNATTENDED=1
# Wine's background services must start detached before CTest, or they inherit its output
# pipe and CTest waits for them forever. Now and then Wine fails to start a test program at
# all (it ends in a few hundredths of a second with no output): a failed test runs once more,
# and the log shows both runs.
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wineserver -p
    wine wineboot >/dev/null 2>&1 </dev/null
    cd "$BUILD_DIR" && ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@"; rc=$?
    wineserver -k
    exit $rc' ctest-run "$@"

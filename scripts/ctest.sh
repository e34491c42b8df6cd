#!/bin/sh
# Runs CTest for an existing Windows build inside one virtual display, with a warm
# wineserver: scripts/ctest.sh [i686|x86_64] [ctest arguments...] (e.g. -R foundation_tests).
# Without an architecture, the build this machine runs (scripts/windows-arch.sh); $BUILD_DIR
# overrides the folder. Exits with 77 when this machine cannot start that build's programs.
# Seats: tests the build marks with a seat (the names in $BUILD_DIR/wine_seats.txt, written by
# tests/CMakeLists.txt) run on a display and in a Wine prefix of their own, so groups of tests
# that each hold the screen, the game's window or the user's registry for a while run side by
# side (scripts/wine-seat/wine puts each test on its seat).
# KV_STRESS=1: the tests run beside a bounded load, busy processes on half the processors (at
# least one), as on a machine doing other work; they must pass under it as they do without.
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
# Each seat's prefix starts as a copy of the run's own.
KV_WINE_SEATS=$BUILD_DIR/wine-seats
export KV_WINE_SEATS
rm -rf "$KV_WINE_SEATS"
mkdir -p "$KV_WINE_SEATS"
seats=$(cat "$BUILD_DIR/wine_seats.txt" 2>/dev/null || true)
for seat in $seats; do
    if [ ! -f "$BUILD_DIR/wineprefix-$seat/system.reg" ]; then
        rm -rf "$BUILD_DIR/wineprefix-$seat"
        cp -a "$WINEPREFIX" "$BUILD_DIR/wineprefix-$seat"
    fi
done
export KV_SEAT_NAMES="$seats" KV_SEAT_WRAPPER="$here/scripts/wine-seat"
# Wine's background services must start detached before CTest, or they inherit its output
# pipe and CTest waits for them forever (the programs the tests start: scripts/wine-seat/wine).
# Now and then Wine fails to start a test program at all (it ends in a few hundredths of a
# second with no output): a failed test runs once more, and the log shows both runs.
stress_load=""
stop_stress_load() { [ -z "$stress_load" ] || kill $stress_load 2>/dev/null || true; }
trap stop_stress_load EXIT
if [ "${KV_STRESS:-0}" = 1 ]; then
    busy=$(($(nproc) / 2))
    [ "$busy" -ge 1 ] || busy=1
    echo "== the Windows tests run beside $busy busy processes (KV_STRESS=1)"
    for _ in $(seq "$busy"); do
        sh -c 'while :; do :; done' &
        stress_load="$stress_load $!"
    done
fi
rc=0
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wineserver -p
    wine wineboot >/dev/null 2>&1 </dev/null
    displays=""
    for seat in $KV_SEAT_NAMES; do
        Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -ac \
            >"$KV_WINE_SEATS/$seat.display" 2>/dev/null </dev/null &
        displays="$displays $!"
        tries=0
        while [ ! -s "$KV_WINE_SEATS/$seat.display" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
        printf "WINEPREFIX=%s\nDISPLAY=:%s\nexport WINEPREFIX DISPLAY\n" "$BUILD_DIR/wineprefix-$seat" \
            "$(head -n 1 "$KV_WINE_SEATS/$seat.display")" >"$KV_WINE_SEATS/$seat"
        (. "$KV_WINE_SEATS/$seat"; wineserver -p; wine wineboot >/dev/null 2>&1 </dev/null)
    done
    PATH="$KV_SEAT_WRAPPER:$PATH"
    cd "$BUILD_DIR" && ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@"; rc=$?
    for seat in $KV_SEAT_NAMES; do (. "$KV_WINE_SEATS/$seat"; wineserver -k) || true; done
    wineserver -k
    [ -z "$displays" ] || kill $displays 2>/dev/null || true
    exit $rc' ctest-run "$@" || rc=$?
exit $rc

#!/bin/sh
# From a fresh Debian 12 machine: install what is missing, build everything, then start
# the local update server (with the demo update) and the launcher from the game folder.
# The launcher checks for updates, installs the demo update through the update runner,
# restarts and shows its start page. Uses the X display in $DISPLAY, or a virtual one.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build}
export BUILD_DIR

if [ -z "${KV_RUN_PREPARED:-}" ]; then
    "$here/scripts/setup.sh"
    "$here/scripts/build.sh" >/dev/null
    export KV_RUN_PREPARED=1
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
fi

. "$here/scripts/wine-env.sh"
cd "$BUILD_DIR/game"
wine "$BUILD_DIR/tools/kv_update_server.exe" --www "$BUILD_DIR/demo-update" \
    >"$BUILD_DIR/update-server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT INT TERM
sleep 1
wine Kickvale.exe
# The launcher may hand over to the update runner, which starts it again: wait until
# neither is running any more.
while pgrep -f 'Kickvale\.(exe|prg)' >/dev/null; do sleep 1; done

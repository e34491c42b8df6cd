#!/bin/sh
# From a fresh Debian machine: install what is missing, build everything, then start
# the local update server (with the demo update) and the launcher from the game folder.
# The launcher checks for updates, installs the demo update through the update runner,
# restarts and shows its start page, whose quality buttons start the game client
# "KickvaleOnline.prg" (it runs until its window is closed). Uses the X display in $DISPLAY,
# or a virtual one. Where the kernel cannot start 32-bit programs, the same programs built
# for x86_64 run under 64-bit Wine (scripts/windows-arch.sh).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${KV_RUN_PREPARED:-}" ]; then
    "$here/scripts/setup.sh"
fi
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
export BUILD_DIR

if [ -z "${KV_RUN_PREPARED:-}" ]; then
    if [ "$KV_WINDOWS_ARCH" = x86_64 ]; then
        echo "This machine cannot start 32-bit programs: running the game's 64-bit build ($BUILD_DIR) under 64-bit Wine."
    fi
    "$here/scripts/build.sh" "$KV_WINDOWS_ARCH" >/dev/null
    export KV_RUN_PREPARED=1
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
fi

. "$here/scripts/wine-env.sh"
# The game's resource pack (its tables, texts and tactics), made by the data tool under Wine.
cmake --build "$BUILD_DIR" --target game_pack >/dev/null
cd "$BUILD_DIR/game"

# The ports the launcher uses, as its settings file names them.
ini_port() {
    sed -n "/^\[UPDATE\]/,/^\[/s/^$1=\([0-9][0-9]*\).*/\1/p" m3d_app.ini | head -n 1
}
update_port=$(ini_port Port)
update_port=${update_port:-6001}
http_port=$(ini_port HttpPort)
http_port=${http_port:-6019}

wine "$BUILD_DIR/tools/kv_update_server.exe" --port "$update_port" --http-port "$http_port" \
    --www "$BUILD_DIR/demo-update" >"$BUILD_DIR/update-server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT INT TERM

# The launcher starts once the server listens for checks (it listens for downloads
# first); at most 60 s, and not at all when the server has ended.
listening() {
    bash -c "exec 3<>/dev/tcp/127.0.0.1/$update_port" 2>/dev/null
}
tries=0
until listening; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "the update server ended:" >&2
        cat "$BUILD_DIR/update-server.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -ge 300 ]; then
        echo "the update server does not listen on 127.0.0.1:$update_port" >&2
        exit 1
    fi
    sleep 0.2
done

# The launcher, the runner it hands over to and the launcher the runner starts again
# run in a Wine prefix of their own, so that waiting for that prefix's Wine server to
# end waits for exactly these programs (and the game client, if one was started).
WINEPREFIX="$BUILD_DIR/wineprefix-run"
export WINEPREFIX
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1 </dev/null || true
    wineserver -w
fi
wine Kickvale.exe
wineserver -w

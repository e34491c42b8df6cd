#!/bin/sh
# From a fresh Debian machine: install what is missing, build everything, then start
# the local update server (with the demo update), the local game server (every server the
# game client talks to, tools/gameserver/README.md) and the launcher from the game folder.
# The launcher checks for updates, installs the demo update through the update runner,
# restarts and shows its start page, whose quality buttons start the game client
# "KickvaleOnline.prg" (it runs until its window is closed). Uses the X display in $DISPLAY,
# or a virtual one. Where the kernel cannot start 32-bit programs, the same programs built
# for x86_64 run under 64-bit Wine (scripts/windows-arch.sh).
#
# Option --bot-client: a second game client starts beside the launcher with its auto-play bot
# on ("KickvaleOnline.prg -autoplay"): it logs in like any client, and the bot plays the
# local side of every match that client plays, logging to "Autoplay<number>.log" in the game
# folder.
set -eu
bot_client=""
for arg in "$@"; do
    case "$arg" in
    --bot-client) bot_client=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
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
    # The game server is a native program of the host build.
    HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
    cmake -S "$here" -B "$HOST_BUILD_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build "$HOST_BUILD_DIR" -j"${KV_JOBS:-$(nproc)}" --target kv_game_server >/dev/null
    export HOST_BUILD_DIR
    export KV_RUN_PREPARED=1
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
fi

. "$here/scripts/wine-env.sh"
# The game's resource pack (its tables, texts and tactics) and the club complex scene behind
# the menus, made by the data tool and the scene tool under Wine.
cmake --build "$BUILD_DIR" --target game_pack complex_scene >/dev/null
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

# The game server on the master port the settings file names ([Server] port) and the
# eight ports after it; its store (seeded with three accounts) stays in the build folder.
master_port=$(sed -n '/^\[Server\]/,/^\[/s/^port=\([0-9][0-9]*\).*/\1/p' m3d_app.ini | head -n 1)
master_port=${master_port:-6002}
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
"$HOST_BUILD_DIR/tools/kv_game_server" --db "$BUILD_DIR/gameserver.db" --cards "$here/data/gamedata/data" \
    --master "$master_port" --account $((master_port + 1)) --club $((master_port + 2)) \
    --lobby-list $((master_port + 3)) --lobby $((master_port + 4)) --trade-lobby $((master_port + 5)) \
    --friends $((master_port + 6)) --tournament-lobby $((master_port + 7)) \
    --competition-lobby $((master_port + 8)) >"$BUILD_DIR/game-server.log" 2>&1 &
game_server=$!
trap 'kill $server $game_server 2>/dev/null || true' EXIT INT TERM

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
# A prefix whose first set-up broke off (seen on a loaded machine: its registry written, its
# system folder nearly empty) starts no program ("could not load kernel32.dll"): made anew.
WINEPREFIX="$BUILD_DIR/wineprefix-run"
export WINEPREFIX
if [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1 </dev/null || true
    wineserver -w
fi
if [ -n "$bot_client" ]; then
    wine KickvaleOnline.prg -autoplay >"$BUILD_DIR/bot-client.log" 2>&1 &
fi
wine Kickvale.exe
wineserver -w

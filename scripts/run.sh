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
# It prints each phase as it begins and, while a long one runs (installing, building), a
# progress line at least every 20 s; each phase's whole output goes to a log in the build
# folder, whose last lines are shown when the phase fails. Every Wine prefix it uses lies in
# the build folder. It exits with 1 and the reason when the launcher or the update runner
# fails (the update's failure report, "update_errors.txt" of the game folder).
#
# Option --bot-client: a second game client starts beside the launcher with its auto-play bot
# on ("KickvaleOnline.prg -autoplay"): it logs in like any client, and the bot plays the
# local side of every match that client plays, logging to "Autoplay<number>.log" in its
# folder. It runs from a folder of its own, "bot-client" in the build folder (a copy of the
# game folder; its window's caption "Kickvale Online (bot)"), so that the launcher's start
# finds only the user's client, and the two clients keep their logs and settings apart; its
# window is put to the right of where the user's client opens.
set -eu
bot_client=""
for arg in "$@"; do
    case "$arg" in
    --bot-client) bot_client=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
here=$(cd "$(dirname "$0")/.." && pwd)

# phase <title> <log> <command...>: runs the command with its output in the log, telling
# its progress (the log's last line that shows one, else its last line) every 20 s; on
# failure the log's last lines and the command's exit status.
phase() {
    title=$1
    log=$2
    shift 2
    echo "== $title (log: $log)"
    mkdir -p "$(dirname "$log")"
    started=$(date +%s)
    "$@" >"$log" 2>&1 </dev/null &
    pid=$!
    ticks=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 1
        ticks=$((ticks + 1))
        if [ $((ticks % 20)) -eq 0 ] && kill -0 "$pid" 2>/dev/null; then
            line=$(grep -E '^\[ *[0-9]+%\]' "$log" 2>/dev/null | tail -n 1 || true)
            [ -n "$line" ] || line=$(tail -n 1 "$log" 2>/dev/null || true)
            elapsed=$(($(date +%s) - started))
            printf '   %dm%02ds  %.110s\n' $((elapsed / 60)) $((elapsed % 60)) "$line"
        fi
    done
    status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$title failed (exit status $status); the last lines of $log:" >&2
        tail -n 40 "$log" >&2
        exit "$status"
    fi
}

if [ -z "${KV_RUN_PREPARED:-}" ]; then
    phase "installing what is missing (scripts/setup.sh)" "${TMPDIR:-/tmp}/kickvale-setup.log" \
        "$here/scripts/setup.sh"
fi
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
export BUILD_DIR
logs="$BUILD_DIR/run-logs"

if [ -z "${KV_RUN_PREPARED:-}" ]; then
    if [ "$KV_WINDOWS_ARCH" = x86_64 ]; then
        echo "This machine cannot start 32-bit programs: running the game's 64-bit build ($BUILD_DIR) under 64-bit Wine."
    fi
    # The build runs our tools under Wine (game data, scenes): in the build's own prefix,
    # made here first, out of sight.
    mkdir -p "$BUILD_DIR"
    echo "== preparing the Wine prefix $BUILD_DIR/wineprefix"
    . "$here/scripts/wine-env.sh"
    phase "building the game ($KV_WINDOWS_ARCH) into $BUILD_DIR" "$logs/build.log" \
        "$here/scripts/build.sh" "$KV_WINDOWS_ARCH"
    # The game server is a native program of the host build.
    HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
    phase "building the local game server into $HOST_BUILD_DIR" "$logs/game-server-build.log" sh -c '
        cmake -S "$1" -B "$2" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &&
        cmake --build "$2" -j"${KV_JOBS:-$(nproc)}" --target kv_game_server' sh "$here" "$HOST_BUILD_DIR"
    export HOST_BUILD_DIR
    export KV_RUN_PREPARED=1
    if [ -z "${DISPLAY:-}" ]; then
        # Wide enough for the two clients' 1024 x 768 windows side by side (--bot-client).
        echo "== no \$DISPLAY: running on a virtual display"
        exec xvfb-run -a -s "-screen 0 2080x1024x24" "$0" "$@"
    fi
fi

. "$here/scripts/wine-env.sh"
# The game's resource pack (its tables, texts and tactics) and the club complex scene behind
# the menus, made by the data tool and the scene tool under Wine.
phase "making the game pack and the club scene" "$logs/game-data.log" \
    cmake --build "$BUILD_DIR" --target game_pack complex_scene
cd "$BUILD_DIR/game"

# The ports the launcher uses, as its settings file names them.
ini_port() {
    sed -n "/^\[UPDATE\]/,/^\[/s/^$1=\([0-9][0-9]*\).*/\1/p" m3d_app.ini | head -n 1
}
update_port=$(ini_port Port)
update_port=${update_port:-6001}
http_port=$(ini_port HttpPort)
http_port=${http_port:-6019}

echo "== starting the local update server on 127.0.0.1:$update_port (log: $BUILD_DIR/update-server.log)"
wine "$BUILD_DIR/tools/kv_update_server.exe" --port "$update_port" --http-port "$http_port" \
    --www "$BUILD_DIR/demo-update" >"$BUILD_DIR/update-server.log" 2>&1 &
server=$!

# The game server on the master port the settings file names ([Server] port) and the
# eight ports after it; its store (seeded with three accounts) stays in the build folder.
master_port=$(sed -n '/^\[Server\]/,/^\[/s/^port=\([0-9][0-9]*\).*/\1/p' m3d_app.ini | head -n 1)
master_port=${master_port:-6002}
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
echo "== starting the local game server on 127.0.0.1:$master_port (log: $BUILD_DIR/game-server.log)"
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
if ! kill -0 "$game_server" 2>/dev/null; then
    echo "the game server ended:" >&2
    cat "$BUILD_DIR/game-server.log" >&2
    exit 1
fi

# The launcher, the runner it hands over to and the launcher the runner starts again
# run in a Wine prefix of their own, so that waiting for that prefix's Wine server to
# end waits for exactly these programs (and the game clients, if started).
WINEPREFIX="$BUILD_DIR/wineprefix-run"
export WINEPREFIX
kv_wine_prefix_init

if [ -n "$bot_client" ]; then
    # The bot's client from a copy of the game folder, made anew at every run but for the
    # logs (its own logs and the bot's stay there; the user's are not copied).
    bot_folder="$BUILD_DIR/bot-client"
    mkdir -p "$bot_folder"
    tar -cf - --exclude='./xni_*.txt' --exclude='./Autoplay*.log' --exclude='./update_errors.txt' . |
        tar -xf - -C "$bot_folder"
    sed -i 's/^Name=[^\r]*/Name=Kickvale Online (bot)/' "$bot_folder/xni_app.ini"
    echo "== starting the bot's game client from $bot_folder (log: $BUILD_DIR/bot-client.log)"
    (cd "$bot_folder" && exec wine KickvaleOnline.prg -autoplay) >"$BUILD_DIR/bot-client.log" 2>&1 &
    # Its window beside the place where the user's client opens (the desktop's top left).
    wine "$BUILD_DIR/tools/kv_place_window.exe" "Kickvale Online (bot)" >>"$BUILD_DIR/bot-client.log" 2>&1 &
fi

# What the update writes when it fails: the failure reports of the launcher and the runner.
errors_file="$BUILD_DIR/game/update_errors.txt"
file_size() {
    if [ -f "$1" ]; then wc -c <"$1"; else echo 0; fi
}
errors_before=$(file_size "$errors_file")
echo "== starting the launcher (Kickvale.exe); this ends when it and the programs it starts have ended"
launcher_status=0
wine Kickvale.exe || launcher_status=$?
wineserver -w
errors_after=$(file_size "$errors_file")
if [ "$errors_after" -gt "$errors_before" ]; then
    echo "the update failed; its report ($errors_file):" >&2
    tail -c +$((errors_before + 1)) "$errors_file" | tr -d '\r' >&2
    exit 1
fi
if [ "$launcher_status" -ne 0 ]; then
    echo "the launcher ended with exit status $launcher_status" >&2
    exit 1
fi

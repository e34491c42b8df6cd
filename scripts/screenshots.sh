#!/bin/sh
# Screen pictures of the programs for docs/screens/, taken from the display itself (its root
# window), as a user would see them. Runs the x86_64 build (build-x64/, or $BUILD_DIR) under
# 64-bit Wine on a virtual display and builds nothing: build first with
# `scripts/build.sh x86_64` (and `scripts/host-build.sh` for the local game server).
#
#   scripts/screenshots.sh [folder]      (default docs/screens)
#
# Pictures:
#   client-startup.png      the game client's start-up picture with its progress bar
#   client-start-state.png  the state the client enters after its start
#   viewer.png              the scene viewer on the scene tool's board
#
# The client runs from the build's game folder. A first start saves how long its start-up
# took ([App] startup of "m3d_app.ini"), so the second start, the one taken, shows the
# progress bar scaled to its real length. The local game server (`tools/kv_game_server` of the
# host build) listens on the ports of "m3d_app.ini" while the client runs.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build-x64}
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
out=${1:-$here/docs/screens}
export BUILD_DIR HOST_BUILD_DIR

game="$BUILD_DIR/game"
client="$game/KickvaleOnline.prg"
viewer="$BUILD_DIR/tools/viewer.exe"
scenetool="$BUILD_DIR/tools/scenetool.exe"
for tool in xvfb-run xwd convert xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "missing $tool (Debian packages xvfb, x11-apps, imagemagick, xdotool)" >&2
        exit 1
    fi
done
for file in "$client" "$viewer" "$scenetool"; do
    if [ ! -f "$file" ]; then
        echo "missing $file: build it first (scripts/build.sh x86_64)" >&2
        exit 1
    fi
done

# On a virtual display of its own, whose white root shows where no window is.
if [ -z "${KV_SCREENS_DISPLAY:-}" ]; then
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    KV_SCREENS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -wr" "$0" "$out"
fi

. "$here/scripts/wine-env.sh"
# A Wine prefix of its own, so that its Wine server holds only the programs started here.
WINEPREFIX="$BUILD_DIR/wineprefix-screens"
export WINEPREFIX
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1 </dev/null || true
    wineserver -w
fi

work=$(mktemp -d)
server=""
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The display's picture as a file of the X window dump format.
grab() {
    xwd -root -silent >"$1"
}
# The colour of one pixel of a dump, as RRGGBB.
pixel() {
    convert "xwd:$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}
# Whether a colour is near black, near the white root, or green-dominant (the grass).
is_black() {
    [ "$(printf '%d' "0x$(echo "$1" | cut -c1-2)")" -lt 24 ] &&
        [ "$(printf '%d' "0x$(echo "$1" | cut -c3-4)")" -lt 24 ] &&
        [ "$(printf '%d' "0x$(echo "$1" | cut -c5-6)")" -lt 24 ]
}
is_green() {
    r=$(printf '%d' "0x$(echo "$1" | cut -c1-2)")
    g=$(printf '%d' "0x$(echo "$1" | cut -c3-4)")
    b=$(printf '%d' "0x$(echo "$1" | cut -c5-6)")
    [ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 40)) ]
}
# The outer rectangle of the program's top-level window named $1, as WIDTHxHEIGHT+X+Y.
window_box() {
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# Writes the dump $1, cut to the box $2, as the picture $3.
save() {
    convert "xwd:$1" -crop "$2" +repage "$3"
    echo "wrote $3"
}

# ---- the game client

# The game server on the master port of "m3d_app.ini" ([Server] port) and the five after it.
master_port=$(sed -n '/^\[Server\]/,/^\[/s/^port=\([0-9][0-9]*\).*/\1/p' "$game/m3d_app.ini" | head -n 1)
master_port=${master_port:-6002}
if [ -x "$HOST_BUILD_DIR/tools/kv_game_server" ]; then
    "$HOST_BUILD_DIR/tools/kv_game_server" --db "$work/gameserver.db" --cards "$here/data/gamedata/data" \
        --master "$master_port" --account $((master_port + 1)) --club $((master_port + 2)) \
        --lobby-list $((master_port + 3)) --lobby $((master_port + 4)) --trade-lobby $((master_port + 5)) \
        >"$work/game-server.log" 2>&1 &
    server=$!
else
    echo "no local game server ($HOST_BUILD_DIR/tools/kv_game_server; scripts/host-build.sh builds it)" >&2
fi

caption=$(sed -n 's/^Name=\(.*\)$/\1/p' "$game/xni_app.ini" | tr -d '\r' | head -n 1)
caption=${caption:-Kickvale Online}
# A point of the client area away from the pointer: the pitch's grass during the start-up,
# black in the start state; and where the mouse (and so the client's own pointer) rests.
probe_x=100
probe_y=300
mouse_x=560
mouse_y=420

# Starts the client and follows its screen: the window opens black, shows the start-up
# picture, then the start state's black. The screen is grabbed without pause in the
# background (a grab takes a while on a busy machine) and the grabs are looked at behind it.
# $1: keep the pictures (the start-up picture must then have been grabbed). Fails after 120 s.
run_client() {
    cd "$game"
    xdotool mousemove "$mouse_x" "$mouse_y"
    rm -rf "$work/grabs"
    mkdir "$work/grabs"
    wine KickvaleOnline.prg >"$work/client.log" 2>&1 &
    program=$!
    (
        n=1000
        while [ ! -f "$work/grabs/stop" ]; do
            grab "$work/grabs/part" && mv "$work/grabs/part" "$work/grabs/$n.xwd"
            n=$((n + 1))
        done
    ) &
    grabber=$!
    startup=""
    black_since=""
    started=$(date +%s)
    looked=999
    while :; do
        now=$(date +%s)
        for file in $(ls "$work/grabs" | sed -n 's/^\([0-9]*\)\.xwd$/\1/p' | sort -n); do
            [ "$file" -gt "$looked" ] || continue
            looked=$file
            colour=$(pixel "$work/grabs/$file.xwd" "$probe_x" "$probe_y")
            if is_green "$colour"; then
                [ -z "$startup" ] || rm -f "$startup"
                startup="$work/grabs/$file.xwd"
                continue
            fi
            rm -f "$work/grabs/$file.xwd"
            if is_black "$colour"; then
                [ -n "$black_since" ] || black_since=$now
                # Black after the start-up picture, or for long enough that it was missed.
                if [ -n "$startup" ] || [ $((now - black_since)) -ge 30 ]; then
                    break 2
                fi
            fi
        done
        if ! kill -0 "$program" 2>/dev/null; then
            echo "the client ended before its start state; its log:" >&2
            cat "$work/client.log" "$game/xni_error.txt" >&2 2>/dev/null || true
            exit 1
        fi
        if [ $((now - started)) -ge 120 ]; then
            echo "the client's start state did not show within 120 s" >&2
            exit 1
        fi
        sleep 0.2
    done
    touch "$work/grabs/stop"
    wait "$grabber" 2>/dev/null || true
    [ -z "$startup" ] || mv "$startup" "$work/startup.xwd"
    rm -rf "$work/grabs"
    # A few frames on, with the pointer where the mouse is.
    sleep 2
    xdotool mousemove "$((mouse_x + 1))" "$mouse_y"
    sleep 0.5
    if [ "$1" = keep ]; then
        if [ -z "$startup" ]; then
            echo "the start-up picture was not seen on the screen" >&2
            exit 1
        fi
        grab "$work/state.xwd"
        box=$(window_box "$caption") || box=1024x768+0+0
        save "$work/startup.xwd" "$box" "$out/client-startup.png"
        save "$work/state.xwd" "$box" "$out/client-start-state.png"
    fi
    # Escape leaves the start state; the program ends.
    xdotool search --onlyvisible --name "^$caption\$" windowfocus key Escape >/dev/null 2>&1 || true
    tries=0
    while kill -0 "$program" 2>/dev/null && [ "$tries" -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if kill "$program" 2>/dev/null; then
        echo "the client did not end on Escape; ended it" >&2
    fi
    wait "$program" 2>/dev/null || true
    program=""
    cd "$here"
}

run_client warm-up
run_client keep

# ---- the scene viewer, on the scene tool's board

cd "$work"
wine "$scenetool" write board board.nif >"$work/scenetool.log" 2>&1 </dev/null
wine "$viewer" board.nif >"$work/viewer.log" 2>&1 &
program=$!
tries=0
until box=$(window_box "Kickvale Scene Viewer"); do
    tries=$((tries + 1))
    if [ "$tries" -ge 300 ] || ! kill -0 "$program" 2>/dev/null; then
        echo "the viewer's window did not open; its log:" >&2
        cat "$work/viewer.log" "$work/xni_error.txt" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done
# Until its first frame covers the white root (slow on a busy machine), then time for the
# frame-rate digits.
corner_x=$(echo "$box" | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/')
corner_y=$(echo "$box" | sed 's/.*+\([0-9]*\)$/\1/')
tries=0
while :; do
    grab "$work/viewer.xwd"
    [ "$(pixel "$work/viewer.xwd" $((corner_x + 10)) $((corner_y + 100)))" = FFFFFF ] || break
    tries=$((tries + 1))
    if [ "$tries" -ge 120 ]; then
        echo "the viewer's picture did not reach the screen within its window" >&2
        exit 1
    fi
    sleep 0.5
done
sleep 4
grab "$work/viewer.xwd"
save "$work/viewer.xwd" "$box" "$out/viewer.png"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
program=""
cd "$here"

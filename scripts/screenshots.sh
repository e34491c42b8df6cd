#!/bin/sh
# Screen pictures of the programs for docs/screens/, taken from the display itself (its root
# window), as a user would see them. Runs the x86_64 build (build-x64/, or $BUILD_DIR: the
# shipped i686 build with BUILD_DIR=build) under Wine on a virtual display and builds nothing:
# build first with `scripts/build.sh x86_64 kickvale_online launcher_data complex_scene
# datatool viewer scenetool kv_place_window` and `cmake --build build-host --target
# kv_game_server` (the local game server).
#
#   scripts/screenshots.sh [folder]      (default docs/screens)
#
# The client's first road, driven by mouse and keys at the menus' design places (the window
# is 1024 x 768), against the local game server on free ports with a fresh store:
#   client-startup.png         the start-up picture with its progress bar
#   world-message.png          the world list with the closed world's message
#   world-select.png           the world list, the local world chosen
#   options.png                the main shade with the options dialog
#   quit.png                   the quit dialog
#   account-register.png       the account area's registration panel, filled in
#   account-request.png        the account request dialog with its outcome
#   account-login.png          the log-in panel, prefilled after the registration
#   club-hub.png               the club hub of the new account
#   friends.png                the friends panel with a friend added
#   club-doctors.png ...       the club's buildings opened from the grounds: the doctors,
#                              trainers, coaches, sponsors, stadium and commerce screens, and
#   club-expand.png            the expansion dialog over the doctors' screen
#   club-profile.png           the club profile with the club ranking
#   club-formation.png         the formation and tactic editor
#   club-collection.png        the card collection
#   club-team.png              the team screen with the squad and the first player
#   lobby-entry.png            the question before a tournament lobby is entered
#   lobby-schedule.png         a tournament lobby's schedule page
#   lobby-prize.png            the tournament's prize page
#   lobby-inspect.png          the inspect page with the club's own line-up
#   lobby-powerchips.png       the power-chips page with the club's squad
#   lobby-scoreboard.png       a competition lobby's scoreboard page
# then two clubs of the server's own, each in a client of its own, side by side:
#   lobby-trade.png            the trade lobby listing both clubs
#   trade-offer.png            the offer editor once both have offered (a card and credits
#                              against credits), the price of the partner's offer in colour
# and the scene viewer on the scene tool's board (viewer.png). The clients run from copies of
# the build's game folder in a scratch folder; nothing is left in the tree but the pictures.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build-x64}
# Wine takes only an absolute prefix, and the prefix lives in the build folder.
[ -d "$BUILD_DIR" ] || { echo "no build folder $BUILD_DIR" >&2; exit 1; }
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
out=${1:-$here/docs/screens}
export BUILD_DIR HOST_BUILD_DIR

game="$BUILD_DIR/game"
viewer="$BUILD_DIR/tools/viewer.exe"
scenetool="$BUILD_DIR/tools/scenetool.exe"
datatool="$BUILD_DIR/tools/datatool.exe"
game_server="$HOST_BUILD_DIR/tools/kv_game_server"
for tool in xvfb-run xwd convert xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "missing $tool (Debian packages xvfb, x11-apps, imagemagick, xdotool)" >&2
        exit 1
    fi
done
placer="$BUILD_DIR/tools/kv_place_window.exe"
for file in "$game/KickvaleOnline.prg" "$viewer" "$scenetool" "$datatool" "$placer" "$game_server"; do
    if [ ! -f "$file" ]; then
        echo "missing $file: build it first (see the head of this script)" >&2
        exit 1
    fi
done

# On a virtual display of its own, whose white root shows where no window is, wide enough
# for two clients side by side.
if [ -z "${KV_SCREENS_DISPLAY:-}" ]; then
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    KV_SCREENS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 2080x1024x24 -wr" "$0" "$out"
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
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    echo "$1" >&2
    for log in "$work/client.log" "$work/game/xni_error.txt" "$work/server.log"; do
        [ ! -f "$log" ] || { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

# The display's picture as a file of the X window dump format.
grab() {
    xwd -root -silent >"$1"
}
# The colour of one pixel of a dump, as RRGGBB.
pixel() {
    convert "xwd:$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}
# The outer rectangle of the top-level window named $1, as WIDTHxHEIGHT+X+Y.
window_box() {
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# Writes the dump $1, cut to the box $2, as the picture $3; fails when the cut is one colour.
save() {
    convert "xwd:$1" -crop "$2" +repage "$3"
    colours=$(convert "$3" -format '%k' info:)
    [ "$colours" -gt 1 ] || fail "$3 shows one colour only"
    echo "wrote $3"
}

# ---- the game client's road

# The local game server on free ports, its store in the scratch folder.
"$game_server" --fresh --db "$work/store.db" --cards "$here/data/gamedata/data" --master 0 --account 0 \
    --club 0 --lobby-list 0 --lobby 0 --trade-lobby 0 --friends 0 --tournament-lobby 0 \
    --competition-lobby 0 >"$work/ready.txt" 2>"$work/server.log" &
server=$!
tries=0
until master_port=$(sed -n 's/^game server ready: master \([0-9]*\),.*/\1/p' "$work/ready.txt") &&
    [ -n "$master_port" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] && kill -0 "$server" 2>/dev/null || fail "the game server did not start"
    sleep 0.1
done

# The game folder's copy with the game pack made from our data, its master server the one
# just started.
mkdir "$work/game"
cp -r "$game/KickvaleOnline.prg" "$game/xni_app.ini" "$game/ShipRelease" "$work/game/"
# The match's game state is built at the client's start from the scene's settings.
for file in scene.ini mesh.ini dyn_settings.ini; do
    [ ! -f "$game/$file" ] || cp "$game/$file" "$work/game/"
done
wine "$datatool" pack "Z:$here/data/gamedata" "Z:$work/game/Kickvale.dat" >"$work/datatool.log" 2>&1 </dev/null ||
    fail "the data tool did not make the game pack"
awk -v port="$master_port" '
    { line = $0; sub(/\r$/, "", line) }
    line ~ /^\[/ { if (section == "[Server]" && !done) { printf "adress=127.0.0.1\r\nport=%s\r\n", port; done = 1 }
                   section = line }
    section == "[Server]" && line ~ /^(adress|port)=/ { next }
    { print }
    END { if (!done) { if (section != "[Server]") printf "[Server]\r\n"; printf "adress=127.0.0.1\r\nport=%s\r\n", port } }
' "$game/m3d_app.ini" >"$work/game/m3d_app.ini"
# No remembered account: the account area opens with its registration panel.
wine reg delete 'HKCU\Software\Veltrum\Kickvale\Accounts' /f >/dev/null 2>&1 || true

caption=$(sed -n 's/^Name=\(.*\)$/\1/p' "$game/xni_app.ini" | tr -d '\r' | head -n 1)
caption=${caption:-Kickvale Online}

# Waits until the server's log holds the text ($2 seconds, default 60), from its line
# $server_from on.
server_from=1
wait_server() {
    tries=0
    until tail -n "+$server_from" "$work/server.log" | grep -q -- "$1"; do
        tries=$((tries + 1))
        [ "$tries" -lt $((${2:-60} * 10)) ] || fail "the server's log did not show \"$1\""
        kill -0 "$program" 2>/dev/null || fail "the client ended early"
        sleep 0.1
    done
}
# Mouse and keys at design places of the client's window (its left top at $left,$top).
click() {
    xdotool mousemove $((left + $1)) $((top + $2)) click 1
    sleep 0.3
}
# Clicks an edit box and types into it once the client has drawn its new focus (a busy
# machine takes the click a frame later than the keys).
type_into() {
    click "$1" "$2"
    settle 0.5
    xdotool type --delay 60 "$3"
    sleep 0.3
}
# The pixels of a rectangle of the window (design x, y, width, height) in the last look, hashed.
region_hash() {
    convert "xwd:$work/shot.xwd" -crop "${3}x${4}+$((left + $1))+$((top + $2))" rgb:- | md5sum
}
# The window's pixels of a dump, hashed.
window_hash() {
    convert "xwd:$1" -crop "$box" rgb:- | md5sum
}
# Waits at least $1 seconds, then until the window's picture holds still (its animations
# done; a busy machine draws slowly), at most 20 s more; the last look is "$work/shot.xwd".
settle() {
    sleep "$1"
    grab "$work/shot.xwd"
    before=$(window_hash "$work/shot.xwd")
    tries=0
    while [ "$tries" -lt 20 ]; do
        sleep 1
        grab "$work/shot.xwd"
        now=$(window_hash "$work/shot.xwd")
        [ "$now" != "$before" ] || return 0
        before=$now
        tries=$((tries + 1))
    done
}
# The client's window as the picture docs/screens/$1.png, once it holds still after $2 seconds
# and shows more than one colour (a client held up by a busy machine leaves its window blank
# for a while).
shoot() {
    settle "$2"
    blank=0
    while [ "$(convert "xwd:$work/shot.xwd" -crop "$box" -format '%k' info:)" -le 1 ] && [ "$blank" -lt 10 ]; do
        kill -0 "$program" 2>/dev/null || fail "the client ended before $1"
        settle 2
        blank=$((blank + 1))
    done
    save "$work/shot.xwd" "$box" "$out/$1.png"
}

cd "$work/game"
xdotool mousemove 1200 1000
wine KickvaleOnline.prg >"$work/client.log" 2>&1 &
program=$!
# The start-up picture: once the window shows a picture of many colours (the background
# and logo behind the progress bar), a moment later.
tries=0
until box=$(window_box "$caption") && grab "$work/shot.xwd" &&
    [ "$(convert "xwd:$work/shot.xwd" -crop "$box" -format '%k' info:)" -gt 200 ]; do
    kill -0 "$program" 2>/dev/null || fail "the client ended before its start-up picture"
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "the client's start-up picture did not show within 120 s"
    sleep 0.2
done
left=$(echo "$box" | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/')
top=$(echo "$box" | sed 's/.*+\([0-9]*\)$/\1/')
shoot client-startup 1
wait_server "request 1000" 120

# The world list fills, the closed world's message slides in.
xdotool mousemove $((left + 900)) $((top + 740))
shoot world-message 3
click 774 472                     # the message's OK
settle 1
click 400 211                     # the local world's row
shoot world-select 1
click 115 610                     # options
shoot options 1
click 774 476                     # the options dialog's close button
settle 1
click 115 654                     # quit
shoot quit 1
click 848 440                     # no
settle 1
click 930 682                     # choose the local world
settle 2

# A new account: name, e-mail and the password twice.
name=Rowan
type_into 612 230 "$name"
type_into 709 270 "rowan@example.org"
type_into 612 310 "rowan1"
type_into 612 350 "rowan1"
shoot account-register 1
click 560 402                     # create
wait_server "request 1000 name=$name"
xdotool mousemove $((left + 900)) $((top + 740))
shoot account-request 1
click 708 512                     # the dialog's OK
shoot account-login 3
click 560 322                     # log in
wait_server "request 1002 name=$name"
settle 1
click 708 512
wait_server "friends #"
# The club's notices (the server's message of the day, the competition points), one after
# the other: OK to each.
for notice in 1 2 3; do
    settle 2
    click 774 472
done
xdotool mousemove $((left + 600)) $((top + 740))
shoot club-hub 1

# The friends panel, a seed account added as a friend.
click 112 282
settle 1
type_into 368 542 "Alder"
click 544 542
xdotool mousemove $((left + 600)) $((top + 740))
shoot friends 2

# The club's buildings, each opened from the grounds; the expansion dialog over the doctors'.
for building in "doctors 372 138" "trainers 592 138" "coaches 812 138" "sponsors 932 318" \
    "stadium 632 358" "commerce 372 338"; do
    set -- $building
    click 112 106                     # the grounds
    settle 2
    click "$2" "$3"
    xdotool mousemove $((left + 600)) $((top + 740))
    shoot "club-$1" 2
    if [ "$1" = doctors ]; then
        click 302 645                 # build a place
        xdotool mousemove $((left + 600)) $((top + 740))
        shoot club-expand 2
        click 840 552                 # cancel
        settle 1
    fi
done
# The club area's screens: the profile, the formation, the card collection, and the team
# from the grounds' signpost.
click 112 150
wait_server "request 100 name=$name"
shoot club-profile 2
click 112 194
shoot club-formation 2
click 112 238
shoot club-collection 2
click 112 106
settle 2
click 392 578
shoot club-team 2

# The event lobbies' pages: a tournament's schedule and prize, a competition's scoreboard.
# Each lobby is entered from the lobby list's tab (the entry confirmed) and left for the hub.
enter_event_lobby() {
    click 112 326                 # the hub's lobby list
    settle 2
    click "$1" 122                # the tab
    settle 1
    click 312 530                 # enter
    if [ -n "${3:-}" ]; then
        xdotool mousemove $((left + 600)) $((top + 740))
        shoot "$3" 2
    else
        settle 2
    fi
    click 708 472                 # the confirm dialog's yes
    wait_server "lobby $2 #[0-9]* log-in name=$name -> error=0"
    settle 2
}
enter_event_lobby 456 1 lobby-entry
click 112 186
shoot lobby-schedule 2
click 112 226
shoot lobby-prize 2
click 112 266
shoot lobby-inspect 2
click 112 384
shoot lobby-powerchips 2
click 112 474                     # back to the hub
settle 3
enter_event_lobby 304 2
click 112 186
shoot lobby-scoreboard 2
click 112 474
settle 3

# The hub's quit button, then yes: the client ends with 0.
click 112 474
settle 1
click 700 440
tries=0
while kill -0 "$program" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "the client did not end after the quit dialog's yes"
    sleep 0.1
done
code=0
wait "$program" || code=$?
program=""
[ "$code" -eq 0 ] || fail "the client ended with $code"
cd "$here"

# ---- two clubs trading: Birch in a client from the game folder's copy, Cedar in a second
# copy whose window has a caption of its own, placed beside the first.

# The client named ($1: birch or cedar) takes the clicks and pictures from here on.
use_client() {
    eval "program=\$${1}_program box=\$${1}_box"
    left=$(echo "$box" | sed 's/.*+\([0-9]*\)+[0-9]*$/\1/')
    top=$(echo "$box" | sed 's/.*+\([0-9]*\)$/\1/')
}
# Starts the client of the folder ($2) with the window caption ($3) as the client named $1,
# until its window shows its start-up picture.
start_client() {
    (cd "$2" && exec wine KickvaleOnline.prg) >"$work/$1.log" 2>&1 &
    eval "${1}_program=$!"
    tries=0
    until box=$(window_box "$3") && grab "$work/shot.xwd" &&
        [ "$(convert "xwd:$work/shot.xwd" -crop "$box" -format '%k' info:)" -gt 200 ]; do
        eval "kill -0 \$${1}_program" 2>/dev/null || fail "the $1 client ended before its start-up picture"
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || fail "the $1 client's start-up picture did not show within 120 s"
        sleep 0.2
    done
    eval "${1}_box=$box"
    use_client "$1"
}
# From the start into the trade lobby as the club ($1, password $2): the world's message, the
# local world, the log-in panel (no account remembered), the club's notices, the lobby list's
# trade tab and the trade notice.
reach_trade_lobby() {
    wait_server "request 1000" 120
    settle 3
    click 774 472                 # the closed world's message: OK
    settle 1
    click 400 211                 # the local world
    click 930 682                 # choose it
    settle 2
    click 119 117                 # the log-in panel
    settle 1
    type_into 600 230 "$1"
    type_into 600 270 "$2"
    click 560 322                 # log in
    wait_server "request 1002 name=$1"
    settle 1
    click 708 512
    wait_server "^friends #[0-9]* request 1000 name=$1\$"
    for notice in 1 2 3; do
        settle 2
        click 774 472
    done
    click 112 326                 # the hub's lobby list
    wait_server "request 600"
    settle 2
    click 760 122                 # the trade tab
    settle 1
    click 312 530                 # enter
    settle 2
    click 774 472                 # the trade notice: OK
    wait_server "lobby 3 #[0-9]* log-in name=$1 -> error=0"
    settle 2
}

server_from=$(($(wc -l <"$work/server.log") + 1))
wine reg delete 'HKCU\Software\Veltrum\Kickvale\Accounts' /f >/dev/null 2>&1 || true
xdotool mousemove 2000 1000
start_client birch "$work/game" "$caption"
reach_trade_lobby Birch birch1

rm -rf "$work/partner"
cp -r "$work/game" "$work/partner"
sed -i 's/^Name=[^\r]*/Name=Kickvale Partner/' "$work/partner/xni_app.ini"
server_from=$(($(wc -l <"$work/server.log") + 1))
wine reg delete 'HKCU\Software\Veltrum\Kickvale\Accounts' /f >/dev/null 2>&1 || true
start_client cedar "$work/partner" "Kickvale Partner"
# Beside Birch's window (the game client opens at the display's left top).
wine "$placer" "Kickvale Partner" >"$work/placer.log" 2>&1 </dev/null || fail "the partner's window was not placed"
cedar_box=$(window_box "Kickvale Partner") || fail "the partner's window is gone"
use_client cedar
reach_trade_lobby Cedar cedar1
xdotool mousemove $((left + 600)) $((top + 740))
shoot lobby-trade 2

# Cedar asks Birch (the list goes by name: Birch first); Birch accepts once the request's
# dialog stands (its accept takes clicks once it has slid in), until the trade's tabs stand
# where the lobby has its chat's header. The request counts down to its automatic refusal, so
# Birch's window never holds still: these steps look a second apart instead of settling.
look_at_header() {
    sleep 1
    grab "$work/shot.xwd"
    region_hash 256 80 344 36
}
use_client birch
settle 0
header=$(region_hash 256 80 344 36)
use_client cedar
click 760 146
click 732 500                     # trade
use_client birch
# The request's dialog shades the lobby first (the shade fades in: it is taken once two looks
# agree); the trade's tabs come after the accept.
tries=0
until [ "$(look_at_header)" != "$header" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 60 ] || fail "Birch's trade request did not come"
done
shaded=""
now=$(look_at_header)
while [ "$now" != "$shaded" ]; do
    shaded=$now
    now=$(look_at_header)
done
tries=0
until [ "$(look_at_header)" != "$shaded" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 30 ] || fail "Birch's trade did not open"
    click 700 472                 # accept
done
settle 2
# Cedar offers its first card and 100 credits, Birch 50 credits.
use_client cedar
click 312 98                      # own cards
settle 1
click 400 144
click 308 476                     # add
click 544 98                      # credits
settle 1
type_into 372 178 100
click 308 476
use_client birch
click 544 98
settle 1
type_into 372 178 50
click 308 476
settle 2
use_client cedar
click 312 98
xdotool mousemove $((left + 600)) $((top + 740))
shoot trade-offer 3
for client in cedar birch; do
    use_client "$client"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
done
program=""
wineserver -k 2>/dev/null || true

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

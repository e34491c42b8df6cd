#!/bin/sh
# Plays a set of whole matches between two real game clients whose auto-play bots play them,
# through a local game server of its own, in the Windows build this machine runs (built with
# `scripts/build.sh <arch> client_screens_tests kickvale_online matchsim`; the game server of
# `scripts/host-build.sh`):
#
#     scripts/bot-matches.sh [MATCHES [SECONDS [FIRST_SEED]]]    (default 10 matches of 90 s)
#
# The matches are the bot road test's ("bot road" in client_screens_tests), played in a row by
# one pair of clients: Alder's bot draws from seed FIRST_SEED (default 1), Birch's from the next,
# each generator going on from match to match. Prints a line per match: the score (Alder's goals
# first) as each client logged it, whether both clients' state hashes and the replay of the
# server's recording agreed, and each bot's states, clicks and shots; both clients' debug logs
# and their bots' logs stay in the folder it names. A replay that misses a hash both clients
# logged fails the set; the two clients parting is reported, not failed, unless
# KV_DETERMINISM_STRICT=1; KV_BOT_VERBOSE=1 has the bots log every decision step. Not part of
# the test command (minutes a match).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
matches=${1:-10}
seconds=${2:-90}
seed=${3:-1}
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
export BUILD_DIR
if [ "$KV_WINDOWS_RUNS" != yes ]; then
    echo "this machine cannot start the $KV_WINDOWS_ARCH build's programs" >&2
    exit 77
fi
program=$(find "$BUILD_DIR" -name client_screens_tests.exe -print -quit)
if [ -z "$program" ] || [ ! -x "$HOST_BUILD_DIR/tools/kv_game_server" ]; then
    echo "build client_screens_tests (scripts/build.sh) and the game server (scripts/host-build.sh) first" >&2
    exit 1
fi

# The game server the test program looks for (the note its build names), as the test command
# starts it: a fresh store and every lobby match recorded for the replay.
note="$BUILD_DIR/tests/client_screens_server.txt"
kept=$(mktemp -d "${TMPDIR:-/tmp}/kv-bot-matches-XXXXXX")
log="$BUILD_DIR/bot-matches.log"
python3 "$here/tests/start_native_server.py" start "$note" "$HOST_BUILD_DIR/tools/kv_game_server" --fresh \
    --db "{dir}/store.db" --cards "$here/data/gamedata/data" --master 0 --account 0 --club 0 --lobby-list 0 \
    --lobby 0 --trade-lobby 0 --friends 0 --tournament-lobby 0 --competition-lobby 0 --relay-record "{dir}/relay"
trap 'python3 "$here/tests/start_native_server.py" stop "$note" || true' EXIT INT TERM

. "$here/scripts/wine-env.sh"
export KV_BOT_VERBOSE="${KV_BOT_VERBOSE:-0}"
export KV_UNATTENDED=1 KV_BOT_MATCHES="$matches" KV_BOT_MATCH_SECONDS="$seconds" KV_BOT_SEED="$seed"
# The folder as the Windows program names it (Wine's drive Z: is the root).
export KV_BOT_KEEP="Z:$kept"
echo "$matches matches of $seconds s, first seed $seed; the test's output goes to $log"
rc=0
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wineserver -p
    wine wineboot >/dev/null 2>&1 </dev/null
    wine "$0" "--test-case=bot road*"; rc=$?
    wineserver -k
    exit $rc' "$program" >"$log" 2>&1 || rc=$?
cat "$kept/table.txt" 2>/dev/null || true
echo "the clients' and the bots' logs: $kept"
if [ "$rc" -ne 0 ]; then
    echo "the set failed (exit $rc): see $log" >&2
fi
exit "$rc"

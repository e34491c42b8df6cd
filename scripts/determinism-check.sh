#!/bin/sh
# The determinism check: plays matches with the match simulator given (default: the host
# build's) and fails unless every match ends when the rules say and a second play repeats its
# hashes, and unless both clients agree at every checkpoint of the fixed seeds. Two sets of
# consecutive seeds, the scripted users on: the fixed ones (from 9000: short matches and short
# finals at the relay's one-frame delay) and ones from a seed that changes each day (printed;
# KV_MATCHSIM_SEED replays it): short and whole matches at one frame's delay and at several
# frames with jitter, matches of a few seconds with the real clients' tests' short pauses, short finals (extra time and the shoot-out after a draw), and a few with
# the AIs alone. At most three simulators run at once. A difference between the clients fails
# the check and is reported with the command that replays it; KV_DETERMINISM_STRICT=0 only
# reports one in the daily seeds (while a newly found one is being mended).
# determinism-check.sh --list-daily SEED plays nothing: prints the daily runs of that day's
# seed, a line "first seed|name|arguments" each (scripts/determinism-sweep.sh plays them).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
list_daily=""
if [ "${1:-}" = "--list-daily" ]; then
    list_daily=${2:?the first seed of the day}
    set --
fi
matchsim=${1:-${HOST_BUILD_DIR:-$here/build-host}/tools/matchsim}
seed=${list_daily:-${KV_MATCHSIM_SEED:-$(( $(date -u +%s) / 86400 * 1000 ))}}
# name|arguments: each run's seeds start where the last one's ended.
runs="fixed short|--from 9000 --seeds 12 --minutes 2
fixed final|--from 9012 --seeds 6 --minutes 2 --final
short|--seeds 12 --minutes 2
short, jittered delay|--seeds 12 --minutes 2 --delay 2 --jitter 2
a few seconds|--seeds 12 --seconds 8 --short-pauses
a few seconds, jittered delay|--seeds 12 --seconds 8 --short-pauses --delay 2 --jitter 2
final|--seeds 6 --minutes 2 --final
final, jittered delay|--seeds 6 --minutes 2 --final --delay 2 --jitter 2
whole|--seeds 2
whole, jittered delay|--seeds 1 --delay 2 --jitter 2
AIs alone|--seeds 3 --minutes 2 --ai-only"
if [ -n "$list_daily" ]; then
    next=$seed
    echo "$runs" | while IFS='|' read -r name args; do
        case "$args" in --from*) continue ;; esac
        echo "$next|$name|$args"
        next=$((next + $(echo "$args" | sed -E 's/.*--seeds ([0-9]+).*/\1/')))
    done
    exit 0
fi
echo "determinism check: seeds from $seed (KV_MATCHSIM_SEED=$seed replays them)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
next=$seed
n=0
pids=""
echo "$runs" >"$work/runs"
while IFS='|' read -r name args; do
    n=$((n + 1))
    count=$(echo "$args" | sed -E 's/.*--seeds ([0-9]+).*/\1/')
    # A fixed run names its first seed; the daily runs take the next ones in turn.
    case "$args" in
        --from*) first=$(echo "$args" | sed -E 's/--from ([0-9]+).*/\1/'); args=${args#--from * } ;;
        *) first=$next; next=$((next + count)) ;;
    esac
    echo "$first|$name|$args" >"$work/run-$n.what"
    (
        mkdir "$work/run-$n"
        cd "$work/run-$n"
        if "$matchsim" --seed "$first" --fast --quiet $args >"$work/run-$n.log" 2>&1; then
            touch "$work/run-$n.passed"
        fi
    ) &
    pids="$pids $!"
    # Three at a time: wait for the oldest before starting a fourth.
    set -- $pids
    if [ "$#" -ge 3 ]; then
        wait "$1" || true
        shift
        pids="$*"
    fi
done <"$work/runs"
for pid in $pids; do wait "$pid" || true; done
status=0
i=1
while [ "$i" -le "$n" ]; do
    IFS='|' read -r first name args <"$work/run-$i.what"
    count=$(echo "$args" | sed -E 's/.*--seeds ([0-9]+).*/\1/')
    last=$((first + count - 1))
    if [ -f "$work/run-$i.passed" ]; then
        echo "determinism check: $name, seeds $first..$last: every match ended, agreed and repeated"
    else
        # A match that does not end or does not repeat fails the check, whatever the set's
        # other matches did; so does any difference between the clients. With
        # KV_DETERMINISM_STRICT=0 the daily seeds' differences alone are reported on the
        # standard output.
        known=no
        case "$name" in
            fixed*) ;;
            # Clients that differ may never both reach the end (one plays extra time, the
            # other does not): such a match is the same difference, not a fault of its own.
            *) if grep -q "CLIENTS DIFFER" "$work/run-$i.log" &&
                ! grep -qE "DID NOT END|SECOND PLAY DIFFERS|could not" "$work/run-$i.log" &&
                ! grep "did not reach its end" "$work/run-$i.log" | grep -qv "CLIENTS DIFFER"; then
                known=yes
            fi ;;
        esac
        if [ "$known" = yes ] && [ "${KV_DETERMINISM_STRICT:-1}" = 0 ]; then
            fd=1; what="REPORTED, the clients differ"
        else
            status=1; fd=2; what="FAILED"
        fi
        {
            echo "determinism check: $name, seeds $first..$last $what (matchsim --seed $first $args --fast):"
            grep -E "^match seed|DIFFER|DID NOT|did not|could not" "$work/run-$i.log" |
                grep -B1 -E "DIFFER|DID NOT|did not|could not" || tail -n 20 "$work/run-$i.log"
        } >&$fd
    fi
    i=$((i + 1))
done
exit $status

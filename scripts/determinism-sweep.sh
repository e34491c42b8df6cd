#!/bin/sh
# Plays large seed ranges with the optimised match simulator, several simulators at once, and
# reports every match that parts the clients, does not end or does not repeat, grouped by the
# first part of the state that differs (the players' and sides' numbers left out), each with
# the command that replays it.
#   scripts/determinism-sweep.sh [--jobs N] [--chunk N] --seeds FIRST COUNT [matchsim arguments]
#       COUNT matches from seed FIRST, the arguments added to each (e.g. --minutes 2 --delay 2
#       --jitter 2, or --frame-ms 200);
#   scripts/determinism-sweep.sh [--jobs N] --days FIRST LAST
#       the determinism check's daily runs (scripts/determinism-check.sh --list-daily) of the
#       days FIRST..LAST (a day: the seconds since 1970 over 86400).
# --jobs: simulators at once (default 4), each under nice; --chunk: seeds per simulator run
# (default 25). $KV_MATCHSIM names the simulator; by default the optimised host build's
# (built here into $BENCH_HOST_BUILD_DIR, default build-bench-host/, as scripts/bench.sh
# builds it). $KV_SWEEP_WORK keeps the simulators' outputs there. Exit code 0 when every
# match ended, agreed and repeated, 1 otherwise.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=4
chunk=25
mode=""
while [ $# -gt 0 ]; do
    case "$1" in
        --jobs) jobs=$2; shift 2 ;;
        --chunk) chunk=$2; shift 2 ;;
        --seeds) mode=seeds; first=$2; count=$3; shift 3; break ;;
        --days) mode=days; first=$2; last=$3; shift 3; break ;;
        *) echo "determinism-sweep: unknown argument $1" >&2; exit 2 ;;
    esac
done
if [ -z "$mode" ]; then
    echo "usage: determinism-sweep.sh [--jobs N] [--chunk N] --seeds FIRST COUNT [matchsim arguments]" >&2
    echo "       determinism-sweep.sh [--jobs N] --days FIRST LAST" >&2
    exit 2
fi
if [ -z "${KV_MATCHSIM:-}" ]; then
    BENCH_HOST_BUILD_DIR=${BENCH_HOST_BUILD_DIR:-$here/build-bench-host}
    . "$here/scripts/compiler-cache.sh"
    cmake -S "$here" -B "$BENCH_HOST_BUILD_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Release -DKV_HOST_BENCH=ON $kv_cache_args >/dev/null
    cmake --build "$BENCH_HOST_BUILD_DIR" -j"${KV_JOBS:-3}" --target matchsim >/dev/null
    KV_MATCHSIM=$BENCH_HOST_BUILD_DIR/tools/matchsim
fi
if [ -n "${KV_SWEEP_WORK:-}" ]; then
    work=$KV_SWEEP_WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
# The tasks, a line "first seed|seeds|arguments" each.
: >"$work/tasks"
if [ "$mode" = seeds ]; then
    extra="$*"
    s=$first
    end=$((first + count))
    while [ "$s" -lt "$end" ]; do
        n=$((end - s < chunk ? end - s : chunk))
        echo "$s|$n|$extra" >>"$work/tasks"
        s=$((s + n))
    done
else
    day=$first
    while [ "$day" -le "$last" ]; do
        # A run per seed: the whole matches take far longer than the rest of a day's set.
        "$here/scripts/determinism-check.sh" --list-daily $((day * 1000)) |
            while IFS='|' read -r s name args; do
                n=$(echo "$args" | sed -E 's/.*--seeds ([0-9]+).*/\1/')
                args=$(echo "$args" | sed -E 's/--seeds [0-9]+ ?//')
                i=0
                while [ "$i" -lt "$n" ]; do
                    echo "$((s + i))|1|$args" >>"$work/tasks"
                    i=$((i + 1))
                done
            done
        day=$((day + 1))
    done
fi
tasks=$(wc -l <"$work/tasks")
echo "determinism sweep: $tasks simulator runs, $jobs at once, outputs in $work"
export KV_MATCHSIM work
# Longest first (whole matches have no --minutes or --seconds), so that none is left alone at
# the end.
{ grep -vE -- '--minutes|--seconds' "$work/tasks" || true; grep -E -- '--minutes|--seconds' "$work/tasks" || true; } |
    tr '\n' '\0' |
    xargs -0 -P "$jobs" -n 1 sh -c '
        IFS="|" read -r s n args <<EOF
$1
EOF
        dir="$work/run-$s"
        mkdir -p "$dir"
        cd "$dir"
        nice -n 10 "$KV_MATCHSIM" --seed "$s" --seeds "$n" --fast --quiet $args >"$work/out-$s.txt" 2>&1 || true
        echo "$s|$n|$args" >"$work/done-$s"
        rm -rf "$dir"
    ' sweep
# Every match's verdict line follows its "match seed" line; a run that stopped early (a
# refused command line, unreadable data) lacks some.
: >"$work/partings"
matches=0
while IFS='|' read -r s n args; do
    out="$work/out-$s.txt"
    seen=$(grep -c "^match seed" "$out" 2>/dev/null || true)
    verdicts=$(grep -cE "^  (finished|did not reach|DID NOT END)" "$out" 2>/dev/null || true)
    matches=$((matches + verdicts))
    if [ "${verdicts:-0}" -lt "$n" ]; then
        echo "run failed|$s|$args|$(tail -n 1 "$out" 2>/dev/null)" >>"$work/partings"
    fi
    awk -v args="$args" '
        /^match seed/ { seed = $3 }
        /^  (finished|did not reach|DID NOT END)/ {
            if ($0 ~ /clients agree/ && $0 ~ /second play gives the same/ && $0 ~ /^  finished/) next
            group = $0
            if (match(group, /differs in [^,(]*/)) {
                group = substr(group, RSTART + 11, RLENGTH - 11)
                gsub(/team [0-9]+ slot [0-9]+/, "player", group)
                gsub(/team [0-9]+/, "side", group)
            } else if (group ~ /DID NOT END/) group = "did not end"
            else if (group ~ /did not reach/) group = "did not reach its end"
            else if (group ~ /SECOND PLAY DIFFERS/) group = "second play differs"
            else if (group ~ /CLIENTS DIFFER: event [0-9]+ differs/) group = "event list"
            else if (match(group, /CLIENTS DIFFER: [^,(]*/)) group = substr(group, RSTART + 16, RLENGTH - 16)
            sub(/ +$/, "", group)
            verdict = $0
            sub(/^  /, "", verdict)
            print group "|" seed "|" args "|" verdict
        }' "$out" >>"$work/partings"
done <"$work/tasks"
if [ ! -s "$work/partings" ]; then
    echo "determinism sweep: all $matches matches ended, agreed and repeated"
    exit 0
fi
echo "determinism sweep: $(wc -l <"$work/partings") of $matches matches failed, by the first part that differs:"
cut -d'|' -f1 "$work/partings" | sort | uniq -c | sort -rn | while read -r times group; do
    echo "$group ($times):"
    grep -F "$group|" "$work/partings" | while IFS='|' read -r g s args verdict; do
        [ "$g" = "$group" ] || continue
        echo "  $KV_MATCHSIM --seed $s $args --fast   # $verdict"
    done
done
exit 1

#!/bin/sh
# The fuzz targets of the host build (tests/fuzz), built first with scripts/host-build.sh.
#   scripts/fuzz.sh --list                     the target names, one a line
#   scripts/fuzz.sh <target> [seconds]         fuzzes one target (default 60 s)
#   scripts/fuzz.sh all [seconds]              every target, several at once
#   scripts/fuzz.sh <target> --replay FILE...  runs each input once
# A run starts from the target's corpus (tests/fuzz/corpus/<target>/, read only); inputs
# it finds go to build-host/fuzz-work/<target>/ (it runs in build-host/fuzz-run/<target>/), a crash, leak or time-out to
# build-host/fuzz-crashes/<target>/. Fails when any input misbehaves, naming the input.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
fuzz_dir=$HOST_BUILD_DIR/fuzz

usage() {
    echo "use: $0 --list | <target> [seconds] | all [seconds] | <target> --replay FILE..." >&2
    exit 2
}

[ $# -ge 1 ] || usage
"$here/scripts/host-build.sh" >/dev/null
HOST_BUILD_DIR=$(cd "$HOST_BUILD_DIR" && pwd)
fuzz_dir=$HOST_BUILD_DIR/fuzz

targets() { cat "$fuzz_dir/targets.txt"; }

check_target() {
    targets | grep -qx "$1" || { echo "unknown fuzz target: $1 (see $0 --list)" >&2; exit 2; }
}

# fuzz_one <target> <seconds>: prints "<target> <runs> <seconds> <runs per second>".
fuzz_one() {
    target=$1
    seconds=$2
    work=$HOST_BUILD_DIR/fuzz-work/$target
    crashes=$HOST_BUILD_DIR/fuzz-crashes/$target
    log=$HOST_BUILD_DIR/fuzz-work/$target.log
    # The targets' own log files land in a folder of the run, never in the caller's.
    run=$HOST_BUILD_DIR/fuzz-run/$target
    mkdir -p "$work" "$crashes" "$run"
    status=0
    start=$(date +%s)
    (cd "$run" && exec "$fuzz_dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$crashes/" \
        "$work" "$here/tests/fuzz/corpus/$target") >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    runs=${runs:-0}
    if [ "$status" -ne 0 ]; then
        input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        grep -E "ERROR|SUMMARY|runtime error|fuzz check failed" "$log" | head -n 5 >&2 || true
        echo "fuzz $target: FAILED on ${input:-an input} (log: $log)" >&2
        [ -n "$input" ] && echo "  replay: $0 $target --replay $input" >&2
        # A run on another machine leaves only its log: a small input is printed to rebuild it.
        if [ -n "$input" ] && [ "$(wc -c <"$input")" -le 4096 ]; then
            echo "  the input, base64: $(base64 -w0 "$input")" >&2
        fi
        return 1
    fi
    elapsed=$(($(date +%s) - start))
    echo "$target $runs $elapsed $((runs / (elapsed > 0 ? elapsed : 1)))"
}

case $1 in
--list)
    targets
    ;;
all)
    # Several targets at once ($KV_FUZZ_JOBS, default one per processor): each run is bounded
    # by its time, so the whole takes about (targets / jobs) runs. Lines print in list order.
    seconds=${2:-60}
    jobs=${KV_FUZZ_JOBS:-$(nproc)}
    results=$(mktemp -d)
    trap 'rm -rf "$results"' EXIT
    echo "target runs seconds runs/s"
    pids=""
    for target in $(targets); do
        (fuzz_one "$target" "$seconds" >"$results/$target.out" 2>"$results/$target.err" ||
            touch "$results/$target.failed") &
        pids="$pids $!"
        set -- $pids
        if [ "$#" -ge "$jobs" ]; then
            wait "$1" || true
            shift
            pids="$*"
        fi
    done
    wait
    failed=0
    for target in $(targets); do
        cat "$results/$target.out"
        cat "$results/$target.err" >&2
        if [ -e "$results/$target.failed" ]; then failed=1; fi
    done
    exit $failed
    ;;
*)
    target=$1
    check_target "$target"
    if [ "${2:-}" = "--replay" ]; then
        shift 2
        [ $# -ge 1 ] || usage
        "$fuzz_dir/$target" -timeout=10 -rss_limit_mb=2048 "$@"
    else
        echo "target runs seconds runs/s"
        fuzz_one "$target" "${2:-60}"
    fi
    ;;
esac

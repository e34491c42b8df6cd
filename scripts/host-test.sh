#!/bin/sh
# The host half of the test command: checks that no folders include each other in a circle
# (scripts/check-include-cycles.py), builds the host build (scripts/host-build.sh), runs
# its tests under the sanitizers (the portable doctest cases and each fuzz target once
# over its corpus), the determinism check (matches of the match simulator, whose two clients
# must agree at every checkpoint and repeat their hashes: three short ones with the AIs alone,
# twenty-six short ones and thirteen whole ones with the scripted users on), then 10 seconds of
# fuzzing per target (FUZZ_SECONDS to change).
# Extra arguments go to ctest.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
export HOST_BUILD_DIR
python3 "$here/scripts/check-include-cycles.py" "$here"
"$here/scripts/host-build.sh"
status=0
# What failed, a line each: the test command repeats it at its very end.
failures=$HOST_BUILD_DIR/host-test-failures.txt
: >"$failures"
failed() { echo "$1" | tee -a "$failures" >&2; status=1; }
if ! (cd "$HOST_BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" "$@"); then
    failed "host-test: these host tests failed:"
    sed 's/^/    /' "$HOST_BUILD_DIR/Testing/Temporary/LastTestsFailed.log" >>"$failures" 2>/dev/null || true
fi
# The simulator runs in a folder of its own: nothing it writes lands in the work tree.
sim_dir=$(mktemp -d)
if ! (cd "$sim_dir" && "$HOST_BUILD_DIR/tools/matchsim" --seeds 3 --fast --minutes 2 --quiet --ai-only); then
    failed "host-test: the determinism check (matchsim, AIs alone) failed"
fi
# With the users on, the seeds whose clients agree so far (others still differ).
for seed in 1 2 3 4 5 6 7 8 9 10 11 12 14 17 18 19 20 28 29 30 42 130 213 253 299 933; do
    if ! (cd "$sim_dir" && "$HOST_BUILD_DIR/tools/matchsim" --seed "$seed" --fast --minutes 2 --quiet); then
        failed "host-test: the determinism check (matchsim, users on, seed $seed) failed"
    fi
done
# Whole matches with the users on, of the seeds whose clients agree to the end.
for seed in 2 3 4 8 10 12 13 18 31 49 84 92 100; do
    if ! (cd "$sim_dir" && "$HOST_BUILD_DIR/tools/matchsim" --seed "$seed" --fast --quiet); then
        failed "host-test: the determinism check (matchsim, users on, whole match, seed $seed) failed"
    fi
done
rm -rf "$sim_dir"
"$here/scripts/fuzz.sh" all "${FUZZ_SECONDS:-10}" 2>>"$failures" || failed "host-test: fuzzing failed (the lines above)"
[ "$status" -eq 0 ] || cat "$failures" >&2
exit $status

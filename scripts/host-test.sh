#!/bin/sh
# The host half of the test command: checks that no folders include each other in a circle
# (scripts/check-include-cycles.py) and the product's externs and Windows calls
# (scripts/check-externs-and-windows-calls.py), builds the host build (scripts/host-build.sh), runs
# its tests under the sanitizers (the portable doctest cases and each fuzz target once
# over its corpus), the determinism check (scripts/determinism-check.sh: matches of the match
# simulator, whose two clients must agree at every checkpoint, end when the rules say and
# repeat their hashes), then 10 seconds of fuzzing per target (FUZZ_SECONDS to change).
# Extra arguments go to ctest.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
HOST_BUILD_DIR=${HOST_BUILD_DIR:-$here/build-host}
export HOST_BUILD_DIR
python3 "$here/scripts/check-include-cycles.py" "$here"
python3 "$here/scripts/check-externs-and-windows-calls.py" "$here"
"$here/scripts/host-build.sh"
status=0
# What failed, a line each: the test command repeats it at its very end.
failures=$HOST_BUILD_DIR/host-test-failures.txt
: >"$failures"
failed() { echo "$1" | tee -a "$failures" >&2; status=1; }
# A test that fails is run once more, as on the Windows side: the network and timing cases
# share the machine with the other builds. Its output is kept beside the build: the test command
# names the tests that needed the second attempt (scripts/second-attempts.sh).
ctest_status=$HOST_BUILD_DIR/host-ctest.status
{
    rc=0
    (cd "$HOST_BUILD_DIR" && ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@") 2>&1 || rc=$?
    echo $rc >"$ctest_status"
} | tee "$HOST_BUILD_DIR/host-ctest.log"
if [ "$(cat "$ctest_status")" -ne 0 ]; then
    failed "host-test: these host tests failed:"
    sed 's/^/    /' "$HOST_BUILD_DIR/Testing/Temporary/LastTestsFailed.log" >>"$failures" 2>/dev/null || true
fi
# The determinism check: consecutive seeds from one that changes daily (KV_MATCHSIM_SEED to
# replay a day's), three runs at a time (scripts/determinism-check.sh).
"$here/scripts/determinism-check.sh" "$HOST_BUILD_DIR/tools/matchsim" 2>>"$failures" ||
    failed "host-test: the determinism check failed (the lines above)"
"$here/scripts/fuzz.sh" all "${FUZZ_SECONDS:-10}" 2>>"$failures" || failed "host-test: fuzzing failed (the lines above)"
[ "$status" -eq 0 ] || cat "$failures" >&2
exit $status

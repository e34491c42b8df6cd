#!/bin/sh
# From a fresh Debian machine: install what is missing, check that no folders include each
# other in a circle (scripts/check-include-cycles.py) and that no product header hands out a
# mutable extern nor any product file outside win32/ folders calls Windows
# (scripts/check-externs-and-windows-calls.py), build all three configurations and
# run every test: the host build's tests and fuzz targets (scripts/host-test.sh), beside them
# the simulator built with -march=native against the host build (scripts/native-determinism.sh),
# the Windows tests under Wine, then the cross-build checks (the same matches and the same
# file and wire bytes on every build that ran).
# The Windows half: where the kernel starts 32-bit programs, the shipped i686 build's tests
# under 32-bit Wine; where it cannot, the same sources built for x86_64 and their tests
# under 64-bit Wine (scripts/windows-arch.sh). The i686 build is always compiled (there without
# its test programs), so a 32-bit compile fault still fails. The Windows builds compile while
# the host tests run, the tested one first; the other goes on while the Windows tests run.
# Extra arguments go to the Windows build's ctest; --stress first runs the Windows tests beside
# a bounded load of busy processes on half the processors (scripts/ctest.sh, KV_STRESS=1). Fails
# when the run left the work tree changed (a test wrote into the repository). Its last lines name
# every test that passed only on its second attempt, with their count, and the run's wall time.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
started=$(date +%s)
if [ "${1:-}" = "--stress" ]; then
    shift
    KV_STRESS=1
    export KV_STRESS
fi
"$here/scripts/setup.sh"
# Static checks first: they take a second and fail the run before anything builds.
python3 "$here/scripts/check-include-cycles.py" "$here"
python3 "$here/scripts/check-externs-and-windows-calls.py" "$here"
. "$here/scripts/windows-arch.sh"
status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

"$here/scripts/host-build.sh"

# The Windows builds in the background: first the one whose tests run here, then the rest (the
# i686 build always, so a 32-bit compile fault still fails; where both Wines run, the x86_64
# simulator for the cross-build checks). The tests start once the first is built, so the
# second compiles on the cores the tests leave idle.
build_both=no
if [ "$KV_WINDOWS_ARCH" = i686 ] && kv_can_start_64bit; then build_both=yes; fi
windows_build() { # niceness arch [targets...]
    niceness=$1
    arch=$2
    shift 2
    nice -n "$niceness" "$here/scripts/build.sh" "$arch" "$@" >"$logs/build-$arch.log" 2>&1 ||
        touch "$logs/build-$arch.failed"
}
# The second build runs beside the Windows tests, whose windows wait for pictures and servers
# with time limits: it only takes what processor time they leave.
(
    # Below the host tests, whose servers and screens wait with time limits.
    windows_build 5 "$KV_WINDOWS_ARCH"
    touch "$logs/tested-build.done"
    if [ "$KV_WINDOWS_ARCH" = x86_64 ]; then
        # Its tests cannot run here: what it ships, its tools and libraries.
        windows_build 19 i686 programs
    elif [ "$build_both" = yes ]; then
        windows_build 19 x86_64 matchsim formatsample
    fi
) &
windows_builds=$!

# The processor's own instructions (fused multiply-add) must not change a match: its build
# and matches go on beside the host tests.
(nice -n 10 "$here/scripts/native-determinism.sh" >"$logs/native.log" 2>&1 || touch "$logs/native.failed") &
native_check=$!
# Natively under the sanitizers: the portable tests and the fuzz targets.
"$here/scripts/host-test.sh" || status=$?
wait $native_check || true
cat "$logs/native.log"
[ ! -e "$logs/native.failed" ] || status=1

# The tested build first; the other is waited for after the tests.
while [ ! -e "$logs/tested-build.done" ] && kill -0 $windows_builds 2>/dev/null; do sleep 5; done
report_build_failures() {
    for failed in "$logs"/build-*.failed; do
        [ -f "$failed" ] || continue
        log=${failed%.failed}.log
        echo "*** The Windows build $(basename "$log" .log | sed 's/^build-//') failed:" >&2
        grep -E -B3 -A12 "error:|Error [0-9]" "$log" | head -n 80 >&2 || tail -n 40 "$log" >&2
        rm -f "$failed"
        windows_build_status=1
    done
}
windows_build_status=0
[ -e "$logs/tested-build.done" ] || touch "$logs/build-$KV_WINDOWS_ARCH.failed"
report_build_failures

windows_tests="the Windows tests were NOT run"
if [ "$windows_build_status" -ne 0 ]; then
    status=1
    windows_tests="$windows_tests: a Windows build failed"
    wait $windows_builds || true
    report_build_failures
else
    ctest_log="$logs/ctest.log"
    wine_status=0
    "$here/scripts/ctest.sh" "$KV_WINDOWS_ARCH" "$@" 2>&1 | tee "$ctest_log" || true
    summary=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$ctest_log" | tail -n 1)
    if grep -q "Windows tests NOT run" "$ctest_log"; then
        status=1
        windows_tests="$windows_tests: this machine cannot start the $KV_WINDOWS_ARCH build's programs"
    elif [ -z "$summary" ]; then
        status=1
        windows_tests="the Windows tests of the $KV_WINDOWS_ARCH build did not finish"
    else
        failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
        total=$(echo "$summary" | sed -E 's/.* tests failed out of ([0-9]+).*/\1/')
        [ "$failed" -eq 0 ] || status=1
        case "$KV_WINDOWS_ARCH" in
            i686) wine_kind="32-bit Wine (the shipped build)" ;;
            x86_64) wine_kind="64-bit Wine (this machine cannot start 32-bit programs)" ;;
        esac
        windows_tests="Windows tests of the $KV_WINDOWS_ARCH build under $wine_kind: $((total - failed)) of $total passed"
    fi
    wait $windows_builds || true
    report_build_failures
    [ "$windows_build_status" -eq 0 ] || status=1
    # The same matches and the same file and wire bytes on every build that ran.
    cross_builds="$(kv_build_dir "$KV_WINDOWS_ARCH")"
    if [ "$build_both" = yes ]; then cross_builds="$cross_builds $(kv_build_dir x86_64)"; fi
    "$here/scripts/cross-determinism.sh" $cross_builds || status=1
    "$here/scripts/cross-formats.sh" "${HOST_BUILD_DIR:-$here/build-host}" $cross_builds || status=1
fi

# The host half's failures again, where the end of a long log shows them.
host_failures=${HOST_BUILD_DIR:-$here/build-host}/host-test-failures.txt
if [ -s "$host_failures" ]; then
    echo "*** The host half failed:" >&2
    cat "$host_failures" >&2
fi
if [ -e "$here/.git" ] && [ -n "$(git -C "$here" status --porcelain)" ]; then
    echo "The test run changed the work tree:" >&2
    git -C "$here" status --porcelain >&2
    status=1
fi
# A test that needed its second attempt passes the run but is a fault to find: named here.
"$here/scripts/second-attempts.sh" host "${HOST_BUILD_DIR:-$here/build-host}/host-ctest.log" \
    "$KV_WINDOWS_ARCH" "${ctest_log:-/nonexistent}"
echo "== $windows_tests"
elapsed=$(($(date +%s) - started))
echo "== wall time: $((elapsed / 60)) min $((elapsed % 60)) s on $(nproc) processors"
if [ "$status" -eq 0 ]; then echo "== all tests passed"; else echo "== FAILED (see above)"; fi
exit $status

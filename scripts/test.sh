#!/bin/sh
# From a fresh Debian machine: install what is missing, build everything, run all tests:
# the host build's tests and fuzz targets (scripts/host-test.sh), then the Windows build's
# tests under Wine, then the same matches of the match simulator on both builds
# (scripts/cross-determinism.sh).
# Fails when the run left the work tree changed (a test wrote into the repository).
# On a machine whose kernel cannot start 32-bit programs, no Windows program can run: the
# Wine half is then reported as not run (loudly, at the end) and the result is the host
# half's.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
status=0
# First natively under the sanitizers: the portable tests and the fuzz targets.
"$here/scripts/host-test.sh" || status=$?
"$here/scripts/build.sh"
wine_status=0
"$here/scripts/ctest.sh" "$@" || wine_status=$?
if [ "$wine_status" -eq 77 ]; then
    echo "*** The Windows tests were NOT run: this machine cannot start 32-bit programs." >&2
    echo "*** Only the cross build and the host tests were checked." >&2
else
    [ "$wine_status" -eq 0 ] || status=$wine_status
    # The same matches on both builds must give the same hashes.
    "$here/scripts/cross-determinism.sh" || status=1
fi
# The host half's failures again, where the end of a long log shows them.
host_failures=${HOST_BUILD_DIR:-$here/build-host}/host-test-failures.txt
if [ -s "$host_failures" ]; then
    echo "*** The host half failed:" >&2
    cat "$host_failures" >&2
fi
if [ -d "$here/.git" ] && [ -n "$(git -C "$here" status --porcelain)" ]; then
    echo "The test run changed the work tree:" >&2
    git -C "$here" status --porcelain >&2
    status=1
fi
exit $status

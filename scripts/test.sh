#!/bin/sh
# From a fresh Debian 12 machine: install what is missing, build everything, run all tests:
# the host build's tests and fuzz targets (scripts/host-test.sh), then the Windows build's
# tests under Wine.
# Fails when the run left the work tree changed (a test wrote into the repository).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
status=0
# First natively under the sanitizers: the portable tests and the fuzz targets.
"$here/scripts/host-test.sh" || status=$?
"$here/scripts/build.sh"
"$here/scripts/ctest.sh" "$@" || status=$?
if [ -d "$here/.git" ] && [ -n "$(git -C "$here" status --porcelain)" ]; then
    echo "The test run changed the work tree:" >&2
    git -C "$here" status --porcelain >&2
    status=1
fi
exit $status

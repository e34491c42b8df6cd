#!/bin/sh
# From a fresh Debian 12 machine: install what is missing, build everything, run all tests.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exec "$here/scripts/ctest.sh" "$@"

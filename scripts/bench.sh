#!/bin/sh
# Builds and runs one benchmark under Wine: scripts/bench.sh <name> (bench/<area>/<name>.cpp).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build}
export BUILD_DIR
"$here/scripts/setup.sh"
"$here/scripts/build.sh" >/dev/null
cd "$BUILD_DIR/bench"
exec "$here/scripts/wine-run.sh" "./bench_$1.exe"

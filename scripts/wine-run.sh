#!/bin/sh
# Runs one Windows program of a build under Wine inside a virtual display:
#   scripts/wine-run.sh <program.exe> [arguments...]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build}
export BUILD_DIR
. "$here/scripts/wine-env.sh"
exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"

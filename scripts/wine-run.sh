#!/bin/sh
# Runs one Windows program of a build under Wine inside a virtual display:
#   scripts/wine-run.sh <program.exe> [arguments...]
# $BUILD_DIR names the build (default: the one this machine runs, scripts/windows-arch.sh).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
export BUILD_DIR
. "$here/scripts/wine-env.sh"
exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"

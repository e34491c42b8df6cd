#!/bin/sh
# Runs the launcher's display test on virtual screens of several sizes (one X server
# each): the display mode read under Wine and the start page's full-screen box.
#   BUILD_DIR=build-x tests/libs/launcher/run_display_sizes.sh
set -eu
here=$(cd "$(dirname "$0")/../../.." && pwd)
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
export BUILD_DIR
. "$here/scripts/wine-env.sh"
export KV_UNATTENDED=1
cd "$BUILD_DIR/tests"
status=0
for size in 1280x1024 1024x768 800x600 1280x720; do
    echo "== screen $size"
    KV_EXPECT_DESKTOP=$size xvfb-run -a -s "-screen 0 ${size}x24" \
        wine ./launcher_tests.exe -ts=launcher -tc="the real display mode*" || status=1
done
exit $status

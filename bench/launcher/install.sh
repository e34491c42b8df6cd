#!/bin/sh
# Runs the install benchmark under Wine, then unpacks the same archive with the system's
# unzip and prints the ratio of the launcher's unpack time to unzip's.
#   BUILD_DIR=... bench/launcher/install.sh
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
"$here/scripts/setup.sh"
. "$here/scripts/windows-arch.sh"
BUILD_DIR=${BUILD_DIR:-$(kv_build_dir "$KV_WINDOWS_ARCH")}
export BUILD_DIR
"$here/scripts/build.sh" "$KV_WINDOWS_ARCH" bench_install >/dev/null
cd "$BUILD_DIR/bench"
out=$("$here/scripts/wine-run.sh" ./bench_install.exe 2>/dev/null | tr -d '\r')
echo "$out" | grep -v '^unpack_seconds='
ours=$(echo "$out" | sed -n 's/^unpack_seconds=//p')
[ -n "$ours" ] || { echo "the benchmark gave no unpack time"; exit 1; }
rm -rf unzip-out
start=$(date +%s.%N)
unzip -q -o bench_install.zip -d unzip-out
end=$(date +%s.%N)
rm -rf unzip-out
python3 - "$ours" "$start" "$end" <<'PY'
import sys
ours = float(sys.argv[1])
theirs = float(sys.argv[3]) - float(sys.argv[2])
print("unzip: %.3f s" % theirs)
print("unpack time / unzip time: %.2f (target at most 2)" % (ours / theirs))
PY

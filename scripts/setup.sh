#!/bin/sh
# Prepares a Debian machine for building and testing: installs only what is missing
# (a fast no-op when everything is there; the host build takes minizip from libminizip-dev)
# and builds the mingw minizip library once per
# Windows build, into /opt/minizip-mingw32 (i686) and /opt/minizip-mingw64 (x86_64), which
# scripts/build.sh reads. Both cross compilers and both Wines are installed: 32-bit Wine runs
# the shipped build where the kernel starts 32-bit programs, 64-bit Wine the x86_64 build
# where it does not. ccache is installed so that builds fill a compiler cache outside the
# work tree (scripts/compiler-cache.sh) and a later fresh clone on this machine reuses it.
# x11-apps, xdotool and imagemagick take the screen pictures of docs/screens (scripts/screenshots.sh).
# Run as root.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

packages="cmake make g++ g++-mingw-w64-i686 gcc-mingw-w64-i686 wine wine32:i386 xvfb xauth libx11-6 \
libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 doctest-dev libz-mingw-w64-dev python3 unzip \
dpkg-dev procps clang libclang-rt-14-dev libfreetype-dev fonts-dejavu-core \
g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 libwine:amd64 libgl1:amd64 \
libglx-mesa0:amd64 libgl1-mesa-dri:amd64 libsqlite3-dev libssl-dev libminizip-dev zlib1g-dev ccache \
x11-apps xdotool imagemagick"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# minizip for mingw, compiled from the zlib source package's contrib folder.
"$here/scripts/build-minizip.sh" i686
KV_MINIZIP_DIR= "$here/scripts/build-minizip.sh" x86_64

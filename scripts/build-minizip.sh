#!/bin/sh
# Builds minizip (unzip + zip, with the Win32 file API) for mingw from Debian's zlib
# source package: scripts/build-minizip.sh [i686|x86_64] (default i686), into
# $KV_MINIZIP_DIR (default /opt/minizip-mingw32 for i686, /opt/minizip-mingw64 for x86_64:
# include/ and lib/libminizip.a). No-op when present. The build reads the same variable.
set -eu
arch=${1:-i686}
case "$arch" in
    i686) prefix=${KV_MINIZIP_DIR:-/opt/minizip-mingw32}; flags="-msse2 -mfpmath=sse" ;;
    x86_64) prefix=${KV_MINIZIP_DIR:-/opt/minizip-mingw64}; flags="" ;;
    *) echo "build-minizip.sh: unknown target '$arch' (i686 or x86_64)" >&2; exit 1 ;;
esac
[ -f "$prefix/lib/libminizip.a" ] && exit 0

# The source package comes from the machine's own release.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if [ -z "$suite" ]; then
        echo "build-minizip.sh: no VERSION_CODENAME in /etc/os-release; add a deb-src entry by hand" >&2
        exit 1
    fi
    cat > /etc/apt/sources.list.d/kickvale-src.sources <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source -qq zlib >/dev/null 2>&1
src=$(ls -d zlib-*/contrib/minizip | head -n 1)
mkdir -p "$prefix/include/minizip" "$prefix/lib"
for f in unzip ioapi iowin32 zip; do
    $arch-w64-mingw32-gcc -O2 $flags -c "$src/$f.c" -o "$f.o" -I"$src"
done
$arch-w64-mingw32-ar rcs "$prefix/lib/libminizip.a" unzip.o ioapi.o iowin32.o zip.o
cp "$src"/unzip.h "$src"/ioapi.h "$src"/iowin32.h "$src"/zip.h "$prefix/include/minizip/"

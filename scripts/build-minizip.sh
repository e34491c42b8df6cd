#!/bin/sh
# Builds minizip (unzip + zip, with the Win32 file API) for i686 mingw from Debian's zlib
# source package into $KV_MINIZIP_DIR (default /opt/minizip-mingw32: include/ and
# lib/libminizip.a). No-op when present. The build reads the same variable.
set -eu
prefix=${KV_MINIZIP_DIR:-/opt/minizip-mingw32}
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
    i686-w64-mingw32-gcc -O2 -msse2 -mfpmath=sse -c "$src/$f.c" -o "$f.o" -I"$src"
done
i686-w64-mingw32-ar rcs "$prefix/lib/libminizip.a" unzip.o ioapi.o iowin32.o zip.o
cp "$src"/unzip.h "$src"/ioapi.h "$src"/iowin32.h "$src"/zip.h "$prefix/include/minizip/"

#!/bin/sh
# Draws a contact sheet again, from a drawn test of a Windows build under Wine in a virtual
# display (the x86_64 build, or the one the second argument names: i686 for the shipped
# build), which checks the sheet's pixels and writes its frame:
#   scripts/contact-sheet.sh [menus]  the test "contact sheet" of the client's tests shows
#       tests/libs/client/app/scripts/menu_contact_sheet.cml through the shell and its menu
#       manager (every control kind in its skin): docs/screens/menu-contact-sheet.png
#   scripts/contact-sheet.sh cards    the test "card contact sheet" of the screens' tests
#       draws a card of every kind of our tables through the card display helpers:
#       docs/screens/card-contact-sheet.png
# Needs a Windows build with the fonts and skins made: KV_JOBS=3 scripts/build.sh x86_64 (or
# i686).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-menus}" in
    menus) variable=KV_CONTACT_SHEET_OUT; test="client_app_tests: contact sheet"; picture=menu-contact-sheet.png ;;
    cards) variable=KV_CARD_SHEET_OUT; test="client_screens_tests: card contact sheet"; picture=card-contact-sheet.png ;;
    *) echo "usage: $0 [menus|cards] [x86_64|i686]" >&2; exit 2 ;;
esac
arch=${2:-x86_64}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export "$variable=$scratch/sheet.ppm"
"$here/scripts/ctest.sh" "$arch" -R "$test"
mkdir -p "$here/docs/screens"
python3 - "$scratch/sheet.ppm" "$here/docs/screens/$picture" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
header = data.split(b'\n', 3)
width, height = map(int, header[1].split())
pixels = header[3]
assert header[0] == b'P6' and len(pixels) == width * height * 3
rows = b''.join(b'\0' + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
with open(sys.argv[2], 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
              + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
print('wrote', sys.argv[2])
PY

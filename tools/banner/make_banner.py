#!/usr/bin/env python3
"""Turns a picture drawn as text into a 24-bit BMP file.

The text names its colours with lines "colour <character> <RRGGBB>"; after the line
"picture" every line is one row of pixels, top row first, one character per pixel.
Lines starting with '#' before "picture" are comments. All rows must be equally long
and use named characters only.

    make_banner.py <picture.txt> <out.bmp>
"""
import struct
import sys


def read_picture(path):
    colours = {}
    rows = None
    with open(path, encoding="ascii") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\r\n")
            if rows is not None:
                if line:
                    rows.append((number, line))
                continue
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if words == ["picture"]:
                rows = []
            elif len(words) == 3 and words[0] == "colour" and len(words[1]) == 1 and len(words[2]) == 6:
                colours[words[1]] = bytes.fromhex(words[2])
            else:
                raise ValueError(f"{path}:{number}: not a colour line: {line!r}")
    if not rows:
        raise ValueError(f"{path}: no picture rows")
    width = len(rows[0][1])
    for number, row in rows:
        if len(row) != width:
            raise ValueError(f"{path}:{number}: {len(row)} pixels, the first row has {width}")
        for character in row:
            if character not in colours:
                raise ValueError(f"{path}:{number}: no colour named {character!r}")
    return colours, [row for _, row in rows]


def bmp_bytes(colours, rows):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom row first
        for character in row:
            red, green, blue = colours[character]
            pixels += bytes((blue, green, red))
        pixels += bytes(stride - width * 3)
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        colours, rows = read_picture(arguments[0])
    except (OSError, ValueError) as error:
        print(f"make_banner: {error}", file=sys.stderr)
        return 1
    with open(arguments[1], "wb") as out:
        out.write(bmp_bytes(colours, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

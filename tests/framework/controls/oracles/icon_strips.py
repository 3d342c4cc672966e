#!/usr/bin/python3
"""Checks the icon strips in the given folder and prints one line per problem.

Light strips are opaque RGB with the empty parts in the key colour; dark strips are grey (white
symbols on black). Both hold the same cells: a cell is drawn in one exactly when it is drawn in
the other. Only the last cell of the set is empty.
"""

import os
import struct
import sys
import zlib

KEY = (128, 0, 128)
STRIPS = [("icons_light_1.png", "icons_dark_1.png", 64),
          ("icons_light_2.png", "icons_dark_2.png", 64),
          ("icons_light_3.png", "icons_dark_3.png", 8)]


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color_type, _, _, interlace = header
    if depth != 8 or color_type != 2 or interlace != 0:
        raise ValueError("not 8-bit RGB without interlace")
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def main(folder):
    problems = []
    drawn = []
    for light_name, dark_name, cells in STRIPS:
        light_w, light_h, light = read_png(os.path.join(folder, light_name))
        dark_w, dark_h, dark = read_png(os.path.join(folder, dark_name))
        for name, w, h in ((light_name, light_w, light_h), (dark_name, dark_w, dark_h)):
            if (w, h) != (cells * 32, 32):
                problems.append("%s is %d x %d" % (name, w, h))
        if problems:
            continue
        if any(r != g or g != b for row in dark for r, g, b in row):
            problems.append(dark_name + " is not grey")
        for cell in range(cells):
            xs = range(cell * 32, cell * 32 + 32)
            in_light = any(light[y][x] != KEY for y in range(32) for x in xs)
            in_dark = any(dark[y][x] != (0, 0, 0) for y in range(32) for x in xs)
            if in_light != in_dark:
                problems.append("cell %d of %s is drawn in one strip only" % (cell, light_name))
            drawn.append(in_light)
    if not problems and drawn != [True] * 135 + [False]:
        problems.append("empty cells: %s" % [i for i, d in enumerate(drawn) if not d])
    for problem in problems:
        print(problem)


if __name__ == "__main__":
    main(sys.argv[1])

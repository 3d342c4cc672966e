#!/usr/bin/python3
"""Decodes an 8-bit RGB or RGBA PNG with zlib and prints, in hex, the resource the compiler should
make of it: "bitmap" a packed 24-bit bottom-up DIB, "cursor" the header (width, height, hotspot)
and premultiplied ARGB rows.

usage: images.py bitmap|cursor FILE
"""

import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, text = 8, b"", {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and interlace == 0
        elif kind == b"IDAT":
            idat += body
        elif kind == b"tEXt":
            key, value = body.split(b"\0", 1)
            text[key.decode("latin-1")] = value.decode("latin-1")
    bpp = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            upleft = previous[i - bpp] if i >= bpp else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, upleft)][kind]
            line[i] = (line[i] + predictor) & 255
        previous = bytes(line)
        rows.append([tuple(line[x * bpp:x * bpp + 3]) + ((line[x * bpp + 3],) if bpp == 4 else (255,))
                     for x in range(width)])
    return width, height, rows, text


def bitmap(width, height, rows):
    stride = (width * 3 + 3) & ~3
    out = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 0, 0, 0, 0)
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b, _ in row)
        out += line + bytes(stride - len(line))
    return out


def cursor(width, height, rows, text):
    x, y = (int(v) for v in text.get("hotspot", "0,0").split(","))
    out = struct.pack("<IIII", width, height, x, y)
    for row in rows:
        for r, g, b, a in row:
            premultiplied = [(c * a + 127) // 255 for c in (r, g, b)]
            out += struct.pack("<I", a << 24 | premultiplied[0] << 16 | premultiplied[1] << 8 | premultiplied[2])
    return out


def main():
    kind, path = sys.argv[1], sys.argv[2]
    width, height, rows, text = decode(path)
    if kind == "bitmap":
        print(bitmap(width, height, rows).hex())
    else:
        print(cursor(width, height, rows, text).hex())


main()

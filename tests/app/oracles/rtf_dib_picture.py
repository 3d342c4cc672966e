#!/usr/bin/env python3
"""Reads RTF on standard input and describes its first \\dibitmap picture: the header's width,
height and bit count, then every distinct pixel colour as RRGGBB, read with struct from the hex
data as a 24-bit bottom-up DIB."""
import re
import struct
import sys


def main():
    rtf = sys.stdin.buffer.read().decode("latin-1")
    match = re.search(r"\\dibitmap0((?:\\[a-z]+-?\d*)*)\s?([0-9a-fA-F\s]+)\}", rtf)
    if not match:
        print("no picture")
        return 1
    data = bytes.fromhex("".join(match.group(2).split()))
    size, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 0)
    stride = (width * 3 + 3) // 4 * 4
    colours = set()
    for row in range(abs(height)):
        for column in range(width):
            blue, green, red = struct.unpack_from("<BBB", data, size + row * stride + column * 3)
            colours.add("%02X%02X%02X" % (red, green, blue))
    print(width, height, bits, " ".join(sorted(colours)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

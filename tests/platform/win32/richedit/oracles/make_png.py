#!/usr/bin/env python3
"""Writes a PNG (RGBA, 8 bits, no interlace) with Python's zlib, as an image our reader did not make.

Usage: make_png.py WIDTH HEIGHT RRGGBBAA... (row by row from the top); prints the file as hex.
"""
import struct
import sys
import zlib

width, height = int(sys.argv[1]), int(sys.argv[2])
pixels = sys.argv[3:]
raw = b""
for y in range(height):
    raw += b"\x00" + b"".join(bytes.fromhex(p) for p in pixels[y * width:(y + 1) * width])


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
print(png.hex())

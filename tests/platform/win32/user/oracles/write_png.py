#!/usr/bin/python3
"""Writes an 8-bit RGBA PNG with the standard library only: write_png.py PATH WIDTH HEIGHT
RRGGBBAA... (one value per pixel, rows top first)."""
import struct
import sys
import zlib


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)


def main(path, width, height, pixels):
    width, height = int(width), int(height)
    assert len(pixels) == width * height
    raw = b''
    for y in range(height):
        raw += b'\0' + b''.join(bytes.fromhex(p) for p in pixels[y * width:(y + 1) * width])
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])

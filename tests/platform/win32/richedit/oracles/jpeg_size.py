#!/usr/bin/env python3
"""Prints "WIDTH HEIGHT" of a baseline or progressive JPEG given as hex on standard input."""
import struct
import sys

data = bytes.fromhex(sys.stdin.read().strip())
at = 2
while at + 4 <= len(data):
    marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        height, width = struct.unpack(">HH", data[at + 5:at + 9])
        print(width, height)
        break
    at += 2 + length

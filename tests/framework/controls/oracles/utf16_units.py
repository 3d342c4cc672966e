#!/usr/bin/python3
"""Prints the UTF-16 little-endian bytes, as hex, of the Windows-1252 text given as hex."""
import sys

print(bytes.fromhex(sys.argv[1]).decode("cp1252").encode("utf-16-le").hex())

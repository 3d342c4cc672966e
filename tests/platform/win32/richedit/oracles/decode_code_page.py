#!/usr/bin/env python3
"""Decodes byte sequences with Python's codecs, as an outside check of the RTF reader's code pages.

Usage: decode_code_page.py CODEC < lines of hex byte sequences (one character per line)
Prints one line per input line: the character's code point in hex, or "-" when the codec has no
character for these bytes.
"""
import sys

codec = sys.argv[1]
for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    try:
        text = bytes.fromhex(line).decode(codec)
    except UnicodeDecodeError:
        print("-")
        continue
    print(format(ord(text), "x") if len(text) == 1 else "-")

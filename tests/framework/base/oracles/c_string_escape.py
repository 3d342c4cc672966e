#!/usr/bin/python3
"""Decodes C-style escaped texts with Python's codecs.escape_decode.

Reads one escaped text per line from standard input (as bytes) and prints the decoded bytes of
each as lowercase hex, one line per text.
"""
import codecs
import sys

for line in sys.stdin.buffer.read().split(b"\n")[:-1]:
    print(codecs.escape_decode(line)[0].hex())

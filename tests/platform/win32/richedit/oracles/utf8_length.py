#!/usr/bin/env python3
"""Prints the length in bytes of standard input re-encoded as UTF-8 by Python."""
import sys

print(len(sys.stdin.buffer.read().decode("utf-8").encode("utf-8")))

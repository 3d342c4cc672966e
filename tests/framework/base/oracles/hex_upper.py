#!/usr/bin/python3
"""Prints the bytes of standard input as uppercase hex digits, two per byte."""
import sys

sys.stdout.write(sys.stdin.buffer.read().hex().upper())

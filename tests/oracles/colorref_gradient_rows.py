#!/usr/bin/python3
"""Prints the row colours of a vertical gradient as RRGGBB, one per line, top first.

Usage: colorref_gradient_rows.py MODE TOP BOTTOM HEIGHT, colours as RRGGBB.
  trunc: row k = top + trunc(k * (bottom - top) / h), the last row the bottom colour itself.
  round: row k = top + (bottom - top) * k / (h - 1), rounded half up; rows 0 and h - 1 are exact.
"""
import math
import sys
from fractions import Fraction


def channels(text):
    value = int(text, 16)
    return [(value >> 16) & 255, (value >> 8) & 255, value & 255]


def main(mode, top_text, bottom_text, height_text):
    top, bottom, h = channels(top_text), channels(bottom_text), int(height_text)
    for k in range(h):
        if mode == 'trunc':
            row = bottom if k == h - 1 else [t + int(Fraction(k * (b - t), h)) for t, b in zip(top, bottom)]
        else:
            row = top if h == 1 else [math.floor(t + Fraction((b - t) * k, h - 1) + Fraction(1, 2))
                                      for t, b in zip(top, bottom)]
        print('%02X%02X%02X' % tuple(row))


main(*sys.argv[1:])

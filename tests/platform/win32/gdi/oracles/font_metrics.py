#!/usr/bin/python3
"""Prints the GDI text metrics of a TrueType file at a pixel em, read straight from its tables:
ascent descent internal_leading external_leading ave_char_width max_char_width."""
import math
import struct
import sys


def tables(data):
    count = struct.unpack_from(">H", data, 4)[0]
    result = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        result[tag.decode("ascii")] = data[offset:offset + length]
    return result


def main():
    path, em = sys.argv[1], int(sys.argv[2])
    with open(path, "rb") as handle:
        t = tables(handle.read())
    upem = struct.unpack_from(">H", t["head"], 18)[0]
    hhea_ascent, hhea_descent, hhea_gap, max_advance = struct.unpack_from(">hhhH", t["hhea"], 4)
    avg_width = struct.unpack_from(">h", t["OS/2"], 2)[0]
    win_ascent, win_descent = struct.unpack_from(">HH", t["OS/2"], 74)
    ascent = math.ceil(win_ascent * em / upem)
    descent = math.ceil(win_descent * em / upem)
    gap = max(0, hhea_gap - ((win_ascent + win_descent) - (hhea_ascent - hhea_descent)))
    print(ascent, descent, ascent + descent - em, round(gap * em / upem), round(avg_width * em / upem),
          round(max_advance * em / upem))


main()

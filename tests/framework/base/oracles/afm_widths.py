#!/usr/bin/python3
"""Prints "code width" for every character code of an AFM metrics file's "C n ; WX w" lines
(the standard-encoded characters; unencoded ones have code -1 and are left out).

    afm_widths.py FILE.afm
"""
import re
import sys

with open(sys.argv[1], encoding="latin-1") as afm:
    for line in afm:
        match = re.match(r"C (\d+) ; WX (\d+) ;", line)
        if match:
            print(match.group(1), match.group(2))

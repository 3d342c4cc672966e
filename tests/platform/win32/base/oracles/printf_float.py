#!/usr/bin/python3
"""C printf's floating conversions through Python's % operator, which follows C for them (exactly,
with round-half-even on the binary value) and never uses the locale. Each input line is
"format<TAB>value" with the value written as repr(); each output line is the formatted text.
"""
import sys

for line in sys.stdin.read().splitlines():
    form, value = line.split('\t')
    print(form % float(value))

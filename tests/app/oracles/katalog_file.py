#!/usr/bin/python3
"""Reads a rubric file as the program writes it, independently of the program.

Argument: the file's path. The file must be cp1252 text whose every line ends with CR LF and holds
"name;symbol": exactly one ";" and a signed decimal symbol. Prints "lines <count>", then a line per
slot with a name: the slot, the name (UTF-8) and the symbol, TAB-separated. Exits with status 1
and the reason on standard error for any other file.
"""
import re
import sys

data = open(sys.argv[1], "rb").read()
text = data.decode("cp1252")
if not text.endswith("\r\n"):
    sys.exit("the last line has no CR LF")
lines = text[:-2].split("\r\n")
print("lines %d" % len(lines))
for slot, line in enumerate(lines):
    if "\r" in line or "\n" in line:
        sys.exit("line %d holds a bare line break" % slot)
    if line.count(";") != 1:
        sys.exit("line %d holds %d separators" % (slot, line.count(";")))
    name, symbol = line.split(";")
    if not re.fullmatch(r"-?[0-9]+", symbol):
        sys.exit("line %d has the symbol %r" % (slot, symbol))
    if name:
        print("%d\t%s\t%s" % (slot, name, symbol))

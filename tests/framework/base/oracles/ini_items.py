#!/usr/bin/python3
"""Prints every item of an ini file as Python's configparser reads it.

Argument: the file. One line per item, in file order: section, name and value as hex of their
bytes (the file is read as latin-1, so every byte maps to one character and back), separated by
tabs. Names keep their case. configparser trims blanks around names and values and keeps quotes.
"""
import configparser
import sys

parser = configparser.RawConfigParser(delimiters=("=",), strict=False, interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding="latin-1", newline="") as f:
    parser.read_file(f)
for section in parser.sections():
    for name, value in parser.items(section):
        print("\t".join(text.encode("latin-1").hex() for text in (section, name, value)))

#!/usr/bin/python3
"""Prints every item of an ini file as Python's configparser reads it, the file read as cp1252.

Argument: the file. One line per item, in file order: section, name and value as hex of their
cp1252 bytes, separated by tabs. A byte that cp1252 does not define fails the read.
"""
import configparser
import sys

parser = configparser.RawConfigParser(delimiters=("=",), strict=False, interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding="cp1252", newline="") as f:
    parser.read_file(f)
for section in parser.sections():
    for name, value in parser.items(section):
        print("\t".join(text.encode("cp1252").hex() for text in (section, name, value)))

#!/usr/bin/python3
"""Decodes the stored payload of a document record, independently of the program.

Argument: the payload as hex (the bytes after each block's 8-byte head, joined; zero padding after
the record allowed). Layout, little-endian: title and body file name as cp1252 texts each ended
by a NUL, int32 rubric, uint32 created date, int32 stationery slot, uint32 changed date; a date is
day | month << 8 | year << 16. Prints "title", "file", "rubric", "created", "papier", "changed"
lines (TAB-separated, texts in UTF-8, dates as yyyy-mm-dd), then "rest" with the count of non-zero
bytes after the record.
"""
import struct
import sys

data = bytes.fromhex(sys.argv[1])
pos = 0


def text():
    global pos
    end = data.index(b"\0", pos)
    value = data[pos:end].decode("cp1252")
    pos = end + 1
    return value


def date(value):
    return "%04d-%02d-%02d" % (value >> 16, (value >> 8) & 0xFF, value & 0xFF)


title = text()
file_name = text()
rubric, created, papier, changed = struct.unpack_from("<iIiI", data, pos)
pos += 16
print("title\t" + title)
print("file\t" + file_name)
print("rubric\t%d" % rubric)
print("created\t" + date(created))
print("papier\t%d" % papier)
print("changed\t" + date(changed))
print("rest\t%d" % sum(1 for b in data[pos:] if b))

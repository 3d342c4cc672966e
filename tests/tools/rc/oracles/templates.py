#!/usr/bin/python3
"""Reads dialog and menu templates with struct, from the documented layouts, and prints them.

usage: templates.py dialog|menu|menuex FILE

Texts are printed as their Windows-1252 bytes in hex, so the output is plain ASCII.
"""

import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def text(self):
        end = self.pos
        while self.data[end:end + 2] != b"\0\0":
            end += 2
        text = self.data[self.pos:end].decode("utf-16-le")
        self.pos = end + 2
        return text.encode("cp1252").hex()

    def name_or_ordinal(self):
        first = struct.unpack_from("<H", self.data, self.pos)[0]
        if first == 0xFFFF:
            self.pos += 2
            return "#%d" % self.take("H")
        return "'" + self.text() + "'"

    def align(self):
        self.pos = (self.pos + 3) & ~3


def dialog(reader):
    version, signature, help_id, ex_style, style, count, x, y, cx, cy = reader.take("HHIIIHhhhh")
    if version != 1 or signature != 0xFFFF:
        raise SystemExit("not a DLGTEMPLATEEX")
    print("dialog help=%d exstyle=%08x style=%08x items=%d rect=%d,%d,%d,%d" %
          (help_id, ex_style, style, count, x, y, cx, cy))
    print("menu=%s class=%s title='%s'" % (reader.name_or_ordinal(), reader.name_or_ordinal(), reader.text()))
    if style & 0x40:  # DS_SETFONT
        point_size, weight, italic, charset = reader.take("HHBB")
        print("font %d %d %d %d '%s'" % (point_size, weight, italic, charset, reader.text()))
    for _ in range(count):
        reader.align()
        help_id, ex_style, style, x, y, cx, cy, item_id = reader.take("IIIhhhhi")
        window_class = reader.name_or_ordinal()
        title = reader.name_or_ordinal()
        extra = reader.take("H")
        reader.pos += extra
        print("item help=%d exstyle=%08x style=%08x rect=%d,%d,%d,%d id=%d class=%s title=%s extra=%d" %
              (help_id, ex_style, style, x, y, cx, cy, item_id, window_class, title, extra))
    if reader.pos != len(reader.data):
        raise SystemExit("%d bytes left over" % (len(reader.data) - reader.pos))


def menu_items(reader, depth):
    while True:
        flags = reader.take("H")
        if flags & 0x10:  # MF_POPUP
            print("%spopup flags=%04x '%s'" % ("  " * depth, flags, reader.text()))
            menu_items(reader, depth + 1)
        else:
            item_id = reader.take("H")
            print("%sitem flags=%04x id=%d '%s'" % ("  " * depth, flags, item_id, reader.text()))
        if flags & 0x80:  # MF_END
            return


def menuex_items(reader, depth):
    while True:
        reader.align()
        item_type, state, item_id, info = reader.take("IIIH")
        text = reader.text()
        reader.align()
        if info & 0x01:
            help_id = reader.take("I")
            print("%spopup type=%x state=%x id=%d help=%d '%s'" % ("  " * depth, item_type, state, item_id, help_id, text))
            menuex_items(reader, depth + 1)
        else:
            print("%sitem type=%x state=%x id=%d '%s'" % ("  " * depth, item_type, state, item_id, text))
        if info & 0x80:
            return


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        reader = Reader(f.read())
    if kind == "dialog":
        dialog(reader)
    elif kind == "menu":
        version, offset = reader.take("HH")
        print("menu version=%d offset=%d" % (version, offset))
        reader.pos += offset
        menu_items(reader, 0)
    elif kind == "menuex":
        version, offset = reader.take("HH")
        print("menuex version=%d offset=%d" % (version, offset))
        # The offset counts from the end of wOffset and covers the header's help id.
        start = reader.pos
        print("help=%d" % reader.take("I"))
        reader.pos = start + offset
        menuex_items(reader, 0)
    else:
        raise SystemExit("unknown kind " + kind)
    if reader.pos != len(reader.data):
        raise SystemExit("%d bytes left over" % (len(reader.data) - reader.pos))


main()

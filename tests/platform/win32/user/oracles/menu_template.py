"""Writes a MENU (version 0) or MENUEX (version 1) template, as documented, for a menu given as
JSON on standard input; prints the bytes as hex.

Input: {"extended": bool, "help_id": n, "items": [item...]}; an item has "text", and optionally
"id", "flags" (MENU: MF_* options), "type" and "state" (MENUEX), "help_id" and "children" (a
pop-up). A MENU separator is an item with neither text nor id.
"""
import json
import struct
import sys

MF_POPUP = 0x10
MF_END = 0x80


def utf16z(text):
    return text.encode("utf-16-le") + b"\0\0"


def menu_items(items):
    out = b""
    for index, item in enumerate(items):
        flags = item.get("flags", 0)
        if index == len(items) - 1:
            flags |= MF_END
        if "children" in item:
            out += struct.pack("<H", flags | MF_POPUP) + utf16z(item["text"])
            out += menu_items(item["children"])
        else:
            out += struct.pack("<HH", flags, item.get("id", 0)) + utf16z(item.get("text", ""))
    return out


def pad(data):
    return data + b"\0" * (-len(data) % 4)


def menuex_items(items, start):
    out = b""
    for index, item in enumerate(items):
        out = pad_to(out, start)
        info = (0x01 if "children" in item else 0) | (0x80 if index == len(items) - 1 else 0)
        out += struct.pack("<IIIH", item.get("type", 0), item.get("state", 0), item.get("id", 0), info)
        out += utf16z(item.get("text", ""))
        out = pad_to(out, start)
        if "children" in item:
            out += struct.pack("<I", item.get("help_id", 0))
            out += menuex_items(item["children"], start + len(out))
    return out


def pad_to(data, start):
    """Pads so that the next byte lies on a DWORD boundary of the whole template."""
    return data + b"\0" * (-(start + len(data)) % 4)


def main():
    menu = json.load(sys.stdin)
    if menu.get("extended"):
        header = struct.pack("<HHI", 1, 4, menu.get("help_id", 0))
        data = header + menuex_items(menu["items"], len(header))
    else:
        data = struct.pack("<HH", 0, 0) + menu_items(menu["items"])
    sys.stdout.write(data.hex())


main()

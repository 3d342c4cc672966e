#!/usr/bin/env python3
"""Reads a stationery file and prints its fields as one line of JSON.

The file form: Windows-1252 text, every line ended by CR LF. Each line is a key, "=" and a
value; no value holds "=", CR or LF. The first three lines are, in this order:
    name=<display name>
    rand=<left>,<top>,<right>,<bottom>      margins of the first page in millimetres
    rand2=<left>,<top>,<right>,<bottom>     margins of the following pages
Then either "item" lines (classic form) or "item2" lines (new form), never both.

item value, eight fields separated by "|":
    kind|text|x|y|size|align|page|font
  kind 1 picture, 2 text, 3 generator data; the text's line breaks are written "<br>";
  neither text nor font holds "|".

item2 value, fourteen fields separated by ";":
    typ;name;left;top;size;align;page;bold;font;group;color;right;bottom;underline
  the name's line breaks are written "<br>"; neither name nor font holds ";"; color is a
  COLORREF (0x00BBGGRR) as an unsigned decimal; bold and underline are 0 or 1.

Output keys: name, rand, rand2, form ("classic" or "new"), items, items2; texts with "<br>"
turned into CR LF. Any departure from the form is reported on standard error with exit code 1.
"""

import json
import sys


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def number(text, what):
    try:
        return int(text, 10)
    except ValueError:
        fail("%s is no decimal number: %r" % (what, text))


def rectangle(value, what):
    parts = value.split(",")
    if len(parts) != 4:
        fail("%s needs four numbers: %r" % (what, value))
    return [number(p, what) for p in parts]


def classic_item(value):
    parts = value.split("|")
    if len(parts) != 8:
        fail("an item line has eight fields: %r" % value)
    kind, text, x, y, size, align, page, font = parts
    return {
        "kind": number(kind, "kind"),
        "text": text.replace("<br>", "\r\n"),
        "x": number(x, "x"),
        "y": number(y, "y"),
        "size": number(size, "size"),
        "align": number(align, "align"),
        "page": number(page, "page"),
        "font": font,
    }


def new_form_item(value):
    parts = value.split(";")
    if len(parts) != 14:
        fail("an item2 line has fourteen fields: %r" % value)
    color = number(parts[10], "color")
    if not 0 <= color <= 0xFFFFFFFF:
        fail("color out of range: %r" % value)
    flags = {}
    for key, index in (("bold", 7), ("underline", 13)):
        if parts[index] not in ("0", "1"):
            fail("%s is 0 or 1: %r" % (key, value))
        flags[key] = parts[index] == "1"
    return {
        "typ": number(parts[0], "typ"),
        "name": parts[1].replace("<br>", "\r\n"),
        "draw": [number(parts[i], "draw") for i in (2, 3, 11, 12)],
        "size": number(parts[4], "size"),
        "align": number(parts[5], "align"),
        "page": number(parts[6], "page"),
        "bold": flags["bold"],
        "font": parts[8],
        "group": number(parts[9], "group"),
        "color": color,
        "underline": flags["underline"],
    }


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("cp1252")
    except UnicodeDecodeError as error:
        fail("not Windows-1252: %s" % error)
    if not text.endswith("\r\n"):
        fail("the last line is not ended by CR LF")
    lines = text[:-2].split("\r\n")
    for line in lines:
        if "\r" in line or "\n" in line:
            fail("a line end other than CR LF: %r" % line)
    entries = []
    for line in lines:
        key, sep, value = line.partition("=")
        if not sep or "=" in value:
            fail("a line is one key, one '=' and a value: %r" % line)
        entries.append((key, value))
    if [k for k, _ in entries[:3]] != ["name", "rand", "rand2"]:
        fail("the file starts with name, rand and rand2")
    keys = set(k for k, _ in entries[3:])
    if not keys <= {"item"} and not keys <= {"item2"}:
        fail("only item or only item2 lines follow: %r" % sorted(keys))
    result = {
        "name": entries[0][1],
        "rand": rectangle(entries[1][1], "rand"),
        "rand2": rectangle(entries[2][1], "rand2"),
        "form": "new" if "item2" in keys else "classic",
        "items": [classic_item(v) for k, v in entries[3:] if k == "item"],
        "items2": [new_form_item(v) for k, v in entries[3:] if k == "item2"],
    }
    return result


def main():
    if len(sys.argv) != 2:
        fail("usage: papier_file.py FILE")
    print(json.dumps(read(sys.argv[1]), sort_keys=True, ensure_ascii=True, separators=(",", ":")))


if __name__ == "__main__":
    main()

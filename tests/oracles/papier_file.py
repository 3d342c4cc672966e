#!/usr/bin/env python3
"""Reads and writes stationery files.

    papier_file.py FILE          (or: papier_file.py read FILE)
        prints the file's fields as one line of JSON;
    papier_file.py write FILE
        writes the fields given as JSON on standard input (the reader's output form; "form"
        may be left out) and reads the file back: the fields must come back as given.

The file form: Windows-1252 text, every line ended by CR LF. Each line is a key, "=" and a
value; no value holds "=", CR or LF. The first three lines are, in this order:
    name=<display name>
    rand=<left>,<top>,<right>,<bottom>      margins of the first page in millimetres
    rand2=<left>,<top>,<right>,<bottom>     margins of the following pages
Then either "item" lines (classic form) or "item2" lines (new form), never both. The sibling
programs' files may also hold one line
    adrpos=<left>,<top>                     the address field in millimetres

item value, eight fields separated by "|":
    kind|text|x|y|size|align|page|font
  kind 1 picture, 2 text, 3 generator data; the text's line breaks are written "<br>";
  neither text nor font holds "|".

item2 value, fourteen fields separated by ";":
    typ;name;left;top;size;align;page;bold;font;group;color;right;bottom;underline
  the name's line breaks are written "<br>"; neither name nor font holds ";"; color is a
  COLORREF (0x00BBGGRR) as an unsigned decimal; bold and underline are 0 or 1.

Output keys: name, rand, rand2, form ("classic" or "new"), items, items2, and adrpos when the
file holds it; texts with "<br>" turned into CR LF. Any departure from the form is reported on
standard error with exit code 1.

To write, an item may leave out any field but kind (typ): the reset values stand in, x and y 10,
size 100, align and page 0, font "Arial", an empty text, draw 0,0,0,0, colour and group 0, bold
and underline false. Texts break lines with CR LF and hold no "=" and no separator of their line.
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
    adrpos = [v for k, v in entries[3:] if k == "adrpos"]
    if len(adrpos) > 1:
        fail("at most one adrpos line")
    keys = set(k for k, _ in entries[3:]) - {"adrpos"}
    if not keys <= {"item"} and not keys <= {"item2"}:
        fail("only item or only item2 lines follow: %r" % sorted(keys))
    result = {
        "name": entries[0][1],
        "rand": rectangle(entries[1][1], "rand"),
        "rand2": rectangle(entries[2][1], "rand2"),
        "form": "new" if "item2" in keys or adrpos else "classic",
        "items": [classic_item(v) for k, v in entries[3:] if k == "item"],
        "items2": [new_form_item(v) for k, v in entries[3:] if k == "item2"],
    }
    if adrpos:
        parts = adrpos[0].split(",")
        if len(parts) != 2:
            fail("adrpos needs two numbers: %r" % adrpos[0])
        result["adrpos"] = [number(p, "adrpos") for p in parts]
    return result


CLASSIC_DEFAULTS = {"text": "", "x": 10, "y": 10, "size": 100, "align": 0, "page": 0, "font": "Arial"}
NEW_FORM_DEFAULTS = {"name": "", "draw": [0, 0, 0, 0], "size": 100, "align": 0, "page": 0, "bold": False,
                     "font": "Arial", "group": 0, "color": 0, "underline": False}


def field_text(text, separator, what, line_breaks=True):
    """A text as its line holds it: CR LF become "<br>" where the field has line breaks; nothing
    may cut the line or the field."""
    if line_breaks:
        text = text.replace("\r\n", "<br>")
    for forbidden in ("=", separator, "\r", "\n"):
        if forbidden in text:
            fail("%s holds %r: %r" % (what, forbidden, text))
    return text


def integer(value, what):
    if not isinstance(value, int) or isinstance(value, bool):
        fail("%s is no integer: %r" % (what, value))
    return "%d" % value


def integers(values, count, what):
    if not isinstance(values, list) or len(values) != count:
        fail("%s needs %d integers: %r" % (what, count, values))
    return [integer(v, what) for v in values]


def flag(value, what):
    if not isinstance(value, bool):
        fail("%s is true or false: %r" % (what, value))
    return "1" if value else "0"


def complete(item, defaults, kind_key):
    if kind_key not in item:
        fail("an item needs %s: %r" % (kind_key, item))
    unknown = set(item) - set(defaults) - {kind_key}
    if unknown:
        fail("unknown item fields %r" % sorted(unknown))
    return dict(defaults, **item)


def classic_line(item):
    i = complete(item, CLASSIC_DEFAULTS, "kind")
    fields = [integer(i["kind"], "kind"), field_text(i["text"], "|", "text")]
    fields += [integer(i[k], k) for k in ("x", "y", "size", "align", "page")]
    fields.append(field_text(i["font"], "|", "font", line_breaks=False))
    return "item=" + "|".join(fields), i


def new_form_line(item):
    i = complete(item, NEW_FORM_DEFAULTS, "typ")
    left, top, right, bottom = integers(i["draw"], 4, "draw")
    if not 0 <= int(integer(i["color"], "color")) <= 0xFFFFFFFF:
        fail("color out of range: %r" % i["color"])
    fields = [integer(i["typ"], "typ"), field_text(i["name"], ";", "name"), left, top,
              integer(i["size"], "size"), integer(i["align"], "align"), integer(i["page"], "page"),
              flag(i["bold"], "bold"), field_text(i["font"], ";", "font", line_breaks=False),
              integer(i["group"], "group"), "%d" % i["color"], right, bottom, flag(i["underline"], "underline")]
    return "item2=" + ";".join(fields), i


def write(path, fields):
    items, items2 = fields.get("items", []), fields.get("items2", [])
    if items and items2:
        fail("a file holds item or item2 lines, not both")
    name = fields.get("name", "")
    if "=" in name or "\r" in name or "\n" in name:
        fail("the name holds '=' or a line break: %r" % name)
    rand = ",".join(integers(fields["rand"], 4, "rand"))
    rand2 = ",".join(integers(fields["rand2"], 4, "rand2"))
    lines = ["name=" + name, "rand=" + rand, "rand2=" + rand2]
    expected = {"name": name, "rand": fields["rand"], "rand2": fields["rand2"], "items": [], "items2": []}
    for item in items:
        line, complete_item = classic_line(item)
        lines.append(line)
        expected["items"].append(complete_item)
    for item in items2:
        line, complete_item = new_form_line(item)
        lines.append(line)
        expected["items2"].append(complete_item)
    if "adrpos" in fields:
        lines.append("adrpos=" + ",".join(integers(fields["adrpos"], 2, "adrpos")))
        expected["adrpos"] = fields["adrpos"]
    expected["form"] = "new" if items2 or "adrpos" in fields else "classic"
    if fields.get("form", expected["form"]) != expected["form"]:
        fail("form %r does not match the items" % fields["form"])
    try:
        data = "".join(line + "\r\n" for line in lines).encode("cp1252")
    except UnicodeEncodeError as error:
        fail("not Windows-1252: %s" % error)
    with open(path, "wb") as f:
        f.write(data)
    if read(path) != expected:
        fail("the file does not read back as written: %r" % read(path))


def main():
    args = sys.argv[1:]
    if len(args) == 1:
        args = ["read"] + args
    if len(args) != 2 or args[0] not in ("read", "write"):
        fail("usage: papier_file.py [read] FILE | papier_file.py write FILE < fields.json")
    if args[0] == "write":
        write(args[1], json.load(sys.stdin))
    else:
        print(json.dumps(read(args[1]), sort_keys=True, ensure_ascii=True, separators=(",", ":")))


if __name__ == "__main__":
    main()

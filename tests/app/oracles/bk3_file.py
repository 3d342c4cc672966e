#!/usr/bin/python3
"""Reads and writes backup files (".bk3") independently of the program.

A backup is a run of entries, each a 96-byte little-endian header (int32 version, 80 bytes of
NUL-terminated cp1252 name, int32 length, int32 count, int32 kind: 0 "daten", 1 "bilder", 3 "lex")
followed by that many bytes of the file.

  bk3_file.py list BACKUP
      Prints "version V count C" of the first header, then one line per entry: kind, length and
      name (UTF-8), TAB-separated; then "trailing N" for bytes after the count-th entry. Exits with
      status 1 and the reason on standard error when a header or body is cut short or the headers
      disagree on version or count.
  bk3_file.py extract BACKUP FOLDER
      Checks as list does, then writes each entry to FOLDER/<daten|bilder|lex>/<name>.
  bk3_file.py build BACKUP
      Writes a backup from a JSON object on standard input: "entries", a list of objects with
      "name" (text, cp1252) or "name_hex" (the 80 raw name bytes), "kind" (default 0), "version"
      (default 25), "count" (default: the number of entries), "data" (text, default empty) or
      "data_file" (a path), "length" (default: the data's length); then "cut" (keep only that many
      bytes of the whole) and "tail" (text appended).
"""
import json
import os
import struct
import sys

HEADER = struct.Struct("<i80siii")
FOLDERS = {0: "daten", 1: "bilder", 3: "lex"}


def read_entries(data):
    entries = []
    position = 0
    version = count = None
    while True:
        if position == len(data) and entries:
            break
        if len(data) - position < HEADER.size:
            sys.exit("a header is cut short at byte %d" % position)
        entry_version, raw_name, length, entry_count, kind = HEADER.unpack_from(data, position)
        position += HEADER.size
        if version is None:
            version, count = entry_version, entry_count
        elif (entry_version, entry_count) != (version, count):
            sys.exit("entry %d disagrees on version or count" % len(entries))
        if b"\0" not in raw_name:
            sys.exit("entry %d has no NUL in its name" % len(entries))
        if length < 0 or length > len(data) - position:
            sys.exit("entry %d's body is cut short" % len(entries))
        name = raw_name.split(b"\0", 1)[0].decode("cp1252")
        entries.append((kind, name, data[position:position + length]))
        position += length
        if len(entries) == count:
            break
    return version, count, entries, len(data) - position


def build(path, plan):
    out = bytearray()
    entries = plan["entries"]
    for entry in entries:
        if "data_file" in entry:
            body = open(entry["data_file"], "rb").read()
        else:
            body = entry.get("data", "").encode("cp1252")
        if "name_hex" in entry:
            raw_name = bytes.fromhex(entry["name_hex"])
            assert len(raw_name) == 80
        else:
            raw_name = entry["name"].encode("cp1252")
        out += HEADER.pack(entry.get("version", 25), raw_name, entry.get("length", len(body)),
                           entry.get("count", len(entries)), entry.get("kind", 0))
        out += body
    if "cut" in plan:
        del out[plan["cut"]:]
    out += plan.get("tail", "").encode("cp1252")
    with open(path, "wb") as file:
        file.write(out)


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "build":
        build(path, json.load(sys.stdin))
        return
    version, count, entries, trailing = read_entries(open(path, "rb").read())
    if command == "list":
        print("version %d count %d" % (version, count))
        for kind, name, body in entries:
            print("%d\t%d\t%s" % (kind, len(body), name))
        print("trailing %d" % trailing)
    elif command == "extract":
        for kind, name, body in entries:
            if kind not in FOLDERS or "/" in name or name in ("", ".", ".."):
                sys.exit("entry %r of kind %d cannot be extracted" % (name, kind))
            folder = os.path.join(sys.argv[3], FOLDERS[kind])
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name), "wb") as file:
                file.write(body)
    else:
        sys.exit("unknown command " + command)


main()

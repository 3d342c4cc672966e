#!/usr/bin/python3
"""Writes text files in ANSI (cp1252), UTF-8 and UTF-16LE into the folder given as argument and
prints the lines a reader must return for each, as decoded by Python's codecs and encoded back to
cp1252 with "?" for what it cannot hold.

Output: one line per file and mode, tab-separated: the file name, "text" or "binary", then the
expected lines in hex. Text mode turns CR LF into LF for ANSI and UTF-8; UTF-16 lines keep their
CR in both modes.
"""
import os
import sys

folder = sys.argv[1]

utf8_lines = "Grüße\r\nzweite € Zeile\n中文 und \U0001F600\n".encode("utf-8") + b"a\xffb\n"
FILES = {
    "ansi_crlf.txt": ("cp1252", "one\r\nGrüße €\r\n\r\nlone\rcr\nlast".encode("cp1252")),
    "ansi_ef_bb_41.txt": ("cp1252", b"\xef\xbbA first\r\nsecond\n"),
    "ansi_ef_bb.txt": ("cp1252", b"\xef\xbb"),
    "empty.txt": ("cp1252", b""),
    "utf8_bom.txt": ("utf-8", b"\xef\xbb\xbf" + utf8_lines),
    "utf16_bom.txt": ("utf-16-le", b"\xff\xfe" + "Zeile 1\r\nÄpfel € 中 \U0001F600\n\nlast".encode("utf-16-le")),
    "ansi_long.txt": ("cp1252", b"x" * 600000 + b"\r\nshort\r\n"),
    "ansi_crlf_at_cut.txt": ("cp1252", b"x" * 511998 + b"\r\nnext\r\n"),
    "utf8_cut.txt": ("utf-8", b"\xef\xbb\xbf" + b"x" * 511998 + "€yz\r\nnext\n".encode("utf-8")),
    "utf16_long.txt": ("utf-16-le", b"\xff\xfe" + ("a" * 14998 + "\U0001F600" + "b" * 6000 + "\r\n"
                                                  + "c" * 15000 + "\nend").encode("utf-16-le")),
}


def expected_lines(encoding, data, text_mode):
    mark = {"utf-8": 3, "utf-16-le": 2}.get(encoding, 0)
    text = data[mark:].decode(encoding, "replace")
    if text_mode and encoding != "utf-16-le":
        text = text.replace("\r\n", "\n")
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    return [line.encode("cp1252", "replace") for line in lines]


for name, (encoding, data) in FILES.items():
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)
    for mode in ("text", "binary"):
        lines = expected_lines(encoding, data, mode == "text")
        print("\t".join([name, mode] + [line.hex() for line in lines]))

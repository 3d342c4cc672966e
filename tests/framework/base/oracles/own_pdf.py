"""Reads a PDF file of the program's own writer by its cross-reference table, checks that every
entry points at its object and that every stream is as long as its /Length says, and prints each
page content stream decoded (ASCII85 by Python's base64), one per line as a Python repr."""
import base64
import re
import sys

data = open(sys.argv[1], "rb").read()
start = int(re.search(rb"startxref\r\n(\d+)\r\n%%EOF\r\n$", data).group(1))
table = re.match(rb"xref\r\n0 (\d+)\r\n", data[start:])
count = int(table.group(1))
entries = data[start + table.end():start + table.end() + 20 * count]
offsets = [int(entries[i * 20:i * 20 + 10]) for i in range(1, count)]
trailer_size = int(re.search(rb"trailer\r\n<< /Size (\d+)", data).group(1))
if trailer_size != count:
    sys.exit("trailer /Size %d, table %d" % (trailer_size, count))
for number, offset in enumerate(offsets, 1):
    head = ("%d 0 obj\r\n" % number).encode()
    if data[offset:offset + len(head)] != head:
        sys.exit("object %d not at %d" % (number, offset))
    end = data.find(b"endobj\r\n", offset)
    body = data[offset + len(head):end]
    stream = re.search(rb"/Length (\d+)[\s\S]*?>>\r\nstream\r\n", body)
    if not stream:
        continue
    length = int(stream.group(1))
    raw = body[stream.end():stream.end() + length]
    rest = body[stream.end() + length:]
    if not re.match(rb"(\r\n)?endstream\r\n$", rest):
        sys.exit("object %d: /Length %d does not end at endstream" % (number, length))
    if b"/Subtype /Image" in body:
        continue
    if b"/ASCII85Decode" in body:
        if not raw.endswith(b"~>"):
            sys.exit("object %d: no end marker" % number)
        raw = base64.a85decode(raw[:-2])
    print(repr(raw.decode("latin-1")))

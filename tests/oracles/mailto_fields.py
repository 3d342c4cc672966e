#!/usr/bin/env python3
"""Decodes a "mailto:" address (RFC 6068) and prints what it says, one line a field.

Output lines: "to", a tab and the hex of each recipient's UTF-8 bytes, in the order written; then
for each "name=value" of the query, in the order written, the name, a tab and the hex of the
value's UTF-8 bytes. Values are percent-decoded only: "+" stays a plus sign, as a mailto address
means it. An address that is not well-formed (another scheme, a character the form does not allow
unencoded, a "%" without two hex digits, a field without "=", bytes that are not UTF-8) is
reported on standard error with exit code 1.
"""

import re
import sys
import urllib.parse

# What may stand unencoded in a mailto address: unreserved characters, the delimiters of its
# form, and "%" that starts an escape.
ALLOWED = re.compile(r"[A-Za-z0-9\-._~!$'()*+,;:@/?=&%]*")
BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def decoded(text):
    try:
        return urllib.parse.unquote_to_bytes(text).decode("utf-8")
    except UnicodeDecodeError as error:
        fail(f"not UTF-8 in {text!r}: {error}")


def main():
    if len(sys.argv) != 2:
        fail("usage: mailto_fields.py ADDRESS")
    address = sys.argv[1]
    if not ALLOWED.fullmatch(address):
        fail(f"characters a mailto address must encode in {address!r}")
    if BAD_ESCAPE.search(address):
        fail(f"a % without two hex digits in {address!r}")
    parts = urllib.parse.urlsplit(address)
    if parts.scheme != "mailto" or parts.fragment:
        fail(f"not a mailto address: {address!r}")
    fields = []
    if parts.path:
        fields += [("to", decoded(recipient)) for recipient in parts.path.split(",")]
    if parts.query:
        for pair in parts.query.split("&"):
            name, equals, value = pair.partition("=")
            if not equals:
                fail(f"a field without a value in {address!r}")
            fields.append((decoded(name), decoded(value)))
    for name, value in fields:
        print(f"{name}\t{value.encode('utf-8').hex()}")


main()

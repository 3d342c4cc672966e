"""Base64 text form of stored byte runs, from the standard library.

encode: each input line is hex of some bytes; prints hex of their Base64 text with "=" padding
        and a CR LF after every full line of 76 characters (a short last line has none).
decode: each input line is hex of a Base64 text; prints hex of the decoded bytes (characters
        outside the alphabet, such as line breaks, are discarded), or "error".
"""
import base64
import binascii
import sys

LINE = 76


def encode(data):
    text = base64.b64encode(data)
    out = b""
    for start in range(0, len(text), LINE):
        line = text[start:start + LINE]
        out += line + (b"\r\n" if len(line) == LINE else b"")
    return out.hex()


def decode(text):
    try:
        return base64.b64decode(text).hex()
    except binascii.Error:
        return "error"


def main():
    action = {"encode": encode, "decode": decode}[sys.argv[1]]
    for line in sys.stdin.read().splitlines():
        print(action(bytes.fromhex(line)))


main()

"""Writes the bytes that a text-mode file of the MSVC run-time holds, by Python's own rules.

  text_mode.py write-text PATH     stdin (bytes) written with every LF as CR LF
  text_mode.py write-binary PATH   stdin written unchanged
  text_mode.py fixture RAW TEXT    a file full of CR, LF and 0x1A (RAW) and what a text-mode
                                   reader hands out for it (TEXT): CR LF becomes LF, nothing else
                                   changes
"""

import random
import sys


def main():
    command = sys.argv[1]
    if command == "write-text":
        # latin-1 maps every byte to one character and back, so only the line ends change.
        with open(sys.argv[2], "w", newline="\r\n", encoding="latin-1") as out:
            out.write(sys.stdin.buffer.read().decode("latin-1"))
    elif command == "write-binary":
        with open(sys.argv[2], "wb") as out:
            out.write(sys.stdin.buffer.read())
    elif command == "fixture":
        rng = random.Random(1252)
        raw = bytearray(rng.choice(b"ab\r\n\x1a") for _ in range(40000))
        # Line ends across the sizes a reader is likely to buffer, and a CR as the last byte.
        for boundary in (4096, 8192, 16384, 32768):
            raw[boundary - 1:boundary + 1] = b"\r\n"
        raw[12287:12289] = b"\rx"
        raw[-1:] = b"\r"
        with open(sys.argv[2], "wb") as out:
            out.write(raw)
        with open(sys.argv[3], "wb") as out:
            out.write(bytes(raw).replace(b"\r\n", b"\n"))
    else:
        sys.exit("unknown command " + command)


main()

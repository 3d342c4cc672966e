"""Prints the cp1252 case mapping of every byte as two hex lines: lower, then upper.

A byte keeps its value when Python's str.lower/str.upper gives no single cp1252 character; the
five bytes that cp1252 leaves undefined stand for U+0081 etc. and have no case.
"""

UNDEFINED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def character(byte):
    return chr(byte) if byte in UNDEFINED else bytes([byte]).decode("cp1252")


def mapped(byte, convert):
    result = convert(character(byte))
    try:
        encoded = result.encode("cp1252")
    except UnicodeEncodeError:
        return byte
    return encoded[0] if len(encoded) == 1 else byte


for convert in (str.lower, str.upper):
    print(bytes(mapped(b, convert) for b in range(256)).hex())

"""Prints the cp1250 lower-case mapping of every byte as one hex line.

A byte keeps its value when it is undefined in cp1250 or when Python's str.lower gives no single
cp1250 character.
"""


def lowered(byte):
    try:
        character = bytes([byte]).decode("cp1250")
    except UnicodeDecodeError:
        return byte
    try:
        encoded = character.lower().encode("cp1250")
    except UnicodeEncodeError:
        return byte
    return encoded[0] if len(encoded) == 1 else byte


print(bytes(lowered(b) for b in range(256)).hex())

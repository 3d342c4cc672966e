#!/usr/bin/python3
"""Python's codecs as the reference for the layer's code page conversions.

Every command reads lines of hex bytes (possibly empty) on standard input and writes one line of
hex per input line:
  table CODEC           no input; 256 lines, the code point of each byte or "-" when the codec
                        leaves it undefined
  decode-replace        UTF-8 bytes -> UTF-16LE of decode('utf-8', 'replace')
  decode-strict         UTF-8 bytes -> "ok" or "error" for decode('utf-8')
  encode-replace CODEC  UTF-8 bytes -> bytes of decode('utf-8', 'replace').encode(CODEC, 'replace')
  fold CODEC            no input; 256 lines "lower upper" (hex bytes): the single-character
                        lower() and upper() of each byte's character when the codec holds them,
                        else the byte itself
"""
import sys


def lines():
    return [bytes.fromhex(line.strip()) for line in sys.stdin.read().splitlines()]


def table(codec):
    for byte in range(256):
        try:
            print('%04X' % ord(bytes([byte]).decode(codec)))
        except UnicodeDecodeError:
            print('-')


def fold(codec):
    def mapped(byte, character):
        if len(character) != 1:
            return byte
        try:
            return character.encode(codec)[0]
        except UnicodeEncodeError:
            return byte

    for byte in range(256):
        try:
            character = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            print('%02X %02X' % (byte, byte))
            continue
        print('%02X %02X' % (mapped(byte, character.lower()), mapped(byte, character.upper())))


def main():
    command = sys.argv[1]
    if command == 'table':
        table(sys.argv[2])
    elif command == 'fold':
        fold(sys.argv[2])
    elif command == 'decode-replace':
        for data in lines():
            print(data.decode('utf-8', 'replace').encode('utf-16-le').hex())
    elif command == 'decode-strict':
        for data in lines():
            try:
                data.decode('utf-8')
                print('ok')
            except UnicodeDecodeError:
                print('error')
    elif command == 'encode-replace':
        for data in lines():
            print(data.decode('utf-8', 'replace').encode(sys.argv[2], 'replace').hex())
    else:
        sys.exit('unknown command ' + command)


main()

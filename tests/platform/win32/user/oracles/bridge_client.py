#!/usr/bin/python3
"""Speaks the message bridge's record format, written from its description alone.

send SOCKET RECORD...  connects once per RECORD, sends it and waits until the listener closes the
                       connection, so that the listener is done with it on return. RECORD is
                       NAME:WPARAM:LPARAM (NAME in cp1252) or hex:BYTES for raw bytes.
decode HEX             prints the record in HEX as "name-hex wparam lparam", or "malformed".
"""
import socket
import struct
import sys


def encode(spec):
    if spec.startswith("hex:"):
        return bytes.fromhex(spec[4:])
    name, wparam, lparam = spec.rsplit(":", 2)
    raw = name.encode("cp1252")
    return struct.pack("<H", len(raw)) + raw + struct.pack("<qq", int(wparam), int(lparam))


def send(path, specs):
    for spec in specs:
        with socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET) as peer:
            peer.connect(path)
            try:
                peer.send(encode(spec))
                while peer.recv(512):
                    pass
            except (BrokenPipeError, ConnectionResetError):
                pass  # the listener hung up first: a refused peer
        print("closed")


def decode(data):
    if len(data) < 2:
        return "malformed"
    (size,) = struct.unpack_from("<H", data, 0)
    if size < 1 or size > 255 or len(data) != 2 + size + 16:
        return "malformed"
    wparam, lparam = struct.unpack_from("<qq", data, 2 + size)
    return "%s %d %d" % (data[2:2 + size].hex(), wparam, lparam)


if sys.argv[1] == "send":
    send(sys.argv[2], sys.argv[3:])
else:
    print(decode(bytes.fromhex(sys.argv[2])))

#!/usr/bin/python3
"""An independent reader and writer of ".vdt" record files, for checking what the store wrote.

File layout: 256-byte blocks. Block 0 is the header: uint32 1, uint32 next record id, zeros.
Every other block is <BBBBI (in use, position, count, object type, record id) and 248 payload
bytes. A partial last block counts as a block and reads as if padded with zeros.

Commands (FILE may be missing: it then reads as an empty file):
  dump FILE            "header ONE NEXT", "blocks COUNT", one "block I INUSE POS COUNT TYPE ID"
                       per data block, then one "record ID TYPE FIRST COUNT PAYLOADHEX" per record
  records FILE [TYPE]  "ID TYPE FIRST COUNT" per record (of one type when given), in block order
  firstfit FILE N      the block where an insert of N blocks lands
  check FILE           structure and test-record payloads; prints "next NEXT records COUNT" or
                       one line per problem and exits with 1
  write FILE           builds a file from lines on stdin:
                         header NEXT                  block 0 (the file starts empty)
                         record ID TYPE LENGTH        a test record at the next block
                         free N                       N zero blocks
                         block INUSE POS COUNT TYPE ID [PAYLOADHEX]   one raw block
                         truncate BYTES               cuts the file to BYTES bytes

Records are found as a scan walks the file: from block 1, a block in use at position 0 starts a
record of its count blocks (at least 1; their payloads joined) when the record is whole, that is
when each of those blocks is in the file, in use, at its position, with the first one's count, type
and id; the walk then moves on by that count. Any other block in use (what a write cut off by a kill
left) moves it on past the blocks that continue it (up to its count); a free block by 1.

A test record serialises as int32 LENGTH and LENGTH bytes, byte i being test_byte(id, i).
"""
import os
import struct
import sys

BLOCK = 256
PAYLOAD = 248


def test_byte(record_id, i):
    return (record_id * 31 + (record_id >> 8) * 3 + i * 7) & 0xFF


def test_record(record_id, length):
    return struct.pack("<i", length) + bytes(test_byte(record_id, i) for i in range(length))


def blocks_for(size):
    return max(1, (size + PAYLOAD - 1) // PAYLOAD)


def read(path):
    """(header (one, next id), blocks [(in use, position, count, type, id, payload)] from block 1)."""
    data = open(path, "rb").read() if os.path.exists(path) else b""
    count = (len(data) + BLOCK - 1) // BLOCK
    data = data.ljust(count * BLOCK, b"\0")
    header = struct.unpack_from("<II", data, 0) if count else (0, 0)
    blocks = [struct.unpack_from("<BBBBI", data, i * BLOCK) + (data[i * BLOCK + 8:(i + 1) * BLOCK],)
              for i in range(count)]
    return header, blocks


def run(blocks, first):
    """How many blocks from first on, up to its count, carry one record's consecutive positions."""
    _, pos, count, kind, record_id, _ = blocks[first]
    n = 1
    while (n < min(max(count, 1), len(blocks) - first) and blocks[first + n][0]
           and blocks[first + n][1:5] == (pos + n, count, kind, record_id)):
        n += 1
    return n


def whole(blocks, first):
    """Whether a whole record starts at block first."""
    in_use, pos, count = blocks[first][:3]
    return bool(in_use) and pos == 0 and run(blocks, first) == max(count, 1)


def records(blocks):
    """[(id, type, first block, count, joined payload)] in block order."""
    found, i = [], 1
    while i < len(blocks):
        _, _, count, kind, record_id, _ = blocks[i]
        if whole(blocks, i):
            payload = b"".join(b[5] for b in blocks[i:i + count])
            found.append((record_id, kind, i, count, payload))
            i += max(count, 1)
        elif blocks[i][0]:
            i += run(blocks, i)
        else:
            i += 1
    return found


def first_fit(blocks, n):
    """First run of n free blocks from block 1 that the search looks at, else the end of the file.

    The search stops before block limit - n, so a run reaching into the last n blocks is missed."""
    limit = max(len(blocks), 1)  # an insert writes the header of an empty file first
    ids = [b[4] if b[0] else 0 for b in blocks]
    start, run, i = 0, 0, 1
    while i + n < limit and run < n:
        if ids[i] == 0:
            start = i if run == 0 else start
            run += 1
        else:
            run = 0
        i += 1
    if run < n or any(b[0] for b in blocks[start:start + n]):
        return limit
    return start


def check(header, blocks):
    problems = []
    if not blocks:
        return ["no header"]
    if header[0] != 1:
        problems.append("header dword 0 is %d" % header[0])
    seen, owner = set(), {}
    for record_id, kind, first, count, payload in records(blocks):
        name = "record %d at %d" % (record_id, first)
        if (record_id, kind) in seen:
            problems.append(name + ": id found twice")
        seen.add((record_id, kind))
        if record_id == 0 or record_id >= header[1]:
            problems.append(name + ": id not below next id %d" % header[1])
        for k in range(count):
            if first + k >= len(blocks):
                problems.append(name + ": runs past the end of the file")
                break
            in_use, pos, cnt, typ, rid, _ = blocks[first + k]
            if (in_use, pos, cnt, typ, rid) != (1, k, count, kind, record_id):
                problems.append(name + ": block %d is %r" % (first + k, (in_use, pos, cnt, typ, rid)))
            if first + k in owner:
                problems.append(name + ": block %d shared with record %d" % (first + k, owner[first + k]))
            owner[first + k] = record_id
        length = struct.unpack_from("<i", payload)[0] if len(payload) >= 4 else -1
        expected = test_record(record_id, length) if 0 <= length <= 60000 else b""
        if count != blocks_for(len(expected)) or payload != expected.ljust(count * PAYLOAD, b"\0"):
            problems.append(name + ": payload is not the test record's")
    for i, b in enumerate(blocks[1:], 1):
        if not b[0] and (any(b[1:5]) or any(b[5])):
            problems.append("free block %d is not zero" % i)
    return problems


def write(path, lines):
    out = bytearray()
    for line in lines:
        word, *args = line.split()
        if word == "header":
            out += struct.pack("<II", 1, int(args[0])).ljust(BLOCK, b"\0")
        elif word == "record":
            record_id, kind, length = map(int, args)
            body = test_record(record_id, length)
            n = blocks_for(len(body))
            for k in range(n):
                out += struct.pack("<BBBBI", 1, k, n, kind, record_id) + body[k * PAYLOAD:(k + 1) * PAYLOAD].ljust(PAYLOAD, b"\0")
        elif word == "free":
            out += bytes(BLOCK * int(args[0]))
        elif word == "block":
            payload = bytes.fromhex(args[5]) if len(args) > 5 else b""
            out += struct.pack("<BBBBI", *map(int, args[:5])) + payload.ljust(PAYLOAD, b"\0")
        elif word == "truncate":
            del out[int(args[0]):]
        elif word:
            sys.exit("unknown line: " + line)
    open(path, "wb").write(out)


def main(argv):
    command, path = argv[1], argv[2]
    if command == "write":
        return write(path, sys.stdin.read().splitlines())
    header, blocks = read(path)
    if command == "dump":
        print("header %d %d" % header)
        print("blocks %d" % len(blocks))
        for i, b in enumerate(blocks[1:], 1):
            print("block %d %d %d %d %d %d" % ((i,) + b[:5]))
        for r in records(blocks):
            print("record %d %d %d %d %s" % (r[:4] + (r[4].hex(),)))
    elif command == "records":
        for r in records(blocks):
            if len(argv) < 4 or r[1] == int(argv[3]):
                print("%d %d %d %d" % r[:4])
    elif command == "firstfit":
        print(first_fit(blocks, int(argv[3])))
    elif command == "check":
        problems = check(header, blocks)
        print("\n".join(problems) if problems else "next %d records %d" % (header[1], len(records(blocks))))
        return 1 if problems else 0
    else:
        sys.exit("unknown command " + command)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""An independent writer and reader of the sibling programs' contact records, from their layouts.

Layouts: domivar2, domivar3 (address book), kunden3, kunden4 (also version 5), kunden6 (also
versions 7 to 9). Block files go through tests/framework/base/oracles/vdt_file.py's reader.

A record is a JSON object. Dates are integers yyyymmdd (0 = no date), "gruppen" lists the
indexes of the set flags, "texts" the texts by position (missing ones are empty), "zahlungen"
objects {"rid", "dt", "za", "bt", "tx"}. Flag bytes: "flag" (version 4), "a" and "b" (version 6);
a writer that is not given them sets every bit, as the sibling programs do. Numbers not given
are the record's initial values.

Commands:
  write FILE LAYOUT    records as a JSON list on stdin; writes header and records from block 1
  read FILE LAYOUT     one JSON object per record of the layout's object type, in file order
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "framework", "base", "oracles"))
import vdt_file  # noqa: E402

BUFFER = 60000
TYPES = {"domivar2": 11, "domivar3": 11, "kunden3": 3, "kunden4": 3, "kunden6": 3}
DOMIVAR_TEXTS = {"domivar2": 17, "domivar3": 18}


def pack_date(v):
    if not v:
        return 0
    return v % 100 | (v // 100 % 100) << 8 | (v // 10000) << 16


def unpack_date(w):
    d, m, y = w & 0xFF, w >> 8 & 0xFF, w >> 16
    if 1 <= d <= 32 and 1 <= m <= 12 and 1 <= y <= 2999:
        return y * 10000 + m * 100 + d
    return 0


def pack_flags(indexes, n):
    out = bytearray((n + 7) // 8)
    for i in indexes:
        if 0 <= i < n:
            out[i // 8] |= 1 << (i % 8)
    return bytes(out)


def text(s):
    return s.encode("cp1252") + b"\0"


class Writer:
    def __init__(self):
        self.out = bytearray()

    def i32(self, v):
        self.out += struct.pack("<i", v)

    def i16(self, v):
        self.out += struct.pack("<h", v)

    def byte(self, v):
        self.out += bytes([v])

    def date(self, v):
        self.out += struct.pack("<I", pack_date(v))

    def flags(self, indexes, n):
        self.out += pack_flags(indexes, n)

    def text(self, s):
        self.out += text(s)


class End(Exception):
    pass


class Reader:
    """Reads a record's payload as the sibling's buffer holds it: zeros up to 60000 bytes."""

    def __init__(self, payload):
        self.data = payload[:BUFFER].ljust(BUFFER, b"\0")
        self.pos = 0

    def take(self, n):
        if self.pos + n > BUFFER:
            raise End()
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i16(self):
        return struct.unpack("<h", self.take(2))[0]

    def byte(self):
        return self.take(1)[0]

    def date(self):
        return unpack_date(self.u32())

    def flags(self, n):
        raw = self.take((n + 7) // 8)
        return [i for i in range(n) if raw[i // 8] >> (i % 8) & 1]

    def text(self):
        end = self.data.find(b"\0", self.pos)
        if end < 0:
            raise End()
        s = self.data[self.pos:end].decode("cp1252")
        self.pos = end + 1
        return s

    def remaining(self):
        return BUFFER - self.pos


def texts_of(rec, n):
    t = list(rec.get("texts", []))
    return (t + [""] * n)[:n]


def write_payments(w, payments, packed):
    w.i32(len(payments))
    for p in payments:
        dt = p.get("dt", 0)
        if packed:
            d, m, y = dt % 100, dt // 100 % 100, dt // 10000
            w.out += struct.pack("<I", p.get("za", 0) & 0x7F | (d & 0x1F) << 7 | (m & 0xF) << 12 | (y & 0xFFFF) << 16)
            w.i32(p.get("rid", 0))
            w.i32(p.get("bt", 0))
            w.text(p.get("tx", ""))
        else:
            w.i32(p.get("rid", 0))
            w.date(dt)
            w.text(p.get("tx", ""))
            w.i32(p.get("za", 0))
            w.i32(p.get("bt", 0))


def read_payments(r, packed):
    count = max(r.i32(), 0)
    count = min(count, r.remaining() // (13 if packed else 17))
    out = []
    for _ in range(count):
        if packed:
            word = r.u32()
            d, m, y = word >> 7 & 0x1F, word >> 12 & 0xF, word >> 16
            dt = y * 10000 + m * 100 + d if 1 <= d <= 32 and 1 <= m <= 12 and 1 <= y <= 2999 else 0
            p = {"rid": r.i32(), "dt": dt, "za": word & 0x7F, "bt": r.i32(), "tx": r.text()}
        else:
            p = {"rid": r.i32(), "dt": r.date(), "tx": r.text(), "za": r.i32(), "bt": r.i32()}
        out.append(p)
    return out


def encode(layout, rec):
    w = Writer()
    if layout in DOMIVAR_TEXTS:
        n = DOMIVAR_TEXTS[layout]
        w.date(rec.get("created", 0))
        w.i32(rec.get("anrede", 0))
        w.date(rec.get("datum2", 0))
        w.flags(rec.get("gruppen", []), 100)
        w.i32(n)
        for s in texts_of(rec, n):
            w.text(s)
        w.i32(rec.get("wert", -1) + 1)
        if layout == "domivar3":
            for v in rec.get("werte", [0, 0, -1, 0]):
                w.i32(v)
        return bytes(w.out)
    t = texts_of(rec, 29)
    if layout in ("kunden3", "kunden4"):
        w.i32(rec.get("typ", 0))
    else:
        a, b = rec.get("a", 3), rec.get("b", 3)
        w.i16(rec.get("typ", 0))
        w.byte(a)
        w.byte(0)
    w.date(rec.get("created", 0))
    w.date(rec.get("gebdat", 0))
    w.i32(rec.get("anrede", 2 if layout != "kunden6" else 0))
    w.flags(rec.get("gruppen", []), 200)
    for s in t[:27]:
        w.text(s)
    w.i32(rec.get("land", 0))
    w.i32(rec.get("lland", 0))
    w.i32(rec.get("lanrede", 2 if layout != "kunden6" else 0))
    write_payments(w, rec.get("zahlungen", []), layout != "kunden6" or a & 1)
    if layout == "kunden3":
        return bytes(w.out)
    w.i32(rec.get("artpreis", 0))
    block = ["rabatt", "preisangabe", "papier", "frist", "mwsttyp"]
    if layout == "kunden4":
        flag = rec.get("flag", 1)
        w.byte(flag)
        if flag & 1:
            for k in block:
                w.i32(rec.get(k, 0))
            w.text(t[27])
            w.text(t[28])
        return bytes(w.out)
    w.byte(b)
    if b & 1:
        for k in block:
            w.i32(rec.get(k, 0))
        w.text(t[27])
        w.text(t[28])
        w.i32(rec.get("guthaben", 0))
    if b & 2:
        w.i32(rec.get("blackstatus", 0))
    if a & 1:
        w.i32(rec.get("euid", -1))
    if a & 2:
        w.date(rec.get("mandat", 0))
        w.byte(rec.get("nosepa", 0) & 1)
    return bytes(w.out)


def decode(layout, payload):
    r = Reader(payload)
    rec = {}
    try:
        if layout in DOMIVAR_TEXTS:
            keep = DOMIVAR_TEXTS[layout]
            rec.update(created=r.date(), anrede=r.i32(), datum2=r.date(), gruppen=r.flags(100))
            count = min(max(r.i32(), 0), r.remaining())
            texts = [r.text() for _ in range(count)]
            rec["texts"] = (texts + [""] * keep)[:keep]
            rec["wert"] = r.i32() - 1
            if layout == "domivar3":
                rec["werte"] = [0, 0, -1, 0]
                for i in range(4):
                    rec["werte"][i] = r.i32()
            return rec
        t = [""] * 29
        rec["texts"] = t
        if layout == "kunden6":
            rec["typ"] = r.i16()
            a = r.byte()
            r.byte()
        else:
            rec["typ"] = r.i32()
            a = 1
        rec.update(created=r.date(), gebdat=r.date(), anrede=r.i32(), gruppen=r.flags(200))
        for i in range(27):
            t[i] = r.text()
        rec.update(land=r.i32(), lland=r.i32(), lanrede=r.i32())
        rec["zahlungen"] = read_payments(r, a & 1)
        if layout == "kunden3":
            return rec
        rec["artpreis"] = r.i32()
        block = ["rabatt", "preisangabe", "papier", "frist", "mwsttyp"]
        b = r.byte()
        if b & 1:
            for k in block:
                rec[k] = r.i32()
            t[27], t[28] = r.text(), r.text()
            if layout == "kunden6":
                rec["guthaben"] = r.i32()
        if layout == "kunden6":
            if b & 2:
                rec["blackstatus"] = r.i32()
            if a & 1:
                rec["euid"] = r.i32()
            if a & 2:
                rec["mandat"] = r.date()
                rec["nosepa"] = r.byte() & 1
    except End:
        pass
    return rec


def main(argv):
    command, path, layout = argv[1], argv[2], argv[3]
    kind = TYPES[layout]
    if command == "write":
        out = bytearray(struct.pack("<II", 1, 1).ljust(vdt_file.BLOCK, b"\0"))
        last = 0
        for rec in json.load(sys.stdin):
            body = encode(layout, rec)
            n = vdt_file.blocks_for(len(body))
            for k in range(n):
                chunk = body[k * vdt_file.PAYLOAD:(k + 1) * vdt_file.PAYLOAD].ljust(vdt_file.PAYLOAD, b"\0")
                out += struct.pack("<BBBBI", 1, k, n, kind, rec["id"]) + chunk
            last = max(last, rec["id"])
        out[4:8] = struct.pack("<I", last + 1)
        open(path, "wb").write(out)
    elif command == "read":
        _, blocks = vdt_file.read(path)
        for record_id, record_kind, _, _, payload in vdt_file.records(blocks):
            if record_kind == kind:
                print(json.dumps(dict(id=record_id, **decode(layout, payload)), sort_keys=True, ensure_ascii=False))
    else:
        sys.exit("unknown command " + command)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

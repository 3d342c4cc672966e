#!/usr/bin/python3
"""An independent writer and reader of the invoicing 10/11 customer and the club member records,
from their layouts, beside sibling_records.py (whose encodings and block files it uses).

Layouts:
  kunden10  the version 6 layout with flag byte A bit 2 and the text "leitcode" at the end; a
            writer not given "a" sets bits 0 to 2
  gremvo    the member: typ, created, geb, anr, grp (100 flags), vbegin, vende, familie (u32),
            optionen (one byte, bits 0..2), naechster, erstbeitrag, beitrag, wdh, lsgr, mandat,
            stufe, oldstufe, mahn (4 dates), anfangsaldo, bid (int16), bitem (u16 length and the
            bytes, given as hex), 23 texts (iban and bic as stored, scrambled)

Commands:
  write FILE LAYOUT    records as a JSON list on stdin
  read FILE LAYOUT     one JSON object per record of the layout's object type, in file order
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "framework", "base", "oracles"))
import sibling_records as sr  # noqa: E402
import vdt_file  # noqa: E402

TYPES = {"kunden10": 3, "gremvo": 31}
GREMVO_TEXTS = 23
GREMVO_INTS_A = ["erstbeitrag", "beitrag", "wdh", "lsgr"]
GREMVO_INIT = {"lsgr": -1, "bid": 1, "optionen": 4}


def encode_kunden10(rec):
    rec = dict(rec)
    a = rec.setdefault("a", 7)
    out = sr.encode("kunden6", rec)
    if a & 4:
        out += sr.text(rec.get("leitcode", ""))
    return out


def decode_kunden10(payload):
    r = sr.Reader(payload)
    t = [""] * 29
    rec = {"texts": t, "leitcode": ""}
    try:
        rec["typ"] = r.i16()
        a = r.byte()
        r.byte()
        rec.update(created=r.date(), gebdat=r.date(), anrede=r.i32(), gruppen=r.flags(200))
        for i in range(27):
            t[i] = r.text()
        rec.update(land=r.i32(), lland=r.i32(), lanrede=r.i32())
        rec["zahlungen"] = sr.read_payments(r, a & 1)
        rec["artpreis"] = r.i32()
        b = r.byte()
        if b & 1:
            for k in ["rabatt", "preisangabe", "papier", "frist", "mwsttyp"]:
                rec[k] = r.i32()
            t[27], t[28] = r.text(), r.text()
            rec["guthaben"] = r.i32()
        if b & 2:
            rec["blackstatus"] = r.i32()
        if a & 1:
            rec["euid"] = r.i32()
        if a & 2:
            rec["mandat"] = r.date()
            rec["nosepa"] = r.byte() & 1
        if a & 4:
            rec["leitcode"] = r.text()
    except sr.End:
        pass
    return rec


def encode_gremvo(rec):
    w = sr.Writer()
    g = lambda k, d=0: rec.get(k, GREMVO_INIT.get(k, d))  # noqa: E731
    w.i32(g("typ"))
    w.date(g("created"))
    w.date(g("geb"))
    w.i32(g("anr"))
    w.flags(rec.get("grp", []), 100)
    w.date(g("vbegin"))
    w.date(g("vende"))
    w.out += struct.pack("<I", g("familie"))
    w.byte(g("optionen"))
    w.date(g("naechster"))
    for k in GREMVO_INTS_A:
        w.i32(g(k))
    w.date(g("mandat"))
    w.i32(g("stufe"))
    w.i32(g("oldstufe"))
    for d in rec.get("mahn", [0, 0, 0, 0]):
        w.date(d)
    w.i32(g("anfangsaldo"))
    w.i16(g("bid"))
    item = bytes.fromhex(rec.get("bitem", ""))
    w.out += struct.pack("<H", len(item)) + item
    for s in sr.texts_of(rec, GREMVO_TEXTS):
        w.text(s)
    return bytes(w.out)


def decode_gremvo(payload):
    r = sr.Reader(payload)
    rec = {}
    try:
        rec.update(typ=r.i32(), created=r.date(), geb=r.date(), anr=r.i32(), grp=r.flags(100),
                   vbegin=r.date(), vende=r.date(), familie=r.u32(), optionen=r.byte() & 7,
                   naechster=r.date())
        for k in GREMVO_INTS_A:
            rec[k] = r.i32()
        rec.update(mandat=r.date(), stufe=r.i32(), oldstufe=r.i32(), mahn=[r.date() for _ in range(4)],
                   anfangsaldo=r.i32(), bid=r.i16())
        n = struct.unpack("<H", r.take(2))[0]
        rec["bitem"] = r.take(n).hex()
        rec["texts"] = [r.text() for _ in range(GREMVO_TEXTS)]
    except sr.End:
        pass
    return rec


CODECS = {"kunden10": (encode_kunden10, decode_kunden10), "gremvo": (encode_gremvo, decode_gremvo)}


def main(argv):
    command, path, layout = argv[1], argv[2], argv[3]
    kind = TYPES[layout]
    encode, decode = CODECS[layout]
    if command == "write":
        out = bytearray(struct.pack("<II", 1, 1).ljust(vdt_file.BLOCK, b"\0"))
        last = 0
        for rec in json.load(sys.stdin):
            body = encode(rec)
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
                print(json.dumps(dict(id=record_id, **decode(payload)), sort_keys=True, ensure_ascii=False))
    else:
        sys.exit("unknown command " + command)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

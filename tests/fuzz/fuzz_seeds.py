#!/usr/bin/python3
"""Writes seed inputs for the fuzz targets whose readers have no fixture files of their own.

  fuzz_seeds.py OUT ROOT RC   one folder per target below OUT; ROOT is the checkout, RC the
                              resource compiler of the fuzz build

- var_base, var_stream: the record files that the store tests build through the outside model
  (every model_write call of tests/framework/base/var_base_test.cpp).
- resource_template: the dialog, menu and string resources of every resource script below
  tests/, as the resource compiler lays them out.
- registry, profile: a few files in the stores' formats, well formed and not.
- zip: archives written by Python's zipfile, stored and compressed, with the entry the target
  asks for and without it.
- contacts: the record files of every contact source as the outside models of the sibling
  records write them, each behind the byte that picks its source in the target.
- rtf: stylesheets and headers that the RTF fixtures lack: styles based on themselves, on each
  other and on ones that do not exist, a chain of thousands, and headers and footers of every
  kind, nested and cut off. Two bytes follow each file for the layout target's band.
- backup_file: backups written by the outside model of the format (tests/app/oracles/bk3_file.py):
  a whole one, one ending before its count, and the damaged and crafted kinds the restore tests
  refuse.
"""
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

out, root, rc = sys.argv[1:4]
sys.path.insert(0, os.path.join(root, "tests/framework/base/oracles"))
import vdt_file  # noqa: E402

RT_MENU, RT_DIALOG, RT_STRING = 4, 5, 6


def folder(name):
    path = os.path.join(out, name)
    os.makedirs(path, exist_ok=True)
    return path


def store_files():
    source = open(os.path.join(root, "tests/framework/base/var_base_test.cpp"), encoding="utf-8").read()
    seen = set()
    for match in re.finditer(r"model_write\(\w+, \{([^}]*)\}\)", source):
        lines = tuple(re.findall(r'"([^"]*)"', match.group(1)))
        if lines and lines not in seen:
            seen.add(lines)
            yield lines


def write_store_seeds():
    targets = [folder("var_base"), folder("var_stream")]
    for n, lines in enumerate(store_files()):
        for target in targets:
            vdt_file.write(os.path.join(target, "store_%02d.vdt" % n), list(lines))


def write_resource_seeds():
    target = folder("resource_template")
    scripts = []
    for top, _, files in os.walk(os.path.join(root, "tests")):
        scripts += [os.path.join(top, name) for name in files if name.endswith(".rc")]
    with tempfile.TemporaryDirectory() as work:
        for script in sorted(scripts):
            table = os.path.join(work, "resources.cpp")
            compiled = subprocess.run([rc, "-I", root, "--module", "seeds", "-o", table, script],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if compiled.returncode != 0:
                continue
            text = open(table, encoding="utf-8").read()
            data = {int(i): bytes(int(b) for b in re.findall(r"\d+", body))
                    for i, body in re.findall(r"k_data_(\d+)\[\] = \{([^}]*)\}", text)}
            for kind, ident, index in re.findall(r"\{(\d+), (\d+), k_data_(\d+), \d+\}", text):
                if int(kind) in (RT_MENU, RT_DIALOG, RT_STRING):
                    name = "%s_%s_%s.bin" % (os.path.basename(script)[:-3], kind, ident)
                    open(os.path.join(target, name), "wb").write(data[int(index)])


REGISTRY = [
    b"# written by the store\n[Software/Example/Program]\nFolder=sz:/home/a/Data\\x00\nCount=dword:0000002a\n",
    b"[]\nRoot=sz:top\n[Software]\n[Software/Deep/Deeper/Deepest]\nName\\x3dWith\\x2fSpecials=sz:\\x5c\\x0d\\x0a\n",
    b"stray line\n[Software/Example]\nGood=sz:yes\nBadEscape=sz:\\xZZ\nShortNumber=dword:12\nNoType=value\n"
    b"Good=sz:shadowed\n[Software//Broken]\nLost=sz:x\n[Software/Example\nAlso=sz:lost\n",
    b"[software/EXAMPLE]\r\nA=sz:one\r\n[Software/Example]\r\nA=sz:two\r\nB=dword:FFFFFFFF\r\n",
]

PROFILE = [
    b"[Sec]\r\nKey=  two words  \r\nQuoted=\"quoted\"\r\nEmpty=\r\n; comment\r\n[Other]\r\nkey=x\r\n",
    b"Before=any section\n[ Spaced ]\n  Key  =  value  \n[sec]\nKEY=upper\n[Sec]\nKey=second\n",
    b"[Unclosed\nKey=1\n[]\n=no key\nno equals\n[\xc4rger]\n\xe4=\xfc\n",
]


def write_text_seeds():
    for name, samples in (("registry", REGISTRY), ("profile", PROFILE)):
        target = folder(name)
        for n, sample in enumerate(samples):
            open(os.path.join(target, "%s_%d.txt" % (name, n)), "wb").write(sample)


def write_zip_seeds():
    target = folder("zip")
    text = "Sehr geehrte Damen und Herren,\r\nGr\u00fc\u00dfe\r\n".encode("cp1252") * 4
    methods = [("stored", zipfile.ZIP_STORED), ("deflated", zipfile.ZIP_DEFLATED),
               ("bzip2", zipfile.ZIP_BZIP2), ("lzma", zipfile.ZIP_LZMA)]
    for label, method in methods:
        data = io.BytesIO()
        with zipfile.ZipFile(data, "w", method) as archive:
            archive.writestr("brief.txt", text)
        open(os.path.join(target, label + ".zip"), "wb").write(data.getvalue())
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.comment = b"two entries"
        archive.writestr("folder/other.txt", b"other")
        archive.writestr("brief.txt", b"")
    open(os.path.join(target, "two_entries.zip"), "wb").write(data.getvalue())
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        archive.writestr("anders.txt", text)
    open(os.path.join(target, "other_name.zip"), "wb").write(data.getvalue())


# The contact target's sources in its order, by the outside model's layout of each.
CONTACT_LAYOUTS = ["domivar2", "kunden3", "kunden4", "domivar3", "gremvo", "kunden4", "kunden6", "kunden6",
                   "kunden6", "kunden6", "kunden10"]
CONTACT_TEXTS = ["N1", "Meier <b>Bau</b>", "Karl M\u00fcller", "Weg 1; Hof", "80331 M\u00fcnchen", "<br>", "&amp;",
                 "km@meier.de"]


def write_contact_seeds():
    target = folder("contacts")
    records = [{"id": n, "anrede": n % 6, "anr": n % 6, "gruppen": [0, n], "grp": [0, n], "land": 1,
                "texts": CONTACT_TEXTS[n % 3:] + CONTACT_TEXTS[:n % 3]} for n in (1, 2, 5)]
    oracles = os.path.join(root, "tests/app/oracles")
    with tempfile.TemporaryDirectory() as work:
        for index, layout in enumerate(CONTACT_LAYOUTS):
            script = "online_records.py" if layout in ("kunden10", "gremvo") else "sibling_records.py"
            path = os.path.join(work, "%s.vdt" % layout)
            subprocess.run([sys.executable, os.path.join(oracles, script), "write", path, layout],
                           input=json.dumps(records).encode(), check=True)
            open(os.path.join(target, "source_%02d_%s.bin" % (index, layout)), "wb").write(
                bytes([index]) + open(path, "rb").read())
            os.remove(path)


def rtf_seed(page_words, stylesheet, body):
    return (b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}" + stylesheet
            + page_words + body + b"}\n\x40\xc0")


def write_rtf_seeds():
    target = folder("rtf")
    loops = (b"{\\stylesheet{\\s0\\f0\\fs22 Normal;}{\\s5\\sbasedon0\\f1\\fs18\\b Small;}"
             b"{\\s6\\sbasedon6\\i Self;}{\\s7\\sbasedon8\\fs14 A;}{\\s8\\sbasedon7\\ul B;}"
             b"{\\s9\\sbasedon99\\fs30 Orphan;}{\\*\\cs10\\fs40 Character;}{\\s11{\\fs12 Nested;}}}")
    body = b"".join(b"\\pard\\plain\\s%d Absatz %d\\par " % (n, n) for n in (0, 5, 6, 7, 8, 9, 10, 11, 42))
    open(os.path.join(target, "styles.rtf"), "wb").write(rtf_seed(b"", loops, body))
    chain = b"".join(b"{\\s%d\\sbasedon%d\\fs%d S%d;}" % (n, n + 1, 10 + n % 40, n) for n in range(1, 3000))
    chain = b"{\\stylesheet{\\s0\\fs20 Normal;}" + chain + b"{\\s3000\\sbasedon1 Loop;}}"
    body = b"".join(b"\\pard\\plain\\s%d Zeile\\par " % n for n in (1, 1500, 2999, 3000))
    open(os.path.join(target, "style_chain.rtf"), "wb").write(rtf_seed(b"", chain, body))
    line = b"\\pard\\sl-300\\slmult0 Kopf\\par "
    bands = (b"\\headery400\\footery-5{\\header " + line * 3 + b"{\\header " + line + b"}}{\\headerl " + line
             + b"}{\\headerr\\trowd\\cellx2000\\pard\\intbl a\\cell\\row}{\\headerf}{\\footer " + line * 80
             + b"}{\\footerl}{\\footerr " + line + b"}{\\footerf " + line + b"}")
    body = b"\\pard Text\\par " * 20
    open(os.path.join(target, "bands.rtf"), "wb").write(rtf_seed(bands, b"", body))
    open(os.path.join(target, "band_cut_off.rtf"), "wb").write(
        b"{\\rtf1{\\header " + line + b"{\\footer\\par Text\n\x10\x20")


BACKUP_SEEDS = {
    "whole": {"entries": [{"name": "documents.vdt", "data": "x" * 512}, {"name": "data.ini", "data": "[GLOBAL]"},
                          {"name": "Brief.rtf", "data": "{\\rtf1}"}, {"name": "papier0.txt", "data": ""},
                          {"name": "ovlex.txt", "kind": 3, "data": "Wort"}, {"name": "logo.jpg", "kind": 1}]},
    "ends_before_count": {"entries": [{"name": "data.ini", "data": "a", "count": 7},
                                      {"name": "katalog.txt", "data": "b", "count": 7}]},
    "trailing_bytes": {"entries": [{"name": "a.rtf", "data": "a"}], "tail": "more"},
    "cut_body": {"entries": [{"name": "a.rtf", "data": "abcdef"}], "cut": 99},
    "cut_header": {"entries": [{"name": "a.rtf"}, {"name": "b.rtf"}], "cut": 150},
    "length_past_end": {"entries": [{"name": "a.rtf", "data": "abc", "length": 1000}]},
    "wrong_version": {"entries": [{"name": "a.rtf"}, {"name": "b.rtf", "version": 8}]},
    "wrong_kind": {"entries": [{"name": "a.rtf", "kind": 2}]},
    "counts_differ": {"entries": [{"name": "a.rtf", "count": 2}, {"name": "b.rtf", "count": 3}]},
    "no_nul": {"entries": [{"name_hex": "61" * 80}]},
    "folder_part": {"entries": [{"name": "../x.rtf"}]},
    "not_ours": {"entries": [{"name": "local.ini"}]},
}


def write_backup_seeds():
    target = folder("backup_file")
    script = os.path.join(root, "tests/app/oracles/bk3_file.py")
    for name, spec in BACKUP_SEEDS.items():
        subprocess.run([sys.executable, script, "build", os.path.join(target, name + ".bk3")],
                       input=json.dumps(spec).encode(), check=True)


write_store_seeds()
write_resource_seeds()
write_text_seeds()
write_zip_seeds()
write_contact_seeds()
write_rtf_seeds()
write_backup_seeds()

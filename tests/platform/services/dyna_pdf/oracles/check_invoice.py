"""Reads an e-invoice PDF with qpdf's JSON, pikepdf, Python's XML reader and exiftool, and prints
what it found as "key=value" lines for the test to compare.

usage: check_invoice.py <pdf> <icc profile>
"""
import base64
import json
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import pikepdf

pdf_path, icc_path = sys.argv[1], sys.argv[2]

dump = json.loads(subprocess.run(
    ["qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=none", pdf_path],
    check=True, capture_output=True).stdout)
objects = dump["qpdf"][1]


def resolve(value):
    if isinstance(value, str) and value.endswith(" R"):
        entry = objects["obj:" + value]
        return entry.get("value", entry.get("stream"))
    return value


def text(value):
    """A PDF string as qpdf's JSON gives it: "u:" for text, "b:" for hex bytes."""
    if isinstance(value, str) and value.startswith("u:"):
        return value[2:]
    if isinstance(value, str) and value.startswith("b:"):
        return bytes.fromhex(value[2:]).decode("latin-1")
    return value


def say(key, value):
    print(f"{key}={value}")


trailer = objects["trailer"]["value"]
root = resolve(trailer["/Root"])
info = resolve(trailer["/Info"])
ids = trailer.get("/ID", [])
say("trailer_id", len(ids) == 2 and all(text(part) for part in ids))
say("encrypted", "/Encrypt" in trailer)

names = resolve(resolve(root["/Names"])["/EmbeddedFiles"])["/Names"]
say("embedded_names", ",".join(text(name) for name in names[0::2]))
filespec_ref = names[1]
filespec = resolve(filespec_ref)
say("af_is_the_filespec", [filespec_ref] == resolve(root["/AF"]))
for key in ("/Type", "/F", "/UF", "/Desc", "/AFRelationship"):
    say("filespec" + key, text(filespec.get(key, "missing")))
embedded = resolve(resolve(filespec["/EF"])["/F"])
say("ef_same_for_uf", resolve(filespec["/EF"])["/UF"] == resolve(filespec["/EF"])["/F"])
say("ef/Subtype", embedded["dict"]["/Subtype"])
params = resolve(embedded["dict"]["/Params"])
say("ef/Params", ",".join(sorted(params)))
say("ef/Params/Size", params["/Size"])

metadata = resolve(root["/Metadata"])
say("metadata/Subtype", metadata["dict"]["/Subtype"])
say("metadata_filtered", "/Filter" in metadata["dict"])

intents = resolve(root["/OutputIntents"])
intent = resolve(intents[0])
say("intents", len(intents))
say("intent/S", intent["/S"])
profile = resolve(intent["/DestOutputProfile"])
with open(icc_path, "rb") as icc:
    say("profile_equals_icc", base64.b64decode(profile["data"]) == icc.read() and "/Filter" not in profile["dict"])

flags = set()
javascript = False
for key, entry in objects.items():
    value = entry.get("value", entry.get("stream", {}).get("dict"))
    if isinstance(value, dict):
        if value.get("/Type") == "/Annot" or value.get("/Subtype") == "/Link":
            flags.add(str(value.get("/F")))
        javascript = javascript or "/JS" in value or value.get("/S") == "/JavaScript"
say("annotation_flags", ",".join(sorted(flags)))
say("javascript", javascript)


def pdf_date_as_xmp(value):
    # D:YYYYMMDDHHmmSS+HH'mm' as YYYY-MM-DDTHH:mm:SS+HH:mm
    d = text(value)[2:]
    return f"{d[0:4]}-{d[4:6]}-{d[6:8]}T{d[8:10]}:{d[10:12]}:{d[12:14]}{d[14:17]}:{d[18:20]}"


say("info/Producer", text(info["/Producer"]))
say("info/CreationDate", pdf_date_as_xmp(info["/CreationDate"]))
say("info/ModDate", pdf_date_as_xmp(info["/ModDate"]))

packet = base64.b64decode(metadata["data"])
tree = ElementTree.fromstring(packet[packet.index(b"<x:xmpmeta"):packet.index(b"</x:xmpmeta>") + len(b"</x:xmpmeta>")])
values = {}
for element in tree.iter():
    if element.text and element.text.strip() and len(element) == 0:
        values.setdefault(element.tag, element.text.strip())
PDFAID = "{http://www.aiim.org/pdfa/ns/id/}"
XMP = "{http://ns.adobe.com/xap/1.0/}"
PDF = "{http://ns.adobe.com/pdf/1.3/}"
SCHEMA = "{http://www.aiim.org/pdfa/ns/schema#}"
say("xmp/part", values.get(PDFAID + "part"))
say("xmp/conformance", values.get(PDFAID + "conformance"))
say("xmp/CreateDate", values.get(XMP + "CreateDate"))
say("xmp/ModifyDate", values.get(XMP + "ModifyDate"))
say("xmp/Producer", values.get(PDF + "Producer"))
namespace = values.get(SCHEMA + "namespaceURI")
say("xmp/schema_namespace", namespace)
for prop in ("DocumentType", "DocumentFileName", "Version", "ConformanceLevel"):
    say("xmp/" + prop, values.get("{" + namespace + "}" + prop))
described = [element.text for element in tree.iter("{http://www.aiim.org/pdfa/ns/property#}name")]
say("xmp/described_properties", ",".join(sorted(described)))

with pikepdf.open(pdf_path) as pdf:
    say("pikepdf/pdfa_status", pdf.open_metadata().pdfa_status)
    pages = [page.obj.objgen for page in pdf.pages]
    links = []
    for number, page in enumerate(pdf.pages, 1):
        for annotation in page.obj.get("/Annots", []):
            if "/Dest" in annotation:
                links.append(f"{number}->{pages.index(annotation.Dest[0].objgen) + 1}")
    say("page_links", ",".join(links))
    with pdf.open_outline() as outline:
        say("outline", ",".join(f"{item.title}->{pages.index(item.destination[0].objgen) + 1}"
                                for item in outline.root))

exif = json.loads(subprocess.run(["exiftool", "-j", "-XMP:all", pdf_path], check=True, capture_output=True).stdout)[0]
for key in ("Part", "Conformance", "DocumentFileName", "ConformanceLevel", "CreateDate", "ModifyDate"):
    say("exiftool/" + key, exif.get(key))

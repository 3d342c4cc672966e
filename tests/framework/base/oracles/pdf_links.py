"""Reads a PDF file's links and outline as qpdf's JSON report gives them (qpdf --json=2, read by
Python's json) and prints one line each, in page order, then the outline in order:
  link <page> uri <address>
  link <page> goto <target page>
  outline <title> <target page, or - when it goes to no page>
Pages count from 1."""
import json
import subprocess
import sys

report = json.loads(subprocess.run(["qpdf", "--json=2", sys.argv[1]], check=True, capture_output=True).stdout)
objects = report["qpdf"][1]
pages = [page["object"] for page in report["pages"]]


def value(reference):
    """An object's value, following an indirect reference."""
    if isinstance(reference, str) and reference.endswith(" R"):
        return objects["obj:" + reference]["value"]
    return reference


def text(string):
    return string[2:] if string.startswith(("u:", "b:")) else string


for number, page in enumerate(pages, 1):
    for annotation in value(value(page).get("/Annots", [])):
        annotation = value(annotation)
        if annotation.get("/Subtype") != "/Link":
            continue
        if "/A" in annotation:
            print("link %d uri %s" % (number, text(value(value(annotation["/A"])["/URI"]))))
        else:
            print("link %d goto %d" % (number, pages.index(value(annotation["/Dest"])[0]) + 1))

for item in report["outlines"]:
    target = item.get("destpageposfrom1")
    print("outline %s %s" % (item["title"], target if target else "-"))

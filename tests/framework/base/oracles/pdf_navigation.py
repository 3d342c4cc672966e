"""Prints the navigation of a PDF file as qpdf reads it: one line per outline item
("outline <title> <page from 1, or - without a destination>"), then one per link annotation in
page order ("link <page> <target page>" or "uri <page> <address>")."""

import json
import subprocess
import sys


def main(path):
    document = json.loads(subprocess.run(["qpdf", "--json", path], check=True, capture_output=True).stdout)
    objects = {key[len("obj:"):]: value.get("value") for key, value in document["qpdf"][1].items()}
    page_of = {page["object"]: page["pageposfrom1"] for page in document["pages"]}
    for item in document["outlines"]:
        page = item["destpageposfrom1"]
        print("outline", item["title"], "-" if page is None else page)
    for page in document["pages"]:
        annotations = objects[page["object"]].get("/Annots", [])
        if isinstance(annotations, str):
            annotations = objects[annotations]
        for reference in annotations:
            annotation = objects[reference] if isinstance(reference, str) else reference
            if annotation.get("/Subtype") != "/Link":
                continue
            if "/Dest" in annotation:
                print("link", page["pageposfrom1"], page_of.get(annotation["/Dest"][0], "?"))
            else:
                print("uri", page["pageposfrom1"], annotation["/A"]["/URI"][len("u:"):])


if __name__ == "__main__":
    main(sys.argv[1])

"""Writes the PDF files the e-invoice tests import, with pikepdf: a page that may be archived and
pages that may not (encrypted, with JavaScript, with a font that is not embedded).

usage: make_imports.py <folder>
"""
import sys

import pikepdf


def page_file(content, resources=None):
    pdf = pikepdf.new()
    page = pikepdf.Dictionary(
        Type=pikepdf.Name.Page,
        MediaBox=[0, 0, 595, 842],
        Contents=pikepdf.Stream(pdf, content),
        Resources=resources or pikepdf.Dictionary(),
    )
    pdf.pages.append(pikepdf.Page(page))
    return pdf


folder = sys.argv[1]
blue_square = b"0 0 1 rg 100 500 200 200 re f"
page_file(blue_square).save(f"{folder}/page.pdf")
page_file(blue_square).save(f"{folder}/encrypted.pdf", encryption=pikepdf.Encryption(owner="owner", user=""))

scripted = page_file(blue_square)
scripted.Root.OpenAction = pikepdf.Dictionary(S=pikepdf.Name.JavaScript, JS=pikepdf.String("app.alert(1)"))
scripted.save(f"{folder}/javascript.pdf")

helvetica = pikepdf.Dictionary(Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type1, BaseFont=pikepdf.Name.Helvetica)
page_file(b"BT /F1 12 Tf 100 700 Td (Hello) Tj ET",
          pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=helvetica))).save(f"{folder}/unembedded_font.pdf")

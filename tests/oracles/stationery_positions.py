#!/usr/bin/env python3
"""Checks where a letter's PDF shows the texts of its stationery file.

    stationery_positions.py [--standard] STATIONERY PDF [LETTER_WORD]

STATIONERY is read with papier_file.py (beside this script); PDF is read with poppler's
`pdftotext -bbox`, whose word boxes are in points from the top left corner of the page.
LETTER_WORD is a word that opens the letter's text on every page; without it the PDF shows the
stationery alone and no letter is looked for.

The stationery places its texts in millimetres (classic items: x and y) or in tenths of a
millimetre (new-form items: the draw rectangle), from the top left corner of the A4 sheet:
  - a left-aligned text starts at x (new form: draw left),
  - a centred text has its middle at x (new form: the middle of draw left and right),
  - a right-aligned text ends at x (new form: draw right),
  - the top of the text's first line lies at y (new form: draw top), within one line height
    below it (the leading above the letters);
  - page rule: 0 every page, 1 the first page only, 2 the second page and every later one,
    any other n page n alone.
The letter's text starts at or below the top margin: rand top on page 1, rand2 top on the
following pages.

Each text item is found by the first and last word of its first line (the test keeps them
unique on a page).

--standard: the stationery is a generated standard letterhead. Its data item (kind 3) holds the
thirteen fields joined by "#": company, owner, street, postcode and town, telephone, fax, VAT id,
e-mail, internet, bank, bank code, account, logo. From them the script builds the letterhead's
texts itself, with the German labels, and finds each line by its run of words:
  - the sender line "company, street, town" (the owner without a company) starts at the first
    page's left margin, its top at 52 mm;
  - the bank line "bank   BLZ: code   Konto: account", when a bank or code is given, has its
    middle at 105 mm, its top at 282 mm;
  - the block (company, owner, street, town, telephone, fax, an empty line, VAT id, internet,
    e-mail) starts each line at 200 - w / 10 mm, w being the widest line's width in tenths of a
    millimetre at 12 pt by the Helvetica-Bold metrics of NimbusSans-Bold.afm (read with
    afm_widths.py; codes 32 to 122 from the file, every other code 500 thousandths of an em;
    w = int(widest / 1000 x 12 x 3.5278), whole millimetres by integer division); its first line
    starts at 10 mm from the top, each further line below the one before, and no word of it
    reaches past 200 mm.
These texts are not looked up as items. Every departure larger than the tolerance is printed on standard error and
the exit code is 1; on success the checked items are printed as JSON.
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import papier_file  # noqa: E402

PT_PER_MM = 72.0 / 25.4
TOLERANCE_PT = 1.0
# The line height of a text relative to its size: the face's ascent and descent with the leading
# a single-spaced line gets.
LINE_HEIGHT_PER_SIZE = 1.2

HERE = os.path.dirname(os.path.abspath(__file__))
AFM_WIDTHS = os.path.join(HERE, "..", "framework", "base", "oracles", "afm_widths.py")
HELVETICA_BOLD_AFM = "/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.afm"
# The measuring rule of page documents: the table covers codes 32 to 122, every other code is 500
# thousandths of an em; an em of one point is 3.5278 tenths of a millimetre.
TABLE_CODES = range(32, 123)
OTHER_WIDTH = 500
TENTHS_MM_PER_POINT = 3.5278
BLOCK_SIZE = 12
BLOCK_RIGHT_MM = 200
BLOCK_TOP_MM = 10
SENDER_TOP_MM = 52
SENDER_SIZE = 8
BANK_MIDDLE_MM = 105
BANK_TOP_MM = 282
BANK_SIZE = 10

WORD = re.compile(r'<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>')


def pdf_pages(path):
    """A list of pages, each a list of (text, xMin, yMin, xMax, yMax)."""
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], check=True, capture_output=True,
                          text=True).stdout
    pages = []
    for line in html.splitlines():
        if "<page " in line:
            pages.append([])
        match = WORD.search(line)
        if match:
            x_min, y_min, x_max, y_max = (float(match.group(i)) for i in range(1, 5))
            pages[-1].append((match.group(5), x_min, y_min, x_max, y_max))
    return pages


def helvetica_bold_widths():
    output = subprocess.run([sys.executable, AFM_WIDTHS, HELVETICA_BOLD_AFM], check=True, capture_output=True,
                            text=True).stdout
    widths = {}
    for line in output.splitlines():
        code, width = line.split()
        widths[int(code)] = int(width)
    return widths


def block_width(text, widths):
    """The widest line's width in tenths of a millimetre at the block's size."""
    widest = 0
    for line in text.replace("\r", "").split("\n"):
        em = sum(widths[c] if c in TABLE_CODES else OTHER_WIDTH for c in line.encode("cp1252"))
        widest = max(widest, em)
    return int(widest / 1000.0 * BLOCK_SIZE * TENTHS_MM_PER_POINT)


def standard_texts(fields):
    """(sender, bank or None, block) rebuilt from the data item's fields."""
    data = [item["text"] for item in fields["items"] if item["kind"] == 3]
    if not data:
        return None
    parts = (data[0].split("#") + [""] * 13)[:13]
    (company, owner, street, town, telephone, fax, vat_id, email, internet, bank, bank_code,
     account, _logo) = parts
    sender = "%s, %s, %s" % (company or owner, street, town)
    bank_line = None
    if bank or bank_code:
        bank_line = "%s   BLZ: %s   Konto: %s" % (bank, bank_code, account)
    block = company + "\n"
    if owner:
        block += owner + "\n"
    block += street + "\n" + town + "\n"
    if telephone:
        block += "Telefon: %s\n" % telephone
    if fax:
        block += "Fax: %s\n" % fax
    block += "\n"
    if vat_id:
        block += "USt.-ID: %s\n" % vat_id
    block += internet
    if email:
        block += "\nE-Mail: %s" % email
    return sender, bank_line, block


def runs(page, words):
    """Every run of consecutive PDF words that reads as the given words."""
    found = []
    for start in range(len(page) - len(words) + 1):
        if all(page[start + i][0] == word for i, word in enumerate(words)):
            found.append(page[start:start + len(words)])
    return found


def check_standard(fields, pages, faults, near):
    texts = standard_texts(fields)
    if texts is None:
        faults.append("the stationery has no data item")
        return set()
    sender, bank_line, block = texts
    block_x = (BLOCK_RIGHT_MM - block_width(block, helvetica_bold_widths()) // 10) * PT_PER_MM

    def top_within(what, y_min, top_mm, size):
        top = top_mm * PT_PER_MM
        if not top - TOLERANCE_PT <= y_min <= top + size * LINE_HEIGHT_PER_SIZE + TOLERANCE_PT:
            faults.append("%s top: %.2f pt, expected %.2f pt and one line below" % (what, y_min, top))

    def one_run(what, page, text, x_of_run, x):
        """The run of the text whose x is nearest to x; a fault when there is none."""
        found = runs(page, text.split())
        if not found:
            faults.append("%s not found" % what)
            return None
        best = min(found, key=lambda run: abs(x_of_run(run) - x))
        near(what, x_of_run(best), x)
        return best

    for number, page in enumerate(pages, 1):
        what = "sender line %r on page %d" % (sender, number)
        run = one_run(what, page, sender, lambda r: r[0][1], fields["rand"][0] * PT_PER_MM)
        if run:
            top_within(what, run[0][2], SENDER_TOP_MM, SENDER_SIZE)
        if bank_line is not None:
            what = "bank line %r on page %d" % (bank_line, number)
            run = one_run(what, page, bank_line, lambda r: (r[0][1] + r[-1][3]) / 2.0, BANK_MIDDLE_MM * PT_PER_MM)
            if run:
                top_within(what, run[0][2], BANK_TOP_MM, BANK_SIZE)
        previous_top = None
        for line in block.split("\n"):
            if not line.split():
                continue
            what = "block line %r on page %d" % (line, number)
            run = one_run(what, page, line, lambda r: r[0][1], block_x)
            if not run:
                continue
            if previous_top is None:
                top_within(what, run[0][2], BLOCK_TOP_MM, BLOCK_SIZE)
            elif run[0][2] <= previous_top:
                faults.append("%s: not below the line before" % what)
            previous_top = run[0][2]
            for word in run:
                if word[3] > BLOCK_RIGHT_MM * PT_PER_MM + TOLERANCE_PT:
                    faults.append("%s: %r ends at %.2f pt, past %d mm" % (what, word[0], word[3], BLOCK_RIGHT_MM))
    return {text for text in texts if text is not None}


def on_page(rule, number):
    return rule == 0 or rule == number or (rule == 2 and number >= 2)


def text_items(fields):
    """(text, align, x, y, size, page rule) in points for every text item of either form."""
    items = []
    for item in fields["items"]:
        if item["kind"] == 2:
            items.append((item["text"], item["align"], item["x"] * PT_PER_MM, item["y"] * PT_PER_MM,
                          item["size"], item["page"]))
    for item in fields["items2"]:
        if item["typ"] == 2:
            left, top, right, _ = item["draw"]
            x = {0: left, 1: (left + right) / 2.0, 2: right}.get(item["align"], left)
            items.append((item["name"], item["align"], x * PT_PER_MM / 10.0, top * PT_PER_MM / 10.0,
                          item["size"], item["page"]))
    return items


def main():
    args = sys.argv[1:]
    standard = args[:1] == ["--standard"]
    if standard:
        args = args[1:]
    if len(args) not in (2, 3):
        sys.stderr.write("usage: stationery_positions.py [--standard] STATIONERY PDF [LETTER_WORD]\n")
        return 2
    fields = papier_file.read(args[0])
    pages = pdf_pages(args[1])
    letter_word = args[2] if len(args) == 3 else None
    faults = []
    checked = []

    def near(what, found, expected):
        if abs(found - expected) > TOLERANCE_PT:
            faults.append("%s: %.2f pt, expected %.2f pt" % (what, found, expected))

    generated = check_standard(fields, pages, faults, near) if standard else set()
    checked.extend({"text": text, "standard": True} for text in sorted(generated))
    for text, align, x, y, size, rule in text_items(fields):
        if text.replace("\r\n", "\n") in generated:
            continue
        words = text.split("\r\n")[0].split()
        if not words:
            continue
        shown_on = []
        for number, page in enumerate(pages, 1):
            first = [w for w in page if w[0] == words[0]]
            last = [w for w in page if w[0] == words[-1]]
            if not first or not last:
                continue
            shown_on.append(number)
            what = "%r on page %d" % (text, number)
            if len(first) > 1 or len(last) > 1:
                faults.append("%s: its words are not unique on the page" % what)
                continue
            x_min, y_min, x_max = first[0][1], first[0][2], last[0][3]
            if align == 1:
                near(what + " middle", (x_min + x_max) / 2.0, x)
            elif align == 2:
                near(what + " right edge", x_max, x)
            else:
                near(what + " left edge", x_min, x)
            line_height = size * LINE_HEIGHT_PER_SIZE
            if not y - TOLERANCE_PT <= y_min <= y + line_height + TOLERANCE_PT:
                faults.append("%s top: %.2f pt, expected %.2f to %.2f pt"
                              % (what, y_min, y, y + line_height))
        expected_pages = [n for n in range(1, len(pages) + 1) if on_page(rule, n)]
        if shown_on != expected_pages:
            faults.append("%r on pages %s, expected %s" % (text, shown_on, expected_pages))
        checked.append({"text": text, "pages": shown_on})

    for number, page in enumerate(pages if letter_word else [], 1):
        margin = fields["rand"][1] if number == 1 else fields["rand2"][1]
        tops = [w[2] for w in page if w[0] == letter_word]
        if not tops:
            faults.append("page %d does not show %r" % (number, letter_word))
        elif min(tops) < margin * PT_PER_MM - TOLERANCE_PT:
            faults.append("page %d: the letter starts at %.2f pt, above its margin %.2f pt"
                          % (number, min(tops), margin * PT_PER_MM))

    if faults:
        sys.stderr.write("\n".join(faults) + "\n")
        return 1
    print(json.dumps({"pages": len(pages), "items": checked}, ensure_ascii=True))
    return 0


if __name__ == "__main__":
    sys.exit(main())

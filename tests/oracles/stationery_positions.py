#!/usr/bin/env python3
"""Checks where a letter's PDF shows the texts of its stationery file.

    stationery_positions.py STATIONERY PDF LETTER_WORD

STATIONERY is read with papier_file.py (beside this script); PDF is read with poppler's
`pdftotext -bbox`, whose word boxes are in points from the top left corner of the page.
LETTER_WORD is a word that opens the letter's text on every page.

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
unique on a page). Every departure larger than the tolerance is printed on standard error and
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
    if len(sys.argv) != 4:
        sys.stderr.write("usage: stationery_positions.py STATIONERY PDF LETTER_WORD\n")
        return 2
    fields = papier_file.read(sys.argv[1])
    pages = pdf_pages(sys.argv[2])
    letter_word = sys.argv[3]
    faults = []
    checked = []

    def near(what, found, expected):
        if abs(found - expected) > TOLERANCE_PT:
            faults.append("%s: %.2f pt, expected %.2f pt" % (what, found, expected))

    for text, align, x, y, size, rule in text_items(fields):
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

    for number, page in enumerate(pages, 1):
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

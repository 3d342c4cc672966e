#!/usr/bin/python3
"""Checks the icon strips in the given folder and prints one line per problem.

Light strips are opaque RGB with the empty parts in the key colour; dark strips are grey (white
symbols on black). Both hold the same cells: a cell is drawn in one exactly when it is drawn in
the other. Only the last cell of the set is empty.

The other images are checked by their table: size and colour type from the header; every cell of
a strip drawn; strips on the key colour with a key-coloured top-left corner in each cell, templates
grey with black ones (the pixel the loaders read to tell them apart); the cursor with its hotspot on the drawing.

Cells of the small strip that lists show for a meaning of their own, not the named set's, are
checked for what makes them read as it.
"""

import os
import struct
import sys
import zlib

KEY = (128, 0, 128)
STRIPS = [("icons_light_1.png", "icons_dark_1.png", 64),
          ("icons_light_2.png", "icons_dark_2.png", 64),
          ("icons_light_3.png", "icons_dark_3.png", 8)]

RGB, RGBA = 2, 6
ON_KEY, TEMPLATE, OPAQUE, CURSOR = "on key", "template", "opaque", "cursor"
# On the key colour, drawn in tints of one ink on white: the flat look of the Metro strips.
METRO = "metro"
# file, width, height, colour type, form, cell width, cell height
IMAGES = [
    ("icon_strip_16.png", 1024, 16, RGB, ON_KEY, 16, 16),
    ("option_icons.png", 1568, 32, RGB, ON_KEY, 32, 32),
    ("metro_icons_32.png", 2048, 32, RGB, METRO, 32, 32),
    ("metro_option_icons.png", 1568, 32, RGB, METRO, 32, 32),
    ("program_icon_scrivlo.png", 32, 32, RGB, ON_KEY, 32, 32),
    ("copy_address.png", 24, 24, RGB, ON_KEY, 24, 24),
    ("group_symbols_address_book.png", 512, 16, RGB, ON_KEY, 16, 16),
    ("group_symbols.png", 512, 16, RGB, ON_KEY, 16, 16),
    ("command_images_16.png", 1344, 16, RGB, ON_KEY, 16, 16),
    ("command_images_18.png", 1512, 18, RGB, ON_KEY, 18, 18),
    ("command_images_24.png", 2016, 24, RGB, ON_KEY, 24, 24),
    ("menu_check_marks.png", 32, 16, RGB, ON_KEY, 16, 16),
    ("help_pane_buttons.png", 32, 16, RGB, ON_KEY, 16, 16),
    ("check_boxes.png", 144, 16, RGB, ON_KEY, 16, 16),
    ("rating_stars.png", 64, 32, RGB, ON_KEY, 32, 32),
    ("prev_next_arrows.png", 64, 32, RGB, TEMPLATE, 32, 32),
    ("markup_tag_icons.png", 96, 32, RGB, TEMPLATE, 32, 32),
    ("button_arrows.png", 32, 8, RGB, TEMPLATE, 16, 8),
    ("bar_arrows.png", 30, 10, RGB, ON_KEY, 10, 10),
    ("editor_bar.png", 176, 22, RGB, ON_KEY, 22, 22),
    ("editor_bar_disabled.png", 176, 22, RGB, ON_KEY, 22, 22),
    ("left_bar_logo.png", 120, 25, RGB, OPAQUE, 120, 25),
    ("hand.png", 32, 32, RGBA, CURSOR, 32, 32),
]
# Cells that a control never shows and that therefore stay empty.
SPARE_CELLS = {("check_boxes.png", 2)}


def neutral(pixel):
    return max(pixel) - min(pixel) <= 8


def framed_landscape(cell):
    """A light frame round the drawing, and sky above land inside it."""
    drawn = [(x, y) for y, row in enumerate(cell) for x, pixel in enumerate(row) if pixel != KEY]
    if not drawn:
        return False
    left, right = min(x for x, _ in drawn), max(x for x, _ in drawn)
    top, bottom = min(y for _, y in drawn), max(y for _, y in drawn)
    frame = [cell[y][x] for y in range(top, bottom + 1) for x in range(left, right + 1)
             if x in (left, right) or y in (top, bottom)]
    if not all(pixel != KEY and neutral(pixel) for pixel in frame):
        return False

    def sky(p):
        return p[2] > p[0] + 40 and p[2] > p[1]

    def land(p):
        return p[1] > p[0] + 40 and p[1] > p[2]

    columns = [[cell[y][x] for y in range(top, bottom + 1)] for x in range(left, right + 1)]
    return any(any(sky(p) for p in column[:i]) and land(column[i]) for column in columns
               for i in range(len(column)))


def text_lines(cell):
    """Grey ink in at least three lines, each of rows apart from the next."""
    inked = [any(pixel != KEY for pixel in row) for row in cell]
    if not all(neutral(pixel) for row in cell for pixel in row if pixel != KEY):
        return False
    return sum(1 for y, ink in enumerate(inked) if ink and (y == 0 or not inked[y - 1])) >= 3


# The small strip's cells of their own: cell, what it shows, the check.
SMALL_STRIP = "icon_strip_16.png"
SMALL_STRIP_CELLS = [
    (26, "a picture", framed_landscape),
    (43, "a text", text_lines),
]


def chunks(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def header(path):
    """Width, height, bit depth, colour type and interlace method."""
    for kind, body in chunks(path):
        if kind == b"IHDR":
            width, height, depth, color_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            return width, height, depth, color_type, interlace
    raise ValueError("no header")


def texts(path):
    return dict(body.split(b"\0", 1) for kind, body in chunks(path) if kind == b"tEXt")


def read_png(path):
    width, height, depth, color_type, interlace = header(path)
    if depth != 8 or color_type not in (RGB, RGBA) or interlace != 0:
        raise ValueError("not 8-bit RGB or RGBA without interlace")
    raw = zlib.decompress(b"".join(body for kind, body in chunks(path) if kind == b"IDAT"))
    bpp = 3 if color_type == RGB else 4
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * bpp:x * bpp + bpp]) for x in range(width)])
        previous = line
    return width, height, rows


def single_ink_problems(name, rows):
    """Every drawn pixel a tint of the darkest one: its distance from white the same share of the
    ink's distance in each channel, give or take the rounding."""
    drawn = [pixel for row in rows for pixel in row if pixel != KEY]
    ink = min(drawn, key=sum)
    depth = [255 - c for c in ink]
    if min(depth) < 64:
        return ["%s has no dark ink: %s" % (name, ink)]
    for pixel in drawn:
        shares = [(255 - c) / d for c, d in zip(pixel, depth)]
        if max(shares) - min(shares) > 0.03:
            return ["%s has the pixel %s, which is no tint of its ink %s" % (name, pixel, ink)]
    return []


def image_problems(folder, name, width, height, color_type, form, cell_width, cell_height):
    path = os.path.join(folder, name)
    actual = header(path)
    if actual[:2] != (width, height) or actual[3] != color_type:
        return ["%s is %d x %d of colour type %d" % (name, actual[0], actual[1], actual[3])]
    _, _, rows = read_png(path)
    if form == CURSOR:
        spot = texts(path).get(b"hotspot", b"").decode()
        x, y = (int(v) for v in spot.split(",")) if spot.count(",") == 1 else (-1, -1)
        if not (0 <= x < width and 0 <= y < height) or rows[y][x][3] == 0:
            return ["%s has its hotspot \"%s\" off the drawing" % (name, spot)]
        return []
    if form == OPAQUE:
        return []
    problems = []
    empty = KEY if form in (ON_KEY, METRO) else (0, 0, 0)
    if form == METRO:
        problems += single_ink_problems(name, rows)
    if form == TEMPLATE and any(r != g or g != b for row in rows for r, g, b in row):
        problems.append(name + " is not grey")
    for cell in range(width // cell_width):
        x0 = cell * cell_width
        # The loaders read the top-left pixel to tell a keyed image from a template.
        if rows[0][x0] != empty:
            problems.append("cell %d of %s has a drawn top-left corner" % (cell, name))
        is_empty = all(rows[y][x] == empty for y in range(cell_height) for x in range(x0, x0 + cell_width))
        if is_empty != ((name, cell) in SPARE_CELLS):
            problems.append("cell %d of %s is %s" % (cell, name, "empty" if is_empty else "drawn"))
    return problems


def main(folder):
    problems = []
    drawn = []
    for light_name, dark_name, cells in STRIPS:
        light_w, light_h, light = read_png(os.path.join(folder, light_name))
        dark_w, dark_h, dark = read_png(os.path.join(folder, dark_name))
        for name, w, h in ((light_name, light_w, light_h), (dark_name, dark_w, dark_h)):
            if (w, h) != (cells * 32, 32):
                problems.append("%s is %d x %d" % (name, w, h))
        if problems:
            continue
        if any(r != g or g != b for row in dark for r, g, b in row):
            problems.append(dark_name + " is not grey")
        for cell in range(cells):
            xs = range(cell * 32, cell * 32 + 32)
            in_light = any(light[y][x] != KEY for y in range(32) for x in xs)
            in_dark = any(dark[y][x] != (0, 0, 0) for y in range(32) for x in xs)
            if in_light != in_dark:
                problems.append("cell %d of %s is drawn in one strip only" % (cell, light_name))
            drawn.append(in_light)
    if not problems and drawn != [True] * 135 + [False]:
        problems.append("empty cells: %s" % [i for i, d in enumerate(drawn) if not d])
    for image in IMAGES:
        problems += image_problems(folder, *image)
    _, _, small = read_png(os.path.join(folder, SMALL_STRIP))
    for cell, meaning, shows in SMALL_STRIP_CELLS:
        if not shows([row[cell * 16:cell * 16 + 16] for row in small]):
            problems.append("cell %d of %s does not show %s" % (cell, SMALL_STRIP, meaning))
    for problem in problems:
        print(problem)


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/python3
"""Builds every image strip of resources/images from the public-domain Tango icon library (Debian
package tango-icon-theme) and glyphs drawn here, and the hand cursor and the left bar's logos.

STRIPS below is the one table: strip file -> the resource ids that name it -> cell size -> form ->
layers per cell. The named icon set's cells follow the icon name table
(framework/controls/icon_name_table.cpp), which this script checks, as it checks that
resources/scrivlo.rc names each file with the ids of its row. Each cell is made of layers, given in
the coordinates of a 32-px cell and scaled to the strip's cell size:
  ("tango", "actions/edit-undo")             a library icon filling the cell
  ("tango", "mimetypes/x-office-document", 24, x, y)   a library icon of another size at (x, y)
  ("badge", "actions/list-add")              a library icon in the bottom-right quarter
  ("glyph", "star")                          a glyph of this script
  ("glyph", "check", 0.5, 16, 16)           a glyph scaled and moved
  ("tint", "places/folder", "100,180,70")    a library icon with its colours modulated
  ("label", "DE", "0.20,0.40,0.64")          a short text in white on a rounded box of that colour
Library icons come from the library's own rendering where it ships that size (16, 22, 24 and
32 px) and from its scalable drawing through rsvg-convert otherwise, never from a smaller copy of
a larger size.

Forms: "on key" shows the icons on the key colour RGB(128, 0, 128): pixels at least half opaque
keep their colour, the others become key colour, so the images are fully opaque. "template" is
white symbols on black, the same drawings cell for cell: dark strokes white, lighter surfaces in
greys; the framework colours it. "faded" is "on key" with the drawn pixels in light greys by their
brightness, the disabled rendering of a strip. "opaque" is drawn on white.

Needs ImageMagick (convert) and librsvg2-bin (rsvg-convert); scripts/install-deps --developer-tools
installs them with the library. The images it writes are committed; the build only reads them.
Run from anywhere: python3 tools/icons/make_strips.py
"""

import functools
import math
import os
import re
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIBRARY = os.environ.get("TANGO_ICONS", "/usr/share/icons/Tango")
SVG_RENDERER = "rsvg-convert"
FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
KEY = (128, 0, 128)
# The cell size the layers' coordinates are given in.
UNIT = 32
# Sizes the library ships as pictures of their own.
SHIPPED_SIZES = (16, 22, 24, 32)

# Colours of the library's palette, so that drawn glyphs sit well beside its icons.
BUTTER = (0.93, 0.83, 0.0)
ORANGE = (0.96, 0.47, 0.0)
CHOCOLATE = (0.56, 0.35, 0.01)
GREEN = (0.45, 0.82, 0.09)
DARK_GREEN = (0.31, 0.60, 0.02)
BLUE = (0.20, 0.40, 0.64)
LIGHT_BLUE = (0.45, 0.62, 0.81)
PLUM = (0.46, 0.31, 0.48)
RED = (0.80, 0.0, 0.0)
LIGHT_RED = (0.94, 0.16, 0.16)
WHITE = (1.0, 1.0, 1.0)
PAPER = (0.93, 0.93, 0.93)
GREY = (0.73, 0.74, 0.71)
DARK_GREY = (0.33, 0.34, 0.33)
SKIN = (0.91, 0.73, 0.43)
# Small arrows are too few pixels for an outline to show; they are drawn in this dark grey alone.
INK = (0.16, 0.16, 0.16)
# The single ink of the flat look of the Metro strips, the grey of the Metro bar with a hint of blue.
METRO_INK = (0.20, 0.25, 0.33)


# Shapes are predicates on glyph coordinates (0..32 across a cell).

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def polygon(*points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def without(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def star(cx, cy, outer, inner):
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return polygon(*points)


def wedge(cx, cy, r, start, end):
    points = [(cx, cy)]
    steps = 24
    for i in range(steps + 1):
        angle = math.radians(start + (end - start) * i / steps)
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return polygon(*points)


class Painter:
    """Paints shapes with 4 x 4 samples per pixel onto a cell of straight RGBA floats."""

    def __init__(self, cell, scale=1.0, ox=0.0, oy=0.0):
        self.cell = cell
        self.scale = scale
        self.ox = ox
        self.oy = oy

    def fill(self, shape, color):
        for py in range(len(self.cell)):
            for px in range(len(self.cell[0])):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        gx = (px + (sx + 0.5) / 4 - self.ox) / self.scale
                        gy = (py + (sy + 0.5) / 4 - self.oy) / self.scale
                        hits += shape(gx, gy)
                if hits:
                    over(self.cell, px, py, color, hits / 16)


def new_cell(width, height):
    return [[[0.0, 0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]


def over(cell, x, y, color, alpha):
    dst = cell[y][x]
    out_a = alpha + dst[3] * (1 - alpha)
    if out_a <= 0:
        return
    for c in range(3):
        dst[c] = (color[c] * alpha + dst[c] * dst[3] * (1 - alpha)) / out_a
    dst[3] = out_a


def outline(cell):
    """Darkens the rim of a drawn glyph, as the library's icons have dark outlines."""
    height, width = len(cell), len(cell[0])
    solid = [[cell[y][x][3] >= 0.5 for x in range(width)] for y in range(height)]
    for y in range(height):
        for x in range(width):
            if not solid[y][x]:
                continue
            rim = any(not (0 <= x + dx < width and 0 <= y + dy < height and solid[y + dy][x + dx])
                      for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if rim:
                cell[y][x][:3] = [c * 0.55 for c in cell[y][x][:3]]


def window(p, x0, y0, x1, y1):
    p.fill(rect(x0, y0, x1, y1), WHITE)
    p.fill(rect(x0, y0, x1, y0 + 4), BLUE)


def person(p, shirt=BLUE):
    p.fill(rrect(4, 19, 28, 32, 8), shirt)
    p.fill(circle(16, 10, 7), SKIN)


def bubble(p, color):
    p.fill(rrect(3, 5, 29, 22, 5), color)
    p.fill(polygon((8, 20), (15, 20), (7, 28)), color)


def draw_glyph(name, p):
    if name == "restore":
        window(p, 10, 4, 28, 18)
        window(p, 4, 12, 22, 27)
    elif name == "minimize":
        window(p, 4, 5, 28, 26)
        p.fill(rect(9, 19, 23, 22), DARK_GREY)
    elif name == "leaf":
        p.fill(polygon((6, 26), (5, 15), (10, 7), (20, 4), (28, 3), (27, 13), (22, 22), (13, 27)), GREEN)
        p.fill(segment(4, 29, 20, 12, 1.6), DARK_GREEN)
    elif name == "check":
        p.fill(segment(5, 17, 13, 25, 5), GREEN)
        p.fill(segment(13, 25, 27, 8, 5), GREEN)
    elif name == "clock":
        p.fill(circle(16, 16, 14), PAPER)
        p.fill(ring(16, 16, 14, 12), BLUE)
        p.fill(segment(16, 16, 16, 7, 2.2), DARK_GREY)
        p.fill(segment(16, 16, 22, 19, 2.2), DARK_GREY)
    elif name == "user":
        person(p)
    elif name == "book":
        p.fill(rect(7, 4, 26, 28), RED)
        p.fill(rect(9, 24, 26, 27), PAPER)
        p.fill(rect(7, 4, 10, 28), (0.64, 0.0, 0.0))
        p.fill(rect(13, 8, 23, 11), BUTTER)
    elif name == "gift":
        p.fill(rect(6, 14, 26, 29), RED)
        p.fill(rect(4, 10, 28, 15), LIGHT_RED)
        p.fill(rect(14, 10, 18, 29), BUTTER)
        p.fill(ring(12, 7, 4, 2), BUTTER)
        p.fill(ring(20, 7, 4, 2), BUTTER)
    elif name == "notebook":
        p.fill(rect(8, 3, 27, 29), LIGHT_BLUE)
        p.fill(rect(12, 8, 24, 12), WHITE)
        for y in range(6, 28, 4):
            p.fill(ring(8, y, 2.5, 1.2), DARK_GREY)
    elif name == "phone":
        p.fill(rrect(5, 15, 27, 29, 3), DARK_GREY)
        p.fill(rrect(3, 6, 29, 12, 3), DARK_GREY)
        for x in (11, 16, 21):
            for y in (19, 24):
                p.fill(circle(x, y, 1.3), WHITE)
    elif name == "portrait":
        p.fill(rect(8, 3, 24, 29), WHITE)
        for y in range(8, 26, 4):
            p.fill(rect(11, y, 21, y + 1), GREY)
    elif name == "landscape":
        p.fill(rect(3, 8, 29, 24), WHITE)
        for y in range(12, 22, 4):
            p.fill(rect(6, y, 26, y + 1), GREY)
    elif name == "pie":
        p.fill(circle(16, 17, 13), BLUE)
        p.fill(wedge(17, 15, 13, -90, 20), ORANGE)
    elif name == "component":
        p.fill(rect(4, 4, 15, 15), BLUE)
        p.fill(rect(17, 4, 28, 15), GREEN)
        p.fill(rect(10, 17, 21, 28), ORANGE)
    elif name == "chart":
        p.fill(rect(4, 28, 29, 30), DARK_GREY)
        p.fill(rect(6, 18, 11, 28), BLUE)
        p.fill(rect(13, 8, 18, 28), ORANGE)
        p.fill(rect(20, 13, 25, 28), GREEN)
    elif name == "percent":
        p.fill(ring(9, 9, 5, 2.5), BLUE)
        p.fill(ring(23, 23, 5, 2.5), BLUE)
        p.fill(segment(25, 5, 7, 27, 3), BLUE)
    elif name == "creditcards":
        p.fill(rrect(3, 5, 25, 19, 2), BLUE)
        p.fill(rrect(7, 12, 29, 27, 2), GREEN)
        p.fill(rect(7, 15, 29, 18), DARK_GREY)
    elif name == "star":
        p.fill(star(16, 17, 14, 6), BUTTER)
    elif name == "star_grey":  # the rating star of a greyed row
        p.fill(star(16, 17, 14, 6), GREY)
    elif name == "cash":
        p.fill(rect(2, 8, 30, 24), GREEN)
        p.fill(ring(16, 16, 5, 3), DARK_GREEN)
        p.fill(rect(4, 10, 7, 13), DARK_GREEN)
        p.fill(rect(25, 19, 28, 22), DARK_GREEN)
    elif name == "note":
        p.fill(polygon((5, 4), (27, 4), (27, 21), (20, 28), (5, 28)), BUTTER)
        p.fill(polygon((20, 28), (20, 21), (27, 21)), (0.77, 0.63, 0.0))
        for y in (10, 14, 18):
            p.fill(rect(9, y, 23, y + 1), CHOCOLATE)
    elif name == "list":
        for y in (8, 16, 24):
            p.fill(circle(7, y, 2.5), BLUE)
            p.fill(rect(12, y - 1.5, 28, y + 1.5), DARK_GREY)
    elif name == "coin":
        p.fill(circle(16, 16, 13), BUTTER)
        p.fill(ring(16, 16, 9, 6.5), (0.77, 0.63, 0.0))
    elif name == "hash":
        for x in (12, 20):
            p.fill(segment(x + 2, 4, x - 2, 28, 3), DARK_GREY)
        for y in (11, 21):
            p.fill(segment(5, y, 28, y, 3), DARK_GREY)
    elif name == "cart":
        p.fill(segment(2, 6, 7, 6, 2.5), DARK_GREY)
        p.fill(polygon((7, 9), (29, 9), (26, 21), (9, 21)), ORANGE)
        p.fill(circle(11, 26, 2.8), DARK_GREY)
        p.fill(circle(24, 26, 2.8), DARK_GREY)
    elif name == "truck":
        p.fill(rect(2, 8, 20, 24), ORANGE)
        p.fill(polygon((20, 12), (26, 12), (30, 18), (30, 24), (20, 24)), BLUE)
        p.fill(polygon((21, 14), (25, 14), (28, 18), (21, 18)), LIGHT_BLUE)
        p.fill(circle(8, 25, 3.5), DARK_GREY)
        p.fill(circle(24, 25, 3.5), DARK_GREY)
    elif name == "barcode":
        p.fill(rect(2, 5, 30, 27), WHITE)
        x = 4.0
        for width in (1, 2, 1, 1, 3, 1, 2, 1, 1, 2, 3, 1, 1, 2):
            p.fill(rect(x, 7, x + width - 0.01, 25), (0.1, 0.1, 0.1))
            x += width + 0.8
    elif name == "exchange":
        p.fill(rect(4, 8, 22, 12), GREEN)
        p.fill(polygon((21, 3), (29, 10), (21, 17)), GREEN)
        p.fill(rect(10, 20, 28, 24), BLUE)
        p.fill(polygon((11, 15), (3, 22), (11, 29)), BLUE)
    elif name == "scanner":
        p.fill(rrect(3, 14, 29, 27, 2), GREY)
        p.fill(polygon((3, 13), (29, 7), (29, 11), (3, 15)), DARK_GREY)
        p.fill(rect(6, 18, 26, 20), GREEN)
    elif name == "paragraph":
        p.fill(circle(13, 11, 6), BLUE)
        p.fill(rect(13, 5, 27, 8), BLUE)
        p.fill(rect(15, 5, 18, 29), BLUE)
        p.fill(rect(21, 5, 24, 29), BLUE)
    elif name == "money":
        for i, y in enumerate((24, 19, 14, 9)):
            p.fill(ellipse(15 + (i % 2), y, 11, 4), BUTTER)
            p.fill(ellipse(15 + (i % 2), y, 7, 2), (0.77, 0.63, 0.0))
    elif name in ("lock", "unlock"):
        shackle = ring(16, 12, 8, 5) if name == "lock" else ring(22, 8, 8, 5)
        limit = 13 if name == "lock" else 9
        p.fill(both(shackle, lambda x, y: y <= limit), GREY)
        if name == "unlock":
            p.fill(rect(27, 8, 30, 15), GREY)
        else:
            p.fill(rect(8, 12, 11, 15), GREY)
            p.fill(rect(21, 12, 24, 15), GREY)
        p.fill(rrect(5, 14, 27, 30, 2), BUTTER)
        p.fill(circle(16, 21, 2.5), DARK_GREY)
        p.fill(rect(15, 21, 17, 26), DARK_GREY)
    elif name == "inbox":
        p.fill(polygon((2, 18), (10, 18), (12, 22), (20, 22), (22, 18), (30, 18), (30, 29), (2, 29)), GREY)
        p.fill(rect(13, 2, 19, 11), BLUE)
        p.fill(polygon((8, 10), (24, 10), (16, 19)), BLUE)
    elif name == "heart":
        p.fill(circle(10.5, 11, 7), RED)
        p.fill(circle(21.5, 11, 7), RED)
        p.fill(polygon((4, 13), (28, 13), (16, 28)), RED)
    elif name == "elements":
        for (x, y), color in zip(((3, 3), (17, 3), (3, 17), (17, 17)), (BLUE, GREEN, ORANGE, PLUM)):
            p.fill(rrect(x, y, x + 12, y + 12, 2), color)
    elif name == "sms":
        bubble(p, GREEN)
        for x in (10, 16, 22):
            p.fill(circle(x, 13, 2), WHITE)
    elif name == "message_empty":
        p.fill(without(rrect(3, 5, 29, 22, 5), rrect(6, 8, 26, 19, 3)), BLUE)
        p.fill(polygon((8, 21), (14, 21), (7, 28)), BLUE)
    elif name == "split_window":
        p.fill(without(rect(3, 4, 29, 28), rect(5, 9, 27, 26)), BLUE)
        p.fill(rect(5, 9, 27, 26), WHITE)
        p.fill(rect(15, 9, 17, 26), BLUE)
    elif name == "window_width":
        p.fill(without(rect(3, 4, 29, 28), rect(5, 9, 27, 26)), BLUE)
        p.fill(rect(5, 9, 27, 26), WHITE)
        p.fill(rect(9, 16, 23, 19), DARK_GREY)
        p.fill(polygon((6, 17.5), (11, 12), (11, 23)), DARK_GREY)
        p.fill(polygon((26, 17.5), (21, 12), (21, 23)), DARK_GREY)
    elif name == "stamp":
        p.fill(circle(16, 7, 4.5), CHOCOLATE)
        p.fill(rect(13.5, 10, 18.5, 18), CHOCOLATE)
        p.fill(rrect(5, 17, 27, 24, 2), GREY)
        p.fill(rect(5, 26, 27, 29), RED)
    elif name == "fuel":
        p.fill(rect(5, 5, 20, 29), RED)
        p.fill(rect(8, 8, 17, 14), WHITE)
        p.fill(segment(20, 10, 26, 15, 2.2), DARK_GREY)
        p.fill(segment(26, 15, 26, 25, 2.2), DARK_GREY)
        p.fill(rect(3, 27, 22, 30), DARK_GREY)
    elif name == "car":
        p.fill(polygon((8, 15), (11, 8), (21, 8), (25, 15)), RED)
        p.fill(polygon((11, 14), (13, 10), (19, 10), (22, 14)), LIGHT_BLUE)
        p.fill(rrect(2, 14, 30, 24, 3), RED)
        p.fill(circle(9, 24, 3.8), DARK_GREY)
        p.fill(circle(23, 24, 3.8), DARK_GREY)
    elif name == "minus_red":
        p.fill(circle(16, 16, 13), RED)
        p.fill(rect(8, 14, 24, 18), WHITE)
    elif name == "family":
        person(Painter(p.cell, p.scale * 0.7, p.ox - 1 * p.scale, p.oy + 8 * p.scale))
        person(Painter(p.cell, p.scale * 0.7, p.ox + 11 * p.scale, p.oy + 8 * p.scale), GREEN)
        person(Painter(p.cell, p.scale * 0.5, p.ox + 8 * p.scale, p.oy + 16 * p.scale), ORANGE)
    elif name == "man":
        person(p)
        p.fill(both(circle(16, 9, 7.5), lambda x, y: y <= 8), CHOCOLATE)
    elif name == "woman":
        p.fill(rrect(9, 3.5, 23, 18, 5.5), CHOCOLATE)
        p.fill(polygon((10, 19), (22, 19), (28, 32), (4, 32)), PLUM)
        p.fill(circle(16, 11, 6.2), SKIN)
        p.fill(both(circle(16, 10, 6.5), lambda x, y: y <= 7), CHOCOLATE)
    elif name == "persons":
        person(Painter(p.cell, p.scale * 0.7, p.ox + 12 * p.scale, p.oy + 1 * p.scale), GREEN)
        person(Painter(p.cell, p.scale * 0.75, p.ox - 1 * p.scale, p.oy + 8 * p.scale))
    elif name == "picture":  # a framed landscape; edges on even coordinates stay sharp at 16 px
        p.fill(rect(2, 4, 30, 28), WHITE)
        p.fill(rect(6, 8, 26, 24), LIGHT_BLUE)
        p.fill(circle(20, 13, 3), BUTTER)
        p.fill(polygon((6, 24), (6, 20), (12, 14), (18, 20), (20, 18), (26, 22), (26, 24)), DARK_GREEN)
    elif name == "text":  # lines of words, the last one short
        for y, words in ((4, ((2, 12), (14, 22), (24, 30))), (10, ((2, 8), (10, 24), (26, 30))),
                         (16, ((2, 14), (16, 30))), (22, ((2, 10), (12, 18)))):
            for x0, x1 in words:
                p.fill(rect(x0, y, x1, y + 4), DARK_GREY)
    elif name == "briefcase":
        p.fill(without(rrect(11, 4, 21, 11, 2), rect(13.5, 6.5, 18.5, 11)), CHOCOLATE)
        p.fill(rrect(3, 10, 29, 28, 3), (0.76, 0.49, 0.07))
        p.fill(rect(3, 17, 29, 19), CHOCOLATE)
        p.fill(rect(14, 15, 18, 21), BUTTER)
    elif name == "no_contact":
        p.fill(rrect(4, 19, 28, 32, 8), GREY)
        p.fill(circle(16, 10, 7), PAPER)
        p.fill(ring(16, 16, 15, 12.5), RED)
        p.fill(segment(6, 26, 26, 6, 2.8), RED)
    elif name == "clipboard":
        p.fill(rrect(5, 5, 27, 31, 2.5), (0.76, 0.49, 0.07))
        p.fill(rect(8, 9, 24, 28), WHITE)
        p.fill(rrect(11, 2, 21, 9, 2), DARK_GREY)
        for y in (13, 17, 21):
            p.fill(rect(11, y, 21, y + 1.6), BLUE)
    elif name == "handshake":
        p.fill(segment(2, 12, 12, 14, 6), BLUE)
        p.fill(segment(30, 12, 20, 14, 6), GREEN)
        p.fill(ellipse(16, 16, 8, 6), SKIN)
        p.fill(segment(11, 13, 19, 18, 1.2), CHOCOLATE)
    elif name == "tablet":
        p.fill(rrect(6, 2, 26, 30, 3), DARK_GREY)
        p.fill(rect(8, 5, 24, 25), LIGHT_BLUE)
        p.fill(circle(16, 27.5, 1.3), GREY)
    elif name == "palette":
        p.fill(without(ellipse(16, 16, 14, 12), circle(21, 22, 3)), BUTTER)
        for (x, y), color in zip(((9, 12), (15, 8), (22, 10), (9, 19)), (RED, BLUE, GREEN, PLUM)):
            p.fill(circle(x, y, 2.6), color)
    elif name == "door":
        p.fill(rect(5, 3, 21, 30), CHOCOLATE)
        p.fill(rect(8, 6, 18, 15), (0.76, 0.49, 0.07))
        p.fill(circle(18, 18, 1.5), BUTTER)
        p.fill(rect(16, 19, 27, 23), RED)
        p.fill(polygon((25, 15), (31, 21), (25, 27)), RED)
    elif name == "shield":
        p.fill(polygon((16, 2), (28, 6), (27, 18), (16, 30), (5, 18), (4, 6)), BLUE)
        p.fill(polygon((16, 5), (25, 8), (24.5, 17), (16, 26)), LIGHT_BLUE)
    elif name == "cup":
        p.fill(ring(23, 17, 5, 2.5), WHITE)
        p.fill(polygon((6, 9), (24, 9), (22, 27), (8, 27)), WHITE)
        p.fill(rect(7, 10, 23, 13), CHOCOLATE)
        p.fill(ellipse(15, 28.5, 12, 2), GREY)
    elif name == "smoke":
        p.fill(rect(3, 21, 25, 26), WHITE)
        p.fill(rect(3, 21, 10, 26), ORANGE)
        p.fill(rect(25, 21, 29, 26), RED)
        for x, y, r in ((26, 16, 2.2), (24, 11, 2.6), (27, 6, 2.4)):
            p.fill(circle(x, y, r), GREY)
    elif name == "eat":
        p.fill(rect(8, 14, 11, 30), GREY)
        for x in (5, 8.5, 12):
            p.fill(rect(x - 0.01, 3, x + 1.6, 12), GREY)
        p.fill(rrect(5, 10, 14, 16, 2), GREY)
        p.fill(polygon((20, 3), (26, 3), (26, 18), (20, 18)), GREY)
        p.fill(rect(21, 16, 25, 30), DARK_GREY)
    elif name == "breakfast":
        p.fill(polygon((4, 17), (9, 8), (18, 6), (27, 10), (29, 19), (24, 26), (12, 27), (5, 23)), WHITE)
        p.fill(circle(16, 16, 5), ORANGE)
    elif name == "id_card":
        p.fill(rrect(2, 6, 30, 27, 2.5), PAPER)
        p.fill(rect(2, 6, 30, 10), BLUE)
        p.fill(rect(5, 13, 13, 24), LIGHT_BLUE)
        p.fill(circle(9, 16.5, 2.6), SKIN)
        p.fill(rrect(5.5, 19.5, 12.5, 24, 2), BLUE)
        for y, right in ((14, 27), (18, 25), (22, 27)):
            p.fill(rect(16, y, right, y + 1.6), DARK_GREY)
    elif name == "tick":
        p.fill(segment(6, 17, 13, 24, 4.5), DARK_GREY)
        p.fill(segment(13, 24, 26, 8, 4.5), DARK_GREY)
    elif name == "radio_dot":
        p.fill(circle(16, 16, 6), DARK_GREY)
    elif name in ("expand", "collapse"):
        sign = 1 if name == "expand" else -1
        for tip in (16 - 4 * sign, 16 + 6 * sign):
            p.fill(segment(tip - 7 * sign, 8, tip, 16, 4), DARK_GREY)
            p.fill(segment(tip, 16, tip - 7 * sign, 24, 4), DARK_GREY)
    elif name in ("circle_left", "circle_right"):
        sign = -1 if name == "circle_left" else 1
        p.fill(ring(16, 16, 14.5, 12), DARK_GREY)
        p.fill(segment(16 - 7 * sign, 16, 16 + 3 * sign, 16, 4), DARK_GREY)
        p.fill(polygon((16 + 8 * sign, 16), (16 + 1 * sign, 8.5), (16 + 1 * sign, 23.5)), DARK_GREY)
    elif name == "arrow_up":  # a cell half as high as wide: 32 x 16 units
        p.fill(polygon((7, 12), (25, 12), (16, 3)), DARK_GREY)
    elif name == "arrow_down":
        p.fill(polygon((7, 4), (25, 4), (16, 13)), DARK_GREY)
    elif name == "bar_up":  # the button bar's 10-px arrows
        p.fill(polygon((5, 22), (27, 22), (16, 9)), INK)
    elif name == "bar_down":
        p.fill(polygon((5, 10), (27, 10), (16, 23)), INK)
    elif name == "bar_down_button":  # a down button's arrow: a chevron over a rule
        p.fill(segment(7, 9, 16, 18, 4.5), BLUE)
        p.fill(segment(16, 18, 25, 9, 4.5), BLUE)
        p.fill(rect(6, 24, 26, 28), BLUE)
    elif name == "text_colour":
        p.fill(segment(8, 21, 16, 3, 4), DARK_GREY)
        p.fill(segment(16, 3, 24, 21, 4), DARK_GREY)
        p.fill(rect(11, 13, 21, 16), DARK_GREY)
        p.fill(rect(4, 24, 28, 30), RED)
    elif name == "placeholder":
        p.fill(rrect(2, 8, 30, 24, 4), BLUE)
        p.fill(rrect(4.5, 10.5, 27.5, 21.5, 2.5), WHITE)
        for x in (10, 16, 22):
            p.fill(circle(x, 16, 2.2), DARK_GREY)
    elif name in ("ruler_left", "ruler_right"):  # an indent marker whose point is the position
        p.fill(polygon((16, 12), (25, 20), (25, 30), (7, 30), (7, 20)), BLUE if name == "ruler_left" else DARK_GREEN)
    elif name in ("ruler_tab", "ruler_tab_removed"):  # a left tab stop: a stem at the position, a foot
        ink = INK if name == "ruler_tab" else GREY
        p.fill(rect(14.5, 14, 18.5, 30), ink)
        p.fill(rect(14.5, 26, 28, 30), ink)
        if name == "ruler_tab_removed":
            p.fill(segment(4, 14, 12, 22, 3), RED)
            p.fill(segment(12, 14, 4, 22, 3), RED)
    elif name.startswith("check_box_"):  # "check_box_<state>_<enabled|disabled>", a 13-px box in a 16-px cell
        _, _, state, look = name.split("_")
        frame, face, mark = (DARK_GREY, WHITE, INK) if look == "enabled" else (GREY, PAPER, GREY)
        p.fill(rect(2, 2, 28, 28), frame)
        p.fill(rect(4, 4, 26, 26), face)
        if state == "checked":
            p.fill(segment(8, 15, 13, 20, 3), mark)
            p.fill(segment(13, 20, 22, 9, 3), mark)
        elif state == "mixed":
            p.fill(rect(8, 8, 22, 22), mark)
    elif name == "page":
        p.fill(polygon((6, 2), (21, 2), (27, 8), (27, 30), (6, 30)), WHITE)
        p.fill(polygon((21, 2), (21, 8), (27, 8)), GREY)
        for y in (12, 16, 20, 24):
            p.fill(rect(10, y, 23, y + 1.4), LIGHT_BLUE)
        p.fill(segment(12, 27, 29, 9, 3.2), ORANGE)
        p.fill(polygon((10.3, 29.5), (10.6, 25.4), (13.9, 28.3)), CHOCOLATE)
    else:
        raise ValueError("no glyph " + name)


def hand(grow):
    """The pointing hand of the cursor; grow widens every part, for its outline."""
    parts = [rrect(9 - grow, 1 - grow, 14 + grow, 19 + grow, 2.5 + grow),
             rrect(14 - grow, 10 - grow, 18.5 + grow, 21 + grow, 2.2 + grow),
             rrect(18.5 - grow, 11 - grow, 23 + grow, 22 + grow, 2.2 + grow),
             rrect(23 - grow, 13 - grow, 27 + grow, 23 + grow, 2 + grow),
             rrect(9 - grow, 16 - grow, 27 + grow, 30 + grow, 4 + grow),
             segment(11, 23, 5, 15.5, 4.5 + 2 * grow)]
    return lambda x, y: any(part(x, y) for part in parts)


@functools.lru_cache(maxsize=None)
def library_icon(name, size, modulate=None):
    if size in SHIPPED_SIZES:
        source, data = os.path.join(LIBRARY, "%dx%d" % (size, size), name + ".png"), None
    else:
        svg = os.path.join(LIBRARY, "scalable", name + ".svg")
        data = subprocess.run([SVG_RENDERER, "-w", str(size), "-h", str(size), svg],
                              check=True, capture_output=True).stdout
        source = "png:-"
    args = ["convert", source]
    if modulate:
        args += ["-modulate", modulate]
    raw = subprocess.run(args + ["-depth", "8", "rgba:-"], input=data, check=True, capture_output=True).stdout
    if len(raw) != size * size * 4:
        raise ValueError("%s is not %d x %d" % (name, size, size))
    return [[[raw[(y * size + x) * 4 + c] / 255 for c in range(4)] for x in range(size)] for y in range(size)]


def paste(cell, icon, x0, y0):
    for y, row in enumerate(icon):
        for x, (r, g, b, a) in enumerate(row):
            if a > 0 and 0 <= x0 + x < len(cell[0]) and 0 <= y0 + y < len(cell):
                over(cell, x0 + x, y0 + y, (r, g, b), a)


def build_cell(layers, width, height):
    """The layers painted over each other; their coordinates scale with the cell's width."""
    k = width / UNIT
    cell = new_cell(width, height)
    for layer in layers:
        kind = layer[0]
        if kind == "tango":
            size, x, y = layer[2:] if len(layer) > 2 else (UNIT, 0, 0)
            paste(cell, library_icon(layer[1], round(size * k)), round(x * k), round(y * k))
        elif kind == "tint":
            paste(cell, library_icon(layer[1], width, layer[2]), 0, 0)
        elif kind == "badge":
            paste(cell, library_icon(layer[1], width // 2), width // 2, width // 2)
        elif kind == "glyph":
            scale, x, y = layer[2:] if len(layer) > 2 else (1.0, 0, 0)
            glyph = new_cell(width, height)
            draw_glyph(layer[1], Painter(glyph, scale * k, x * k, y * k))
            outline(glyph)
            paste(cell, glyph, 0, 0)
        elif kind == "label":
            box = new_cell(width, height)
            Painter(box, k).fill(rrect(1, 6, 31, 26, 4), tuple(float(c) for c in layer[2].split(",")))
            outline(box)
            paste(cell, box, 0, 0)
            size = round(14 * k)
            text = text_layer(layer[1], width, height, 0, 0, size, WHITE, centred=True)
            paste(cell, text, 0, 0)
    return cell


DOC = ("tango", "mimetypes/x-office-document")
NOTE = ("glyph", "note")
USER = ("glyph", "user")
BOX = ("tango", "mimetypes/package-x-generic")
MAIL = ("tango", "apps/internet-mail")
FOLDER = ("tango", "places/folder")


def badge_glyph(name):
    return ("glyph", name, 0.5, 16, 16)


CELLS = [
    ("undo", [("tango", "actions/edit-undo")]),
    ("redo", [("tango", "actions/edit-redo")]),
    ("info", [("tango", "status/dialog-information")]),
    ("close", [("tango", "actions/process-stop")]),
    ("shownormal", [("glyph", "restore")]),
    ("minimize", [("glyph", "minimize")]),
    ("calendar1", [("tango", "mimetypes/x-office-calendar")]),
    ("plus", [("tango", "actions/list-add")]),
    ("pencil", [("tango", "apps/accessories-text-editor")]),
    ("printer", [("tango", "actions/document-print")]),
    ("copy", [("tango", "actions/edit-copy")]),
    ("cut", [("tango", "actions/edit-cut")]),
    ("paste", [("tango", "actions/edit-paste")]),
    ("view", [("tango", "actions/system-search")]),
    ("document", [DOC]),
    ("documentedit", [DOC, ("badge", "apps/accessories-text-editor")]),
    ("DocumentAdd", [DOC, ("badge", "actions/list-add")]),
    ("DocumentDelete", [DOC, ("badge", "actions/process-stop")]),
    ("DocumentView", [DOC, ("badge", "actions/system-search")]),
    ("Gear", [("tango", "emblems/emblem-system")]),
    ("Disk", [("tango", "actions/document-save")]),
    ("Tablet", [("glyph", "tablet")]),
    ("Note", [NOTE]),
    ("NoteEdit", [NOTE, ("badge", "apps/accessories-text-editor")]),
    ("NoteDelete", [NOTE, ("badge", "actions/process-stop")]),
    ("Back", [("tango", "actions/go-previous")]),
    ("Environment", [("glyph", "leaf")]),
    ("Checked", [("glyph", "check")]),
    ("Question", [("tango", "apps/help-browser")]),
    ("Error", [("tango", "status/dialog-error")]),
    ("Warning", [("tango", "status/dialog-warning")]),
    ("Clock", [("glyph", "clock")]),
    ("Exit", [("tango", "actions/system-log-out")]),
    ("User", [USER]),
    ("Color", [("glyph", "palette")]),
    ("Music", [("tango", "mimetypes/audio-x-generic")]),
    ("Book", [("glyph", "book")]),
    ("Home", [("tango", "actions/go-home")]),
    ("Gift", [("glyph", "gift")]),
    ("Notebook", [("glyph", "notebook")]),
    ("Lock", [("glyph", "lock")]),
    ("Mail", [MAIL]),
    ("Table", [("tango", "mimetypes/x-office-spreadsheet")]),
    ("Users", [("tango", "apps/system-users")]),
    ("Phone", [("glyph", "phone")]),
    ("Cubes", [("glyph", "component"), ("glyph", "component", 0.5, 16, 16)]),
    ("FolderDocument", [FOLDER, ("tango", "mimetypes/x-office-document", 16, 16, 16)]),
    ("Import", [DOC, ("badge", "actions/go-down")]),
    ("Export", [DOC, ("badge", "actions/go-up")]),
    ("Adressbook", [("tango", "mimetypes/x-office-address-book")]),
    ("Portrait", [("glyph", "portrait")]),
    ("Landscape", [("glyph", "landscape")]),
    ("Cloud", [("tango", "status/weather-overcast")]),
    ("Refresh", [("tango", "actions/view-refresh")]),
    ("Pie", [("glyph", "pie")]),
    ("Component", [("glyph", "component")]),
    ("IdCard", [("glyph", "id_card")]),  # the library's card is its address book
    ("Chart", [("glyph", "chart")]),
    ("DocumentAttach", [DOC, ("badge", "status/mail-attachment")]),
    ("DocumentOk", [DOC, badge_glyph("check")]),
    ("Percent", [("glyph", "percent")]),
    ("Calculator", [("tango", "apps/accessories-calculator")]),
    ("Minus", [("tango", "actions/list-remove")]),
    ("Creditcards", [("glyph", "creditcards")]),
    ("Star", [("glyph", "star")]),
    ("StarAdd", [("glyph", "star"), ("badge", "actions/list-add")]),
    ("Cash", [("glyph", "cash")]),
    ("DocumentWarning", [DOC, ("badge", "status/dialog-warning")]),
    ("FolderInto", [FOLDER, ("badge", "actions/go-down")]),
    ("UserAdd", [USER, ("badge", "actions/list-add")]),
    ("UserEdit", [USER, ("badge", "apps/accessories-text-editor")]),
    ("UserDelete", [USER, ("badge", "actions/process-stop")]),
    ("UserRefresh", [USER, ("badge", "actions/view-refresh")]),
    ("FolderDocument", [FOLDER, ("tango", "mimetypes/x-office-document", 16, 16, 16)]),
    ("FolderBlue", [("tint", "places/folder", "100,220,100")]),
    ("List", [("glyph", "list")]),
    ("Folder", [FOLDER]),
    ("DocumentGear", [DOC, ("badge", "emblems/emblem-system")]),
    ("Fonts", [("tango", "apps/preferences-desktop-font")]),
    ("Documents", [("tango", "mimetypes/x-office-document", 24, 0, 0),
                   ("tango", "mimetypes/x-office-document", 24, 8, 8)]),
    ("FolderGreen", [("tint", "places/folder", "100,160,50")]),
    ("DocumentNotebook", [DOC, ("badge", "mimetypes/x-office-address-book")]),
    ("DocumentText", [("tango", "mimetypes/text-x-generic")]),
    ("DocumentHtml", [("tango", "mimetypes/text-html")]),
    ("DocumentTime", [DOC, badge_glyph("clock")]),
    ("Invoice", [DOC, badge_glyph("coin")]),
    ("Order", [DOC, badge_glyph("cart")]),
    ("Lieferung", [("glyph", "truck")]),
    ("Barcode", [("glyph", "barcode")]),
    ("Shoppingcard", [("glyph", "cart")]),
    ("Product", [BOX]),
    ("ProductEdit", [BOX, ("badge", "apps/accessories-text-editor")]),
    ("ProductDelete", [BOX, ("badge", "actions/process-stop")]),
    ("ProductView", [BOX, ("badge", "actions/system-search")]),
    ("ProductAdd", [BOX, ("badge", "actions/list-add")]),
    ("Exchange", [("glyph", "exchange")]),
    ("Scanner", [("glyph", "scanner")]),
    ("Paragraph", [("glyph", "paragraph")]),
    ("MailInfo", [MAIL, ("badge", "status/dialog-information")]),
    ("MailWarning", [MAIL, ("badge", "status/dialog-warning")]),
    ("DocumentNumber", [DOC, badge_glyph("hash")]),
    ("DocumentInfo", [DOC, ("badge", "status/dialog-information")]),
    ("DocumentError", [DOC, ("badge", "status/dialog-error")]),
    ("Earth", [("tango", "categories/applications-internet")]),
    ("Message", [("tango", "apps/internet-group-chat")]),
    ("Money", [("glyph", "money")]),
    ("Photo", [("tango", "mimetypes/image-x-generic")]),
    ("Unlock", [("glyph", "unlock")]),
    ("Inbox", [("glyph", "inbox")]),
    ("NonProfit", [("glyph", "heart")]),
    ("UserMonitor", [("tango", "devices/computer"), badge_glyph("user")]),
    ("DoorExit", [("glyph", "door")]),
    ("Camera", [("tango", "devices/camera-photo")]),
    ("Elements", [("glyph", "elements")]),
    ("Sms", [("glyph", "sms")]),
    ("SplitWindow", [("glyph", "split_window")]),
    ("WindowWidth", [("glyph", "window_width")]),
    ("Stamp", [("glyph", "stamp")]),
    ("MessageEmpty", [("glyph", "message_empty")]),
    ("Fuel", [("glyph", "fuel")]),
    ("Car", [("glyph", "car")]),
    ("MailForward", [("tango", "actions/mail-forward")]),
    ("MailCheck", [MAIL, badge_glyph("check")]),
    ("MinusRed", [("glyph", "minus_red")]),
    ("Family", [("glyph", "family")]),
    ("Handshake", [("glyph", "handshake")]),
    ("Shield", [("glyph", "shield")]),
    ("RecycleBin", [("tango", "places/user-trash")]),
    ("Cup", [("glyph", "cup")]),
    ("Smoke", [("glyph", "smoke")]),
    ("Eat", [("glyph", "eat")]),
    ("Breakfast", [("glyph", "breakfast")]),
    ("Play", [("tango", "actions/media-playback-start")]),
    ("Pause", [("tango", "actions/media-playback-pause")]),
    ("Stop", [("tango", "actions/media-playback-stop")]),
    (None, []),  # the strips have room for one more cell
]

# Each name's layers; "FolderDocument" stands twice and is one drawing.
FIRST = {}
for cell_name, cell_layers in CELLS:
    FIRST.setdefault(cell_name, cell_layers)


def named(first, last):
    """Cells first..last - 1 of the named icon set."""
    return [layers for _, layers in CELLS[first:last]]


def picked(names):
    return [FIRST[name] for name in names]


def glyphs(*names):
    return [[("glyph", name)] for name in names]


# The language badges of the language indexes 0..6, in colours of the library's palette.
LANGUAGE_BADGES = [[("label", code, ",".join("%.2f" % c for c in color))]
                   for code, color in (("DE", DARK_GREY), ("NL", ORANGE), ("EN", BLUE), ("FR", DARK_GREEN),
                                       ("ES", RED), ("IT", GREEN), ("PL", PLUM))]

# Command images: these cells hold what the framework's default command images name; the others
# take the remaining names in table order.
COMMAND_IMAGE_COUNT = 84
COMMAND_IMAGE_CELLS = {0: "Back", 1: "document", 3: "close", 4: "shownormal", 5: "minimize", 14: "Landscape",
                       19: "info", 23: "view", 25: "Mail", 32: "printer"}


def command_images():
    placed = set(COMMAND_IMAGE_CELLS.values())
    rest = iter(name for name in FIRST if name is not None and name not in placed)
    return picked([COMMAND_IMAGE_CELLS.get(cell) or next(rest) for cell in range(COMMAND_IMAGE_COUNT)])


# Pictograms of option lists and option pages.
OPTION_ICONS = [
    "Gear", "User", "Users", "printer", "Mail", "Fonts", "Color", "Paragraph", "Disk", "Folder",
    "document", "Documents", "DocumentGear", "calendar1", "Clock", "Lock", "Unlock", "Shield", "Earth", "Cloud",
    "Refresh", "Import", "Export", "Adressbook", "IdCard", "Phone", "Home", "Book", "info", "Question",
    "Warning", "Table", "List", "Chart", "Pie", "Percent", "Calculator", "Money", "Invoice", "Barcode",
    "Product", "Photo", "Camera", "Scanner", "Stamp", "SplitWindow", "WindowWidth", "Elements", "Component",
]

# The options page's entries in the Metro look of the option icons, by the cells the page names:
# 0 backup (into an archive), 1 restore (out of it), 2 the settings, 3 the internet update, 4 the
# spelling, 5 the contacts, 6 the language, 7 the e-mail text, 8 the document archive. The option
# icons' own cells where one fits.
OPTION_PAGE = [
    [("tango", "mimetypes/package-x-generic"), ("badge", "actions/go-down")],
    [("tango", "mimetypes/package-x-generic"), ("badge", "actions/go-up")],
    FIRST["Gear"],
    FIRST["Refresh"],
    FIRST["Book"],
    FIRST["Adressbook"],
    FIRST["Earth"],
    FIRST["Mail"],
    FIRST["Documents"],
]

# The large icon strip of the Metro look: the named cells 0..63, except where the program shows its
# contacts by salutation (0 man, 1 woman, 6 persons, 7 family), its rubric symbols (2 business,
# 6 private), no contact (50) and a new document (57).
METRO_LARGE_CELLS = {0: [("glyph", "man")], 1: [("glyph", "woman")], 2: [("glyph", "briefcase")],
                     6: [("glyph", "persons")], 7: [("glyph", "family")], 50: [("glyph", "no_contact")],
                     57: [("glyph", "page"), badge_glyph("star")]}
METRO_LARGE = [METRO_LARGE_CELLS.get(cell, layers) for cell, layers in enumerate(named(0, 64))]

# The small icon strip: the named cells 0..63, except where lists show a contact by its
# salutation (0 man, 1 woman, 6 company, 7 family) and a stationery item by its kind (26 picture,
# 43 text).
SMALL_CELLS = {0: [("glyph", "man")], 1: [("glyph", "woman")], 6: [("glyph", "briefcase")],
               7: [("glyph", "family")], 26: [("glyph", "picture")], 43: [("glyph", "text")]}
SMALL = [SMALL_CELLS.get(cell, layers) for cell, layers in enumerate(named(0, 64))]


def symbols(names):
    """Cells by name: a cell of the named icon set, or else a glyph of this script."""
    return [FIRST[name] if name in FIRST else [("glyph", name)] for name in names]


# The group symbols of the contact sources, 32 cells each. The address books' groups start as
# private (6) and business (2), the other sources' as the standard group (7).
ADDRESS_BOOK_GROUPS = [
    "Users", "User", "briefcase", "Family", "Phone", "Mail", "Home", "Star", "heart", "Gift", "Book", "Music",
    "Car", "Cup", "Eat", "Handshake", "Earth", "calendar1", "Clock", "Camera", "Photo", "Notebook", "IdCard",
    "Adressbook", "Shield", "Cloud", "Stamp", "Lock", "Money", "Chart", "Breakfast", "Pie",
]
CUSTOMER_GROUPS = [
    "Users", "User", "briefcase", "Handshake", "Invoice", "Money", "Home", "Star", "Product", "Lieferung",
    "Shoppingcard", "Barcode", "Cash", "Creditcards", "Percent", "Calculator", "Chart", "Pie", "Earth", "Phone",
    "Mail", "Car", "Fuel", "Stamp", "Order", "Exchange", "Gift", "Shield", "Cloud", "Lock", "Clock", "NonProfit",
]

# The editor's formatting bar, in the order its page passes the commands.
EDITOR_BAR = [[("tango", "actions/format-text-bold")], [("tango", "actions/format-text-italic")],
              [("tango", "actions/format-text-underline")], [("tango", "actions/format-justify-left")],
              [("tango", "actions/format-justify-center")], [("tango", "actions/format-justify-right")],
              [("glyph", "text_colour")], [("glyph", "placeholder")]]

# The check box's states: unchecked and checked, a spare cell, then unchecked, checked and
# indeterminate disabled and enabled; the control picks state + 3 or state + 6.
CHECK_BOXES = (glyphs("check_box_unchecked_enabled", "check_box_checked_enabled") + [[]]
               + glyphs(*("check_box_%s_%s" % (state, look) for look in ("disabled", "enabled")
                          for state in ("unchecked", "checked", "mixed"))))

# "faded" is "on key" in light greys, the look of a disabled tool strip; "metro" is "on key" in the
# one ink of the flat look.
KEYED, TEMPLATE, FADED, METRO = "on key", "template", "faded", "metro"

# strip file, the resource ids that name it, cell width and height, form, layers per cell
STRIPS = [
    ("icons_light_1.png", ("IDB_ICONS_LIGHT_1", "IDB_METRO_ICONS_LIGHT_1", "IDB_ICON_STRIP_32"), 32, 32, KEYED,
     named(0, 64)),
    ("icons_light_2.png", ("IDB_ICONS_LIGHT_2", "IDB_METRO_ICONS_LIGHT_2"), 32, 32, KEYED, named(64, 128)),
    ("icons_light_3.png", ("IDB_ICONS_LIGHT_3",), 32, 32, KEYED, named(128, 136)),
    ("icons_dark_1.png", ("IDB_ICONS_DARK_1", "IDB_METRO_ICONS_DARK_1"), 32, 32, TEMPLATE, named(0, 64)),
    ("icons_dark_2.png", ("IDB_ICONS_DARK_2", "IDB_METRO_ICONS_DARK_2"), 32, 32, TEMPLATE, named(64, 128)),
    ("icons_dark_3.png", ("IDB_ICONS_DARK_3",), 32, 32, TEMPLATE, named(128, 136)),
    ("icon_strip_16.png", ("IDB_ICON_STRIP_16",), 16, 16, KEYED, SMALL),
    ("group_symbols_address_book.png", ("IDB_GROUP_SYMBOLS_ADDRESS_BOOK",), 16, 16, KEYED,
     symbols(ADDRESS_BOOK_GROUPS)),
    ("group_symbols.png", ("IDB_GROUP_SYMBOLS",), 16, 16, KEYED, symbols(CUSTOMER_GROUPS)),
    ("option_icons.png", ("IDB_OPTION_ICONS",), 32, 32, KEYED, picked(OPTION_ICONS)),
    ("metro_icons_32.png", ("IDB_METRO_ICON_STRIP_32",), 32, 32, METRO, METRO_LARGE),
    ("metro_option_icons.png", ("IDB_METRO_OPTION_ICONS",), 32, 32, METRO, picked(OPTION_ICONS)),
    ("option_page_icons.png", ("IDB_OPTION_PAGE_ICONS",), 32, 32, METRO, OPTION_PAGE),
    # Beside the e-mail text's link to the placeholder menu: the editor's placeholder symbol, at
    # the size of a command image.
    ("mail_placeholder.png", ("IDB_OPTION_MAIL_PICTURE",), 24, 24, METRO, glyphs("placeholder")),
    ("program_icon_scrivlo.png", ("IDB_PROGRAM_ICON",), 32, 32, KEYED, [[("glyph", "page")]]),
    ("copy_address.png", ("IDB_COPY_ADDRESS_BUTTON",), 24, 24, KEYED, glyphs("clipboard")),
    ("command_images_16.png", ("IDB_COMMAND_IMAGES_16",), 16, 16, KEYED, command_images()),
    ("command_images_18.png", ("IDB_COMMAND_IMAGES_18",), 18, 18, KEYED, command_images()),
    ("command_images_24.png", ("IDB_COMMAND_IMAGES_24",), 24, 24, KEYED, command_images()),
    ("menu_check_marks.png", ("IDB_MENU_CHECK_MARKS",), 16, 16, KEYED, glyphs("tick", "radio_dot")),
    ("prev_next_arrows.png", ("IDB_PREV_NEXT_ARROWS",), 32, 32, TEMPLATE, glyphs("circle_left", "circle_right")),
    ("markup_tag_icons.png", ("IDB_MARKUP_TAG_ICONS",), 32, 32, TEMPLATE, picked(["view", "Gear", "Tablet"])),
    ("help_pane_buttons.png", ("IDB_HELP_PANE_BUTTONS",), 16, 16, KEYED, glyphs("expand", "collapse")),
    ("button_arrows.png", ("IDB_BUTTON_ARROWS",), 16, 8, TEMPLATE, glyphs("arrow_up", "arrow_down")),
    ("bar_arrows.png", ("IDB_BUTTON_BAR_ARROWS",), 10, 10, KEYED, glyphs("bar_up", "bar_down", "bar_down_button")),
    ("editor_bar.png", ("IDB_EDITOR_BAR",), 22, 22, KEYED, EDITOR_BAR),
    ("editor_bar_disabled.png", ("IDB_EDITOR_BAR_DISABLED",), 22, 22, FADED, EDITOR_BAR),
    ("ruler_markers.png", ("IDB_RULER_MARKERS",), 16, 16, KEYED,
     glyphs("ruler_left", "ruler_right", "ruler_tab", "ruler_tab_removed")),
    ("check_boxes.png", ("IDB_CHECK_BOX_IMAGES",), 16, 16, KEYED, CHECK_BOXES),
    ("rating_stars.png", ("IDB_RATING_STARS",), 32, 32, KEYED, glyphs("star", "star_grey")),
    ("language_icon.png", ("IDB_LANGUAGE_ICON",), 32, 32, KEYED, [[("tango", "apps/preferences-desktop-locale")]]),
    ("date_format_icon.png", ("IDB_DATE_FORMAT_ICON",), 32, 32, KEYED, [[("tango", "apps/office-calendar")]]),
    ("language_badges.png", ("IDB_LANGUAGE_BADGES",), 32, 32, KEYED, LANGUAGE_BADGES),
    ("program_icon.png", ("IDB_FRAMEWORK_PROGRAM_ICON",), 32, 32, KEYED, [[("tango", "apps/accessories-text-editor")]]),
    # The serial-letter choice: a stack of letters beside "Serienbrief", one letter beside
    # "Einzel-Dokument".
    ("serial_letters.png", ("IDB_SERIAL_LETTERS",), 32, 32, KEYED,
     [[("tango", "mimetypes/x-office-document", 24, 8, 0), ("tango", "mimetypes/x-office-document", 24, 4, 4),
       ("tango", "mimetypes/x-office-document", 24, 0, 8)]]),
    ("single_letter.png", ("IDB_SINGLE_LETTER",), 32, 32, KEYED, [[DOC]]),
    ("edit_document.png", ("IDB_EDIT_DOCUMENT",), 32, 32, KEYED, [[DOC, ("badge", "apps/accessories-text-editor")]]),
    ("save_document.png", ("IDB_SAVE_DOCUMENT",), 32, 32, KEYED, [[("tango", "actions/document-save")]]),
]

# Logos: file, id, width, height, text and the glyph beside it. The left bar's (own and partner
# edition), and the about dialog's of the own and of a partner edition.
LOGOS = [
    ("left_bar_logo.png", "IDB_LEFT_BAR_LOGO", 120, 25, "scrivlo", "page"),
    ("left_bar_partner_logo.png", "IDB_LEFT_BAR_PARTNER_LOGO", 120, 25, "Partner", "leaf"),
    ("own_logo.png", "IDB_OWN_LOGO", 120, 25, "Ostrevi", "page"),
    ("partner_logo.png", "IDB_PARTNER_LOGO", 120, 25, "Partner", "page"),
]
CURSOR = ("hand.png", "IDC_HAND_FALLBACK", 32, (11, 1))
# The main window's icon: the program icon's drawing with transparency instead of the key colour.
FRAME_ICON = ("program_icon_scrivlo_frame.png", "IDR_MAINFRAME", 32, [("glyph", "page")])


def table_names():
    with open(os.path.join(ROOT, "framework", "controls", "icon_name_table.cpp"), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("BuildIconNameArray(arrIconNames, {"):].split("}", 1)[0]
    body = re.sub(r"//[^\n]*", "", body)
    return re.findall(r'"([^"]*)"', body)


def light_pixel(rgba):
    r, g, b, a = rgba
    return KEY if a < 0.5 else tuple(round(c * 255) for c in (r, g, b))


def dark_pixel(rgba):
    r, g, b, a = rgba
    if a < 0.3:
        return (0, 0, 0)  # soft shadows would show as a glow
    luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b
    level = round(255 * a * min(1.0, max(0.42, 1.3 - luminance)))
    return (level, level, level)


def metro_pixel(rgba):
    """The flat look: the drawing in one ink, its darkest strokes full, lighter surfaces as tints of
    the ink on white, everything less than half opaque the key colour."""
    r, g, b, a = rgba
    if a < 0.5:
        return KEY
    luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b
    strength = min(1.0, max(0.3, 1.25 - luminance))
    return tuple(round(255 * (1 - strength * (1 - c))) for c in METRO_INK)


def faded_pixel(rgba):
    r, g, b, a = rgba
    if a < 0.5:
        return KEY
    luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b
    level = round(255 * (0.55 + 0.35 * luminance))
    return (level, level, level)


def rc_names():
    """The ids that resources/scrivlo.rc gives each image file."""
    with open(os.path.join(ROOT, "resources", "scrivlo.rc"), encoding="utf-8") as f:
        text = f.read()
    names = {}
    for rc_id, file_name in re.findall(r'^(\w+)\s+(?:BITMAP|CURSOR|ICON)\s+"images/([^"]+)"', text, re.M):
        names.setdefault(file_name, set()).add(rc_id)
    return names


def text_layer(text, width, height, x, baseline, size, color, centred=False):
    """The text in the library's palette, rendered by ImageMagick, as straight RGBA floats; centred
    in the picture instead of at (x, baseline) when asked."""
    fill = "#%02x%02x%02x" % tuple(round(c * 255) for c in color)
    place = ["-gravity", "center", "-annotate", "+0+0"] if centred else ["-annotate", "+%d+%d" % (x, baseline)]
    raw = subprocess.run(["convert", "-size", "%dx%d" % (width, height), "xc:none", "-font", FONT,
                          "-pointsize", str(size), "-fill", fill] + place + [text,
                          "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return [[[raw[(y * width + px) * 4 + c] / 255 for c in range(4)] for px in range(width)] for y in range(height)]


def logo_rows(width, height, text, glyph_name):
    picture = new_cell(width, height)
    glyph = new_cell(height, height)
    draw_glyph(glyph_name, Painter(glyph, height / UNIT))
    outline(glyph)
    paste(picture, glyph, 2, 0)
    paste(picture, text_layer(text, width, height, height + 6, 19, 18, BLUE), 0, 0)
    return [[tuple(round(255 * (c * a + (1 - a))) for c in (r, g, b)) for r, g, b, a in row] for row in picture]


def cursor_rows(size):
    picture = new_cell(size, size)
    Painter(picture).fill(hand(1.3), (0.0, 0.0, 0.0))
    Painter(picture).fill(hand(0), WHITE)
    return [[tuple(round(c * 255) for c in pixel) for pixel in row] for row in picture]


def write_png(path, width, rows, color_type=2, text=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", width, len(rows), 8, color_type, 0, 0, 0)
    texts = b"".join(chunk(b"tEXt", key.encode() + b"\0" + value.encode()) for key, value in (text or {}).items())
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + texts
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    names = [name for name, _ in CELLS if name is not None]
    if names != table_names():
        sys.exit("the cells do not follow the icon name table")
    ids = rc_names()
    expected = {file_name: set(rc_ids) for file_name, rc_ids, *_ in STRIPS}
    for logo_file, logo_id, *_ in LOGOS:
        expected[logo_file] = {logo_id}
    expected[CURSOR[0]] = {CURSOR[1]}
    expected[FRAME_ICON[0]] = {FRAME_ICON[1]}
    if ids != expected:
        sys.exit("resources/scrivlo.rc names the images otherwise: %s" % sorted(set(ids.items()) ^ set(expected.items())))
    folder = os.path.join(ROOT, "resources", "images")
    built = {}

    def cell_of(layers, width, height):
        key = (repr(layers), width, height)
        if key not in built:
            built[key] = build_cell(layers, width, height)
        return built[key]

    # Two names on one picture would make the icons of two meanings indistinguishable.
    drawings = {}
    for name, layers in CELLS:
        drawing = repr(cell_of(layers, UNIT, UNIT))
        if name is not None and drawings.setdefault(drawing, name) != name:
            sys.exit("%s and %s share a drawing" % (drawings[drawing], name))
    for file_name, _, cell_width, cell_height, form, cells in STRIPS:
        convert = {KEYED: light_pixel, TEMPLATE: dark_pixel, FADED: faded_pixel, METRO: metro_pixel}[form]
        strip = [cell_of(layers, cell_width, cell_height) for layers in cells]
        width = len(cells) * cell_width
        rows = [[convert(strip[x // cell_width][y][x % cell_width]) for x in range(width)] for y in range(cell_height)]
        if form in (KEYED, FADED, METRO):
            # The loaders take an image whose top-left pixel is the key colour as keyed; small
            # library icons reach into that corner with the rounding of a page.
            for x in range(0, width, cell_width):
                rows[0][x] = KEY
        write_png(os.path.join(folder, file_name), width, rows)
    for logo_file, _, logo_width, logo_height, logo_text, logo_glyph in LOGOS:
        write_png(os.path.join(folder, logo_file), logo_width,
                  logo_rows(logo_width, logo_height, logo_text, logo_glyph))
    icon_file, _, icon_size, icon_layers = FRAME_ICON
    write_png(os.path.join(folder, icon_file), icon_size,
              [[tuple(round(c * 255) for c in pixel) for pixel in row] for row in cell_of(icon_layers, icon_size, icon_size)],
              6)
    cursor_file, _, cursor_size, (hot_x, hot_y) = CURSOR
    write_png(os.path.join(folder, cursor_file), cursor_size, cursor_rows(cursor_size), 6,
              {"hotspot": "%d,%d" % (hot_x, hot_y)})


if __name__ == "__main__":
    main()

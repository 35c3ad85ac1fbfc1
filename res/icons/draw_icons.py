#!/usr/bin/env python3
"""Draws Vellumark's icons in the 16-colour palette and writes them as XPM and PNG.

Run from anywhere: python3 res/icons/draw_icons.py. The 16-pixel pictures are drawn by hand
below; the larger ones are built from crisp shapes (no anti-aliasing).

The same pictures are also drawn as vectors (SVG), which the window renders at every other size
(24, 32, 48 pixels and twice that on a doubled screen) so nothing is ever pixel-doubled; they are
written to res/icons/vectors.h for the program and as .svg files. The application icon's PNG
sizes for the hicolor theme (16 to 256 pixels) are rendered from its SVG with rsvg-convert
(Debian package librsvg2-bin) when it is there.
"""
import os
import shutil
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours; '.' is transparent.
PALETTE = {
    'k': (0x00, 0x00, 0x00), 'r': (0x80, 0x00, 0x00), 'g': (0x00, 0x80, 0x00),
    'o': (0x80, 0x80, 0x00), 'n': (0x00, 0x00, 0x80), 'p': (0x80, 0x00, 0x80),
    't': (0x00, 0x80, 0x80), 's': (0xC0, 0xC0, 0xC0), 'd': (0x80, 0x80, 0x80),
    'R': (0xFF, 0x00, 0x00), 'G': (0x00, 0xFF, 0x00), 'Y': (0xFF, 0xFF, 0x00),
    'B': (0x00, 0x00, 0xFF), 'M': (0xFF, 0x00, 0xFF), 'C': (0x00, 0xFF, 0xFF),
    'w': (0xFF, 0xFF, 0xFF),
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c, clip=None):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    if clip is None or clip(x, y):
                        self.set(x, y, c)

    def poly(self, points, c, clip=None):
        for y in range(self.h):
            yc = y + 0.5
            xs = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(self.w):
                    if a <= x + 0.5 < b and (clip is None or clip(x, y)):
                        self.set(x, y, c)

    def paste(self, rows, ox=0, oy=0):
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c != '.':
                    self.set(ox + x, oy + y, c)

    def rows(self):
        return [''.join(r) for r in self.px]


def art(text):
    rows = [r for r in text.strip('\n').split('\n')]
    width = max(len(r) for r in rows)
    return [r.ljust(width, '.') for r in rows]


# --- 16-pixel pieces --------------------------------------------------------------------

FOLDER = art("""
................
................
................
.kkkkk..........
kYwYwYk.........
kwYYYYYkkkkkkk..
kYYYYYYYYYYYYok.
kYYYYYYYYYYYYok.
kYYYYYYYYYYYYok.
kYYYYYYYYYYYYok.
kYYYYYYYYYYYYok.
kYYYYYYYYYYYYok.
kYYYYYYYYYYYYok.
koooooooooooook.
.kkkkkkkkkkkkk..
""")

PAGE = art("""
.kkkkkkkk.......
.kwwwwwwkk......
.kwwwwwwksk.....
.kwddddwkssk....
.kwwwwwwkkkkk...
.kwddddddddwk...
.kwwwwwwwwwwk...
.kwddddddddwk...
.kwwwwwwwwwwk...
.kwddddddddwk...
.kwwwwwwwwwwk...
.kwddddddddwk...
.kwwwwwwwwwwk...
.kwwwwwwwwwwk...
.kkkkkkkkkkkk...
""")

GLOBE = art("""
...kkkkk...
..kBGGBBk..
.kBGGGBBBk.
kBBGGBBGGBk
kBBBGBBGGGk
kBBBBBBBGBk
kGBBBBBBBBk
kGGBBBGGBBk
.kGBBBGGBk.
..kBBBBBk..
...kkkkk...
""")

PLUS = art("""
..kkk..
..kGk..
kkkGkkk
kGGGGGk
kkkGkkk
..kGk..
..kkk..
""")

CROSS = art("""
RR...RR
RRR.RRR
.RRRRR.
..RRR..
.RRRRR.
RRR.RRR
RR...RR
""")

PENCIL = art("""
......kk
.....kRRk
....kRRk.
...kRRk..
..kRRk...
.kwRk....
.kwk.....
kkk......
""")

ARROW_RIGHT = art("""
....k...
....kk..
kkkkkGk.
kGGGGGGk
kkkkkGk.
....kk..
....k...
""")

UNDO = art("""
................
................
.....kkkkkk.....
...kkBBBBBBkk...
..kBBBkkkkBBBk..
.kBBkk....kkBBk.
kkkkkkk.....kBBk
.kBBBk.......kBk
..kBk........kBk
...k........kBBk
...........kBBk.
.......kkkkBBk..
.......kBBBBk...
.......kkkkk....
................
................
""")

FLOPPY = art("""
................
kkkkkkkkkkkkkkk.
knkwwwwwwwwknnk.
knkwwwwwwwwknnk.
knkwddddddwknnk.
knkwwwwwwwwknnk.
knkwddddddwknnk.
knkwwwwwwwwknnk.
knnkkkkkkkknnnk.
knnnnnnnnnnnnnk.
knnksssssssknnk.
knnkssskkssknnk.
knnkssskkssknnk.
knnkssskkssknnk.
.kkkkkkkkkkkkkk.
""")

DROPDOWN = art("""
................
................
................
................
kkkkkkkkkkkkkkkk
kwwwwwwwwwksssdk
kwddddddwwksssdk
kwwwwwwwwwkskkdk
kwddddwwwwksksdk
kwwwwwwwwwksssdk
kkkkkkkkkkkkkkkk
""")


def compose(*layers):
    c = Canvas(16, 16)
    for rows, ox, oy in layers:
        c.paste(rows, ox, oy)
    return c.rows()


def back_page():
    # A second sheet behind the first, for the merge picture.
    rows = [r.replace('w', 's').replace('d', 's') for r in PAGE]
    return rows


TOOLBAR = [
    compose((DROPDOWN, 0, 0)),                                          # 32828 placeholder
    compose((FOLDER, 0, 0), (PLUS, 9, 0)),                              # 32774 add group
    compose((FOLDER, 0, 0), (CROSS, 9, 9)),                             # 32773 delete group
    compose((FOLDER, 0, 0), (PENCIL, 7, 7)),                            # 32791 rename group
    compose((FOLDER, 0, 0), (GLOBE, 5, 5)),                             # 32806 group as HTML
    compose((PAGE, 0, 0), (PENCIL, 7, 7)),                              # 32792 edit
    compose((FOLDER, 2, 1), (ARROW_RIGHT, 0, 8)),                       # 32790 move
    compose((GLOBE, 0, 4), (PLUS, 9, 0)),                               # 32787 add URL
    compose((GLOBE, 0, 4), (CROSS, 9, 9)),                              # 32775 delete URL
    compose((UNDO, 0, 0)),                                              # 32799 restore deleted
    compose((FLOPPY, 0, 0)),                                            # 32802 save as shortcut
    compose((PAGE, 0, 0), (ARROW_RIGHT, 8, 8)),                         # 32780 export set
    compose((PAGE, 4, 0), (ARROW_RIGHT, 0, 8)),                         # 32781 import set
    compose((back_page(), 3, 1), (PAGE, 0, 0), (PLUS, 9, 9)),           # 32801 merge set
]

# --- Application icon: a navy book with a gold globe and a red ribbon ---------------------

APP_16 = art("""
................
..kkkkkkkkkkk...
.ktnnnnnnnnnkk..
.ktnnnnnnnnnkwk.
.ktnnnkkknnnkwk.
.ktnnkYoYknnkwk.
.ktnkYYoYYknkwk.
.ktnkoooookn kwk.
.ktnkYYoYYknkwk.
.ktnnkYoYknnkwk.
.ktnnnkkknnnkwk.
.ktnnnnnnnnnkwk.
.ktnnnnnnnnnkwk.
.kkkkkkkRRkkkwk.
..kwwwwwRRwwwk..
..kkkkkkRRkkkk..
""".replace(' ', ''))


def draw_app(size):
    if size == 16:
        c = Canvas(16, 16)
        c.paste(APP_16)
        return c.rows()
    u = size / 32.0

    def s(v):
        return int(round(v * u))

    c = Canvas(size, size)
    # Page block behind the cover, seen on the right and at the bottom.
    c.rect(s(6), s(3), s(28), s(29), 'k')
    c.rect(s(7), s(4), s(27), s(28), 'w')
    for y in range(s(6), s(28), max(2, s(2))):
        c.line(s(24), y, s(27), y, 's')
    c.rect(s(7), s(26), s(27), s(26), 's')
    # Cover.
    c.rect(s(3), s(1), s(24), s(26), 'k')
    c.rect(s(4), s(2), s(23), s(25), 'n')
    c.rect(s(4), s(2), s(6), s(25), 't')
    c.line(s(7), s(2), s(7), s(25), 'k')
    # Gold globe on the cover.
    cx, cy, r = s(15.5), s(12), s(6)
    c.disc(cx, cy, r + 1, 'k')
    c.disc(cx, cy, r, 'Y')
    inside = lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= (r - 0.5) ** 2
    c.poly([(cx - 0.5, cy - r), (cx + 0.5, cy - r), (cx + 0.5, cy + r), (cx - 0.5, cy + r)],
           'o', inside)
    c.poly([(cx - r, cy - 0.5), (cx + r, cy - 0.5), (cx + r, cy + 0.5), (cx - r, cy + 0.5)],
           'o', inside)
    ring = lambda x, y: inside(x, y) and abs(((x + 0.5 - cx) / (r * 0.55)) ** 2 +
                                               ((y + 0.5 - cy) / r) ** 2 - 1) < 0.25
    c.disc(cx, cy, r, 'o', ring)
    # Title bars under the globe.
    c.rect(s(10), s(21), s(21), s(21), 'Y')
    c.rect(s(12), s(23), s(19), s(23), 'Y')
    # Ribbon hanging out at the bottom, with a notch.
    x0, x1 = s(19), s(21)
    c.rect(x0 - 1, s(26), x1 + 1, s(31), 'k')
    c.rect(x0, s(26), x1, s(31), 'R')
    c.rect(x1, s(26), x1, s(31), 'r')
    c.poly([(x0, s(32)), (x1 + 1, s(32)), ((x0 + x1 + 1) / 2, s(32) - max(2, s(3)))], '.')
    return c.rows()


# --- Bookmark icons -----------------------------------------------------------------------

def globe(c, cx, cy, r):
    c.disc(cx, cy, r + 1, 'k')
    c.disc(cx, cy, r, 'B')
    inside = lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r
    for (ax, ay, ar) in [(-0.35, -0.45, 0.38), (-0.55, 0.0, 0.3), (0.35, 0.1, 0.42),
                         (0.15, 0.55, 0.3), (0.55, -0.5, 0.22)]:
        c.disc(cx + ax * r, cy + ay * r, ar * r, 'g', inside)
    for (ax, ay, ar) in [(-0.4, -0.5, 0.22), (0.4, 0.05, 0.25)]:
        c.disc(cx + ax * r, cy + ay * r, ar * r, 'G', inside)
    shine = lambda x, y: inside(x, y) and (x + 0.5 - (cx - 0.45 * r)) ** 2 + \
        (y + 0.5 - (cy - 0.45 * r)) ** 2 <= (0.18 * r) ** 2
    c.disc(cx, cy, r, 'C', shine)


def page(c, x0, y0, x1, y1, fold):
    c.poly([(x0, y0), (x1 - fold + 1, y0), (x1 + 1, y0 + fold), (x1 + 1, y1 + 1), (x0, y1 + 1)], 'k')
    c.poly([(x0 + 1, y0 + 1), (x1 - fold + 1, y0 + 1), (x1, y0 + fold), (x1, y1), (x0 + 1, y1)], 'w')
    c.poly([(x1 - fold + 1, y0 + 1), (x1, y0 + fold), (x1 - fold + 1, y0 + fold)], 's')
    c.line(x1 - fold + 1, y0, x1 - fold + 1, y0 + fold, 'k')
    c.line(x1 - fold + 1, y0 + fold, x1, y0 + fold, 'k')


BOOKMARK_135_16 = art("""
..kkkkkkkk......
..kwwwwwwkk.....
..kwwwwwwksk....
..kwwkkkkkkkk...
..kwkBGGBBBGk...
..kkBGGGBBBBBk..
..kkBBGBBGGBBk..
..kkBBBBBGGGBk..
..kkGBBBBBGBBk..
..kkGGBBBBBBBk..
..kkBGGBBGBBBk..
..kwkBBBBGGBk...
..kwwkkkkkkkk...
..kwwwwwwwwwk...
..kkkkkkkkkkk...
................
""")

BOOKMARK_133_16 = art("""
................
...kkkkkkkkk....
...kYYYYYYYok...
...kYooooooYk...
...kYYYYYYYok...
...kYooooooYk...
...kYYYYYYYok...
...kYooooYkkkk..
...kYYYYYkRRRk..
...kYoooYkRRRk..
...kYYYYYkRRRk..
...kkkkkkkRRRk..
.........kRkRk..
.........kk.kk..
................
................
""")


def draw_bookmark(which, size):
    if size == 16:
        c = Canvas(16, 16)
        c.paste(BOOKMARK_135_16 if which == 135 else BOOKMARK_133_16)
        return c.rows()
    c = Canvas(32, 32)
    if which == 135:
        # A web page with the globe in front of it.
        page(c, 5, 1, 24, 28, 6)
        for y in (10, 13):
            c.line(8, y, 21, y, 'd')
        c.line(8, 7, 15, 7, 'd')
        globe(c, 19, 20, 9.5)
    else:
        # A card of vellum in a red ribbon's loop, drawn the old way.
        c.rect(4, 2, 23, 28, 'k')
        c.rect(5, 3, 22, 27, 'Y')
        c.rect(22, 3, 22, 27, 'o')
        c.rect(5, 27, 22, 27, 'o')
        for y in range(7, 25, 3):
            c.line(8, y, 19, y, 'o')
        c.rect(17, 0, 25, 31, 'k')
        c.rect(18, 0, 24, 31, 'R')
        c.rect(24, 0, 24, 31, 'r')
        c.rect(18, 0, 18, 31, 'w')
        c.poly([(17.5, 32), (25.5, 32), (21.5, 27)], '.')
        c.line(18, 31, 21, 28, 'k')
        c.line(24, 31, 21, 28, 'k')
    return c.rows()


# --- Vectors --------------------------------------------------------------------------------
# Each piece is SVG drawn on the same 16-unit grid as its pixels, placed by the same offsets.

GOLD, GOLD_DARK = '#f5c542', '#a67c00'
EDGE = 'stroke="#000" stroke-width="1" stroke-linejoin="round"'

SVG_FOLDER = ('<path d="M0.5 13.5V4.5L1.5 3.5H5.5L6.5 4.5V5.5H13.5V13.5Z" fill="%s" %s/>'
              '<path d="M1 12.75H13" stroke="%s" stroke-width="1.5"/>'
              '<path d="M1.5 5V4.8L2 4.3H5.1" stroke="#fff" stroke-width="0.8" fill="none"/>'
              % (GOLD, EDGE, GOLD_DARK))

SVG_PAGE = ('<path d="M1.5 0.5H8.5L12.5 4.5V14.5H1.5Z" fill="#fff" %s/>'
            '<path d="M8.5 0.5V4.5H12.5" fill="#c0c0c0" %s/>'
            '<path d="M3.5 3.5H6.5M3.5 6.5H10.5M3.5 8.5H10.5M3.5 10.5H10.5M3.5 12.5H10.5" '
            'stroke="#808080" stroke-width="1"/>' % (EDGE, EDGE))

SVG_GLOBE = ('<circle cx="5.5" cy="5.5" r="5" fill="#2a5bd7"/>'
             '<path d="M2.2 2.6C3.6 2.4 4.6 3.4 4.2 4.6C3.8 5.8 2.4 5.6 1.6 6.9C1 5.3 1.2 3.8 2.2 2.6Z'
             'M6.8 2.2C8.4 2.4 9.8 3.6 10.2 5.4C9.2 5.6 8.6 4.8 8 5.6C7.4 6.6 8.6 7.8 7.6 9.6'
             'C6.4 9 6.6 7.4 5.8 6.8C5 6.2 5.6 4.4 6.6 4C7.4 3.6 6.6 3 6.8 2.2Z" fill="#2db84d"/>'
             '<circle cx="5.5" cy="5.5" r="5" fill="none" %s/>' % EDGE)

SVG_PLUS = ('<path d="M2.5 0.5H4.5V2.5H6.5V4.5H4.5V6.5H2.5V4.5H0.5V2.5H2.5Z" fill="#1fbf3f" %s/>'
            % EDGE)

SVG_CROSS = ('<path d="M1 1L6 6M6 1L1 6" stroke="#e01b24" stroke-width="2.2" '
             'stroke-linecap="round"/>')

SVG_PENCIL = ('<path d="M0.8 7.2L1.4 5.2L6.2 0.4L7.6 1.8L2.8 6.6Z" fill="#e01b24" %s/>'
              '<path d="M0.8 7.2L1.4 5.2L2.8 6.6Z" fill="#f6d9a8"/>'
              '<path d="M0.8 7.2L1.1 6.2L1.8 6.9Z" fill="#000"/>' % EDGE)

SVG_ARROW = ('<path d="M0.5 2.5H4.5V0.5L7.5 3.5L4.5 6.5V4.5H0.5Z" fill="#1fbf3f" %s/>' % EDGE)

SVG_UNDO = ('<path d="M4.2 6.2A5 5 0 1 1 8 13" fill="none" stroke="#000" stroke-width="3.2" '
            'stroke-linecap="round"/>'
            '<path d="M4.2 6.2A5 5 0 1 1 8 13" fill="none" stroke="#2a5bd7" stroke-width="1.8" '
            'stroke-linecap="round"/>'
            '<path d="M0.5 6.5H6.5L3.5 10Z" fill="#2a5bd7" %s/>' % EDGE)

SVG_FLOPPY = ('<path d="M0.5 1.5H13.5L14.5 2.5V14.5H0.5Z" fill="#1c3d8f" %s/>'
              '<rect x="3" y="2" width="9" height="6" fill="#fff" stroke="#000" stroke-width="0.8"/>'
              '<path d="M4.5 4.2H10.5M4.5 6.2H10.5" stroke="#808080" stroke-width="0.8"/>'
              '<rect x="4" y="10" width="7" height="4.5" fill="#c0c0c0" stroke="#000" '
              'stroke-width="0.8"/><rect x="7.5" y="11" width="1.6" height="2.6" fill="#000"/>'
              % EDGE)

SVG_DROPDOWN = ('<rect x="0.5" y="4.5" width="15" height="7" fill="#fff" %s/>'
                '<rect x="10.5" y="4.5" width="5" height="7" fill="#c0c0c0" %s/>'
                '<path d="M11.8 7H14.2L13 8.6Z" fill="#000"/>'
                '<path d="M2.5 8H8" stroke="#808080" stroke-width="1"/>' % (EDGE, EDGE))


def svg_back_page():
    return SVG_PAGE.replace('fill="#fff"', 'fill="#c0c0c0"')


def svg_compose(*layers):
    body = ''.join('<g transform="translate(%g %g)">%s</g>' % (ox, oy, piece)
                   for piece, ox, oy in layers)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" '
            'viewBox="0 0 16 16">%s</svg>' % body)


SVG_TOOLBAR = [
    svg_compose((SVG_DROPDOWN, 0, 0)),
    svg_compose((SVG_FOLDER, 0, 0), (SVG_PLUS, 9, 0)),
    svg_compose((SVG_FOLDER, 0, 0), (SVG_CROSS, 9, 9)),
    svg_compose((SVG_FOLDER, 0, 0), (SVG_PENCIL, 7, 7)),
    svg_compose((SVG_FOLDER, 0, 0), (SVG_GLOBE, 5, 5)),
    svg_compose((SVG_PAGE, 0, 0), (SVG_PENCIL, 7, 7)),
    svg_compose((SVG_FOLDER, 2, 1), (SVG_ARROW, 0, 8)),
    svg_compose((SVG_GLOBE, 0, 4), (SVG_PLUS, 9, 0)),
    svg_compose((SVG_GLOBE, 0, 4), (SVG_CROSS, 9, 9)),
    svg_compose((SVG_UNDO, 0, 0)),
    svg_compose((SVG_FLOPPY, 0, 0)),
    svg_compose((SVG_PAGE, 0, 0), (SVG_ARROW, 8, 8)),
    svg_compose((SVG_PAGE, 4, 0), (SVG_ARROW, 0, 8)),
    svg_compose((svg_back_page(), 3, 1), (SVG_PAGE, 0, 0), (SVG_PLUS, 9, 9)),
]

SVG_APP = """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">
  <defs>
    <linearGradient id="cover" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#27408b"/><stop offset="1" stop-color="#101f52"/>
    </linearGradient>
    <radialGradient id="gold" cx="0.35" cy="0.3" r="0.8">
      <stop offset="0" stop-color="#ffe680"/><stop offset="1" stop-color="#d49a00"/>
    </radialGradient>
  </defs>
  <path d="M6.5 3.5H27.5V28.5H6.5Z" fill="#fff" stroke="#000" stroke-width="0.9"/>
  <path d="M24.5 6.5H27M24.5 9H27M24.5 11.5H27M24.5 14H27M24.5 16.5H27M24.5 19H27M24.5 21.5H27M24.5 24H27M7 27.5H27"
        stroke="#c0c0c0" stroke-width="0.7"/>
  <path d="M4 1.5H23.5Q24.5 1.5 24.5 2.5V25.5Q24.5 26.5 23.5 26.5H4Q3 26.5 3 25.5V2.5Q3 1.5 4 1.5Z"
        fill="url(#cover)" stroke="#000" stroke-width="0.9"/>
  <path d="M4 2.2H6.6V25.8H4Z" fill="#1f8a8a"/>
  <path d="M7.2 2V26" stroke="#000" stroke-width="0.6"/>
  <circle cx="15.8" cy="12" r="6.4" fill="url(#gold)" stroke="#000" stroke-width="0.8"/>
  <ellipse cx="15.8" cy="12" rx="3.2" ry="6.1" fill="none" stroke="#8a6400" stroke-width="0.7"/>
  <path d="M15.8 5.8V18.2M9.6 12H22M10.6 8.6H21M10.6 15.4H21" stroke="#8a6400" stroke-width="0.7"/>
  <path d="M10.5 21.3H21.2M12.5 23.3H19.2" stroke="#f5c542" stroke-width="0.9" stroke-linecap="round"/>
  <path d="M19 26.5V31.5L20.2 30L21.4 31.5V26.5Z" fill="#e01b24" stroke="#000" stroke-width="0.6"
        stroke-linejoin="round"/>
</svg>
"""

SVG_BOOKMARK_135 = ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
                    'viewBox="0 0 32 32"><g transform="scale(2)">'
                    '<g transform="translate(1 0)">%s</g><g transform="translate(4.5 4.5)">%s</g>'
                    '</g></svg>' % (SVG_PAGE, SVG_GLOBE))

SVG_BOOKMARK_133 = """<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <path d="M4.5 2.5H23.5V28.5H4.5Z" fill="#ffff00" stroke="#000" stroke-width="1"/>
  <path d="M8 7.5H20M8 10.5H20M8 13.5H20M8 16.5H20M8 19.5H20M8 22.5H20" stroke="#808000"
        stroke-width="1"/>
  <path d="M17.5 0H25.5V31.5L21.5 27.5L17.5 31.5Z" fill="#ff0000" stroke="#000" stroke-width="1"
        stroke-linejoin="round"/>
  <path d="M18.6 0.5V29.5" stroke="#fff" stroke-width="0.8"/>
</svg>
"""


def c_string(text):
    return 'R"svg(' + text + ')svg"'


def write_vectors():
    with open(os.path.join(HERE, 'vectors.h'), 'w') as f:
        f.write('// Written by draw_icons.py: the pictures as SVG, for every size but 16 pixels.\n')
        f.write('#pragma once\n\n')
        f.write('static const char* const svg_app = %s;\n' % c_string(SVG_APP))
        f.write('static const char* const svg_bookmark_133 = %s;\n' % c_string(SVG_BOOKMARK_133))
        f.write('static const char* const svg_bookmark_135 = %s;\n' % c_string(SVG_BOOKMARK_135))
        f.write('static const char* const svg_toolbar_156[] = {\n')
        for image in SVG_TOOLBAR:
            f.write('    %s,\n' % c_string(image))
        f.write('};\n')
    with open(os.path.join(HERE, 'org.tarvossen.Vellumark.svg'), 'w') as f:
        f.write(SVG_APP)


def write_hicolor():
    renderer = shutil.which('rsvg-convert')
    if renderer is None:
        print('rsvg-convert is missing: the hicolor PNGs are left as they are')
        return
    source = os.path.join(HERE, 'org.tarvossen.Vellumark.svg')
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        folder = os.path.join(HERE, 'hicolor', str(size))
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, 'org.tarvossen.Vellumark.png')
        if size in (16, 32, 48):
            # The hand-tuned pixels are sharper than any rendering at these sizes.
            shutil.copyfile(os.path.join(HERE, 'vellumark-%d.png' % size), target)
            continue
        subprocess.run([renderer, '-w', str(size), '-h', str(size), '-o', target, source],
                       check=True)


# --- Writers ------------------------------------------------------------------------------

def write_xpm(name, rows):
    used = sorted(set(''.join(rows)))
    lines = ['/* XPM */', 'static const char *const %s[] = {' % name.replace('-', '_'),
             '"%d %d %d 1",' % (len(rows[0]), len(rows), len(used))]
    for ch in used:
        colour = 'None' if ch == '.' else '#%02X%02X%02X' % PALETTE[ch]
        lines.append('"%s c %s",' % (ch, colour))
    lines += ['"%s",' % r for r in rows[:-1]] + ['"%s"};' % rows[-1]]
    with open(os.path.join(HERE, name + '.xpm'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def write_png(name, rows):
    raw = b''
    for r in rows:
        raw += b'\x00'
        for ch in r:
            raw += bytes(PALETTE[ch] + (255,)) if ch != '.' else b'\x00\x00\x00\x00'

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    with open(os.path.join(HERE, name + '.png'), 'wb') as f:
        f.write(png)


def check(rows, w, h, what):
    assert len(rows) == h and all(len(r) == w for r in rows), what
    assert all(ch in PALETTE or ch == '.' for r in rows for ch in r), what


def main():
    for size in (16, 32, 48):
        rows = draw_app(size)
        check(rows, size, size, 'app %d' % size)
        write_xpm('vellumark-%d' % size, rows)
        write_png('vellumark-%d' % size, rows)
    for which in (133, 135):
        for size in (16, 32):
            rows = draw_bookmark(which, size)
            check(rows, size, size, 'bookmark %d %d' % (which, size))
            write_xpm('bookmark-%d-%d' % (which, size), rows)
    strip = [''.join(image[y] for image in TOOLBAR) for y in range(16)]
    for i, image in enumerate(TOOLBAR):
        check(image, 16, 16, 'toolbar %d' % i)
    write_xpm('toolbar-156', strip)
    assert len(SVG_TOOLBAR) == len(TOOLBAR)
    write_vectors()
    write_hicolor()


if __name__ == '__main__':
    main()

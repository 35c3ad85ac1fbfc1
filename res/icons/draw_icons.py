#!/usr/bin/env python3
"""Draws Vellumark's icons in the 16-colour palette and writes them as XPM and PNG.

Run from anywhere: python3 res/icons/draw_icons.py. The 16-pixel pictures are drawn by hand
below; the larger ones are built from crisp shapes (no anti-aliasing).
"""
import os
import struct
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


if __name__ == '__main__':
    main()

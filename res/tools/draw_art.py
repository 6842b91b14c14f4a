#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's icon, logo and cat frames as XPM files.

Run from anywhere: python3 res/tools/draw_art.py [--preview DIR]
The XPMs land in res/; with --preview, enlarged PNG copies go to DIR.
Standard library only, so the art can be redrawn on any machine.
"""

import argparse
import math
import os
import struct
import sys
import zlib

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Colours by key; the key doubles as the XPM pixel character.
COLOURS = {
    "k": (0, 0, 0),
    "d": (128, 128, 128),
    "l": (192, 192, 192),
    "w": (255, 255, 255),
    "t": (0, 128, 128),
    "g": (0, 160, 0),
    "G": (0, 96, 0),
    "p": (255, 150, 190),
    "P": (200, 90, 130),
}


class Image:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        """Fills x0..x1-1, y0..y1-1."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def fill_where(self, inside, c):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.px[y][x] = c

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

    def outline(self, inside, c):
        """Paints pixels outside the shape that touch it (4-neighbours)."""
        hits = []
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    continue
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if inside(nx + 0.5, ny + 0.5):
                        hits.append((x, y))
                        break
        for x, y in hits:
            self.set(x, y, c)

    def keys(self):
        return sorted({c for row in self.px for c in row})


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return inside


# ---------------------------------------------------------------- icon

def draw_icon(size):
    """A 2 x 2 board: three dark tiles and a light one at the bottom right."""
    # Margin, tile side, gap between tiles, bevel width.
    margin, tile, gap, bevel = {16: (1, 6, 2, 1), 32: (2, 13, 2, 2),
                                48: (3, 20, 2, 2), 256: (16, 108, 8, 10)}[size]
    assert 2 * margin + 2 * tile + gap == size
    img = Image(size, size, "l")
    for row in range(2):
        for col in range(2):
            x0 = margin + col * (tile + gap)
            y0 = margin + row * (tile + gap)
            draw_tile(img, x0, y0, tile, bevel, row == 1 and col == 1)
    return img


def draw_tile(img, x0, y0, n, bevel, light):
    """A raised square: lit from the top left, black rim at the bottom right."""
    x1, y1 = x0 + n, y0 + n
    face, inner_lo = ("l", "d") if light else ("d", "k")
    img.rect(x0, y0, x1, y1, face)
    for i in range(bevel):
        lo = "k" if i == 0 else inner_lo
        # The shadow side owns the top-right and bottom-left corners.
        img.rect(x0 + i, y0 + i, x1 - i - 1, y0 + i + 1, "w")
        img.rect(x0 + i, y0 + i, x0 + i + 1, y1 - i - 1, "w")
        img.rect(x1 - i - 1, y0 + i, x1 - i, y1 - i, lo)
        img.rect(x0 + i, y1 - i - 1, x1 - i, y1 - i, lo)


# ---------------------------------------------------------------- logo

GLYPHS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "i": [".#", "..", "##", ".#", ".#", ".#", "###"],
    "l": ["##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "v": [".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "a": ["....", "....", ".###", "...#", ".###", "#..#", ".###"],
    "r": ["....", "....", "#.##", "##..", "#...", "#...", "#..."],
}


def draw_logo():
    img = Image(48, 31, "l")
    # Big "TV", strokes three pixels wide.
    top, h = 2, 17
    img.rect(3, top, 22, top + 3, "t")
    img.rect(11, top, 14, top + h, "t")
    for y in range(h):
        # The V narrows from 21 pixels at the top to 3 at the foot.
        off = round(y * 9 / (h - 1))
        img.rect(25 + off, top + y, 28 + off, top + y + 1, "t")
        img.rect(41 - off, top + y, 44 - off, top + y + 1, "t")
    # A rule, then the name in a small face.
    img.rect(3, 21, 45, 22, "t")
    word = "Tilvara"
    width = sum(len(GLYPHS[ch][0]) for ch in word) + len(word) - 1
    x = (48 - width) // 2
    for ch in word:
        g = GLYPHS[ch]
        for gy, row in enumerate(g):
            for gx, cell in enumerate(row):
                if cell == "#":
                    img.set(x + gx, 23 + gy, "t")
        x += len(g[0]) + 1
    return img


# ---------------------------------------------------------------- cat

CAT_W, CAT_H = 69, 66
# Frame pixels that the animation repaints; all change must stay inside.
REGION = (10, 25, 44, 64)

FACE = (34, 38, 25.5, 24.5)
EYE = (23, 35, 6.5, 6.0)       # the open (left) eye
PATCH = (46, 35, 7.5, 6.5)     # patch over the other eye

# Per frame: how far the lids have closed (0 wide open, 1 shut),
# the mouth's curve (negative = corners down), its half width, and the
# tilt of the left whiskers' outer ends (pixels, positive = up).
FRAMES = [
    (0.00, -3.0, 7, -2),
    (0.15, -2.0, 7, -1),
    (0.32, -1.0, 7, -1),
    (0.50, 0.0, 7, 0),
    (0.70, 1.5, 8, 0),
    (0.86, 3.0, 9, 1),
    (1.00, 4.0, 10, 2),
]


def draw_cat_base():
    img = Image(CAT_W, CAT_H, "l")
    # Ears first, so the face covers their bases.
    for a, b, c in (((12, 24), (11, 2), (31, 15)), ((56, 24), (57, 2), (37, 15))):
        t = triangle(a, b, c)
        img.fill_where(t, "d")
        img.outline(t, "k")
    for a, b, c in (((15, 20), (14, 7), (26, 15)), ((53, 20), (54, 7), (42, 15))):
        img.fill_where(triangle(a, b, c), "p")
    face = ellipse(*FACE)
    img.fill_where(face, "w")
    img.outline(face, "k")
    # The patch and its strap, which runs from the forehead's left to the
    # face's right edge.
    patch = ellipse(*PATCH)
    img.fill_where(patch, "k")
    for dy in (0, 1):
        img.line(13, 21 + dy, 41, 30 + dy, "k")
        img.line(52, 31 + dy, 59, 29 + dy, "k")
    # Nose: a small pink triangle with a dark tip.
    nose = triangle((30, 43), (38, 43), (34, 47))
    img.fill_where(nose, "p")
    img.set(34, 47, "P")
    img.line(34, 48, 34, 49, "k")
    # Right whiskers stay put whatever the mood.
    for y0, y1 in ((44, 42), (47, 47), (50, 52)):
        img.line(46, y0, 57, y1, "k")
    return img


def draw_eye(img, lid):
    cx, cy, rx, ry = EYE
    eye = ellipse(cx, cy, rx, ry)
    img.fill_where(eye, "g")
    img.outline(eye, "k")
    # Pupil: an upright slit, with a glint at the top left.
    img.fill_where(ellipse(cx, cy, 1.6, ry - 1.0), "k")
    img.fill_where(ellipse(cx - 3, cy - 2.5, 1.0, 1.2), "w")
    img.set(cx + 3, cy + 3, "G")
    img.set(cx + 2, cy + 4, "G")
    if lid <= 0:
        return
    # The upper lid comes down to a line a little below the middle; the
    # lower one only rises in the second half, so a half-closed eye keeps
    # its round underside.
    top, bottom, meet = cy - ry, cy + ry, cy + 2
    upper = round(top + lid * (meet - top))
    lower = round(bottom - max(0.0, 2 * lid - 1) * (bottom - meet))
    x0, x1 = int(cx - rx) - 1, int(cx + rx) + 1
    for y in range(int(top) - 1, int(bottom) + 2):
        if y < upper or y > lower:
            for x in range(x0, x1 + 1):
                img.set(x, y, "w")

    def lid_line(y):
        # The eye's width at that row, plus the outline on either side.
        xs = [x for x in range(x0, x1 + 1) if eye(x + 0.5, y + 0.5)]
        for x in range(xs[0] - 1, xs[-1] + 2):
            img.set(x, y, "k")

    if upper >= lower:
        # Shut: one line, its corners curled up a pixel.
        lid_line(meet)
        img.set(x0, meet - 1, "k")
        img.set(x1, meet - 1, "k")
        img.set(x0, meet, "w")
        img.set(x1, meet, "w")
        return
    lid_line(upper)
    if lower < bottom:
        lid_line(lower)


def draw_mouth(img, curve, half, open_mouth):
    cx, base = 34, 52

    def curve_y(dx, c):
        # Parabola through the centre at base; the corners move by c.
        return round(base - c * (dx / half) ** 2)

    # Philtrum: nose to the middle of the upper lip.
    img.line(34, 49, 34, base, "k")
    if open_mouth:
        # Broad smile: a wide open mouth with a pink tongue.
        for dx in range(-half, half + 1):
            up, down = curve_y(dx, curve), curve_y(dx, curve) + round(5 * (1 - (dx / half) ** 2))
            for y in range(up + 1, down):
                img.set(cx + dx, y, "p")
            img.set(cx + dx, down, "k")
    prev = None
    for dx in range(-half, half + 1):
        p = (cx + dx, curve_y(dx, curve))
        if prev:
            img.line(*prev, *p, "k")
        prev = p


def draw_left_whiskers(img, tilt):
    for y0, y1 in ((44, 42), (47, 47), (50, 52)):
        img.line(22, y0, 12, y1 - tilt, "k")


def draw_cat(frame):
    lid, curve, half, tilt = FRAMES[frame]
    img = draw_cat_base()
    draw_eye(img, lid)
    draw_mouth(img, curve, half, frame == 6)
    draw_left_whiskers(img, tilt)
    return img


def check_cat_frames(frames):
    x0, y0, x1, y1 = REGION
    base = frames[0]
    for n, img in enumerate(frames[1:], 1):
        for y in range(CAT_H):
            for x in range(CAT_W):
                if x0 <= x <= x1 and y0 <= y <= y1:
                    continue
                if img.get(x, y) != base.get(x, y):
                    sys.exit(f"cat frame {n} differs from frame 0 at ({x}, {y}), outside the repainted part")
    for a, b in zip(frames, frames[1:]):
        if a.px == b.px:
            sys.exit("two neighbouring cat frames are identical")


# ---------------------------------------------------------------- output

def write_xpm(img, name):
    keys = img.keys()
    if len(keys) > 16:
        sys.exit(f"{name}: {len(keys)} colours, 16 at most")
    ident = name.replace(".xpm", "").replace("-", "_")
    lines = ["/* XPM */", f"static const char *{ident}[] = {{",
             f'"{img.w} {img.h} {len(keys)} 1",']
    for k in keys:
        r, g, b = COLOURS[k]
        lines.append(f'"{k} c #{r:02X}{g:02X}{b:02X}",')
    rows = ['"' + "".join(row) + '"' for row in img.px]
    lines.append(",\n".join(rows))
    lines.append("};")
    with open(os.path.join(RES, name), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def write_png(path, imgs, scale, gap=4):
    """Enlarged preview; several pictures go side by side."""
    w = sum(i.w * scale for i in imgs) + gap * (len(imgs) - 1)
    h = max(i.h for i in imgs) * scale
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for n, img in enumerate(imgs):
            if n:
                raw += bytes((255, 0, 255)) * gap
            for x in range(img.w * scale):
                sy = y // scale
                c = COLOURS[img.get(x // scale, sy)] if sy < img.h else (255, 0, 255)
                raw += bytes(c)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


CAT_FILES = ["cat133.xpm", "cat134.xpm", "cat139.xpm", "cat140.xpm",
             "cat141.xpm", "cat142.xpm", "cat143.xpm"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--preview", help="folder for enlarged PNG previews")
    args = ap.parse_args()

    pictures = {
        "icon128_32.xpm": draw_icon(32),
        "icon128_16.xpm": draw_icon(16),
        "logo132.xpm": draw_logo(),
    }
    cats = [draw_cat(n) for n in range(7)]
    check_cat_frames(cats)
    pictures.update(zip(CAT_FILES, cats))
    for name, img in pictures.items():
        write_xpm(img, name)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for name, img in pictures.items():
            write_png(os.path.join(args.preview, name.replace(".xpm", ".png")), [img], 4)
        write_png(os.path.join(args.preview, "cats.png"), cats, 4)


if __name__ == "__main__":
    main()

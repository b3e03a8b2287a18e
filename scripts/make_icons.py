#!/usr/bin/env python3
"""The game's application icon: a quad bike on the sea floor, drawn as shapes and written as PNGs
at the sizes desktops ask for (packaging/icons/deepquad-SIZE.png), plus the window's own icon
(content/icons/deepquad.png). Standard library only: python3 scripts/make_icons.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gameplay import write_png  # noqa: E402  (the one PNG writer of the generators)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
BASE = 512  # drawn once at this size, 2 x 2 samples a pixel, then scaled down by area


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def in_round_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_poly(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


# Shapes in a 0..1 square, y down, painted in order.
SAND = (214, 186, 132)
BODY = (232, 92, 38)       # the bike's paint
BODY_DARK = (170, 58, 24)
TYRE = (34, 34, 40)
HUB = (176, 180, 188)
SEAT = (40, 40, 48)
BAR = (60, 62, 70)
BODY_PTS = [(0.20, 0.60), (0.27, 0.50), (0.40, 0.47), (0.46, 0.42), (0.60, 0.42), (0.66, 0.47),
            (0.80, 0.49), (0.84, 0.58), (0.78, 0.63), (0.26, 0.64)]
FENDER_PTS = [(0.20, 0.60), (0.24, 0.52), (0.36, 0.51), (0.38, 0.60)]
SEAT_PTS = [(0.42, 0.45), (0.46, 0.40), (0.62, 0.40), (0.63, 0.44)]
BUBBLES = [(0.74, 0.22, 0.035), (0.80, 0.14, 0.022), (0.70, 0.10, 0.016), (0.28, 0.20, 0.02)]


def sample(x, y):
    """RGBA of the icon at (x, y) in 0..1, or None outside its rounded square."""
    if not in_round_rect(x, y, 0.03, 0.03, 0.97, 0.97, 0.18):
        return None
    # The sea: light from above fading to the deep, and the sandy floor.
    col = mix((40, 150, 190), (8, 34, 70), y)
    floor = 0.74 + 0.02 * math.sin(x * 9.0)
    if y > floor:
        col = mix(SAND, (150, 120, 80), (y - floor) / 0.3)
    for bx, by, br in BUBBLES:
        d = math.hypot(x - bx, y - by)
        if d <= br:
            col = mix(col, (210, 240, 250), 0.35 if d < br * 0.8 else 0.8)
    # The bike's shadow on the sand.
    if ((x - 0.52) / 0.36) ** 2 + ((y - 0.80) / 0.035) ** 2 <= 1.0:
        col = mix(col, (60, 50, 40), 0.45)
    if in_poly(x, y, BODY_PTS):
        col = BODY_DARK if y > 0.58 else BODY
    if in_poly(x, y, FENDER_PTS) or in_poly(x, y, [(0.66, 0.47), (0.70, 0.50), (0.82, 0.51), (0.84, 0.58)]):
        col = BODY
    if in_poly(x, y, SEAT_PTS):
        col = SEAT
    # Handlebar: a post and a grip.
    if in_poly(x, y, [(0.64, 0.44), (0.67, 0.44), (0.71, 0.31), (0.68, 0.31)]) or \
            in_round_rect(x, y, 0.64, 0.29, 0.76, 0.325, 0.015):
        col = BAR
    for wx in (0.30, 0.74):
        d = math.hypot(x - wx, y - 0.68)
        if d <= 0.115:
            col = TYRE
            if d <= 0.055:
                col = HUB
            if d <= 0.02:
                col = TYRE
    return col + (255,)


def render(size):
    px = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    c = sample((i + sx) / size, (j + sy) / size)
                    if c:
                        acc = [a + v * (c[3] / 255.0 if k < 3 else 1.0) for k, (a, v) in enumerate(zip(acc, c))]
            alpha = acc[3] / 4.0
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(min(255, round(acc[k] / (alpha / 255.0) / 4.0)) for k in range(3)) + (round(alpha),))
        px.append(row)
    return px


def downscale(px, size):
    """Area average (premultiplied) of a square image whose side is a multiple of size."""
    f = len(px) // size
    out = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for y in range(j * f, j * f + f):
                for x in range(i * f, i * f + f):
                    r, g, b, a = px[y][x]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(acc[k] / acc[3]) for k in range(3)) + (round(acc[3] / (f * f)),))
        out.append(row)
    return out


def main():
    base = render(BASE)
    os.makedirs(os.path.join(ROOT, "packaging", "icons"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "content", "icons"), exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(ROOT, "packaging", "icons", "deepquad-%d.png" % size),
                  base if size == BASE else downscale(base if BASE % size == 0 else render(size * 4), size))
    write_png(os.path.join(ROOT, "content", "icons", "deepquad.png"), downscale(base, 64))


if __name__ == "__main__":
    main()

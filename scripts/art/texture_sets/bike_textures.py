"""Tyre treads and sticker sets for the quad bikes.

Treads (tread_*.png, grey-scale, 256 x 256): u runs round the tyre and tiles (the tyre materials
repeat it several times round), v runs across it from the inner wall through the crown to the
outer wall; white is the rubber's top, dark the grooves, so the material's colour tints them.
Stickers (sticker_*.png, white on transparent): the decals' UVs span the image, so each image has
its decal's proportions. Everything is drawn with 3 x 3 samples a pixel for smooth edges."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngwrite import write_png  # noqa: E402

SAMPLES = 3


def render(path, width, height, shade, alpha):
    """Writes `path`: `shade(u, v)` grey 0..1 (or None with `alpha`: white), `alpha(u, v)` 0..1
    coverage (None: opaque). u, v in 0..1, v up (the last row written is v = 0)."""
    px = bytearray()
    for row in range(height):
        for col in range(width):
            g = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (col + (sx + 0.5) / SAMPLES) / width
                    v = 1.0 - (row + (sy + 0.5) / SAMPLES) / height
                    if shade is not None:
                        g += shade(u, v)
                    if alpha is not None:
                        a += alpha(u, v)
            n = SAMPLES * SAMPLES
            if alpha is None:
                c = int(round(255 * min(max(g / n, 0.0), 1.0)))
                px += bytes((c, c, c))
            else:
                c = 255 if shade is None else int(round(255 * min(max(g / n, 0.0), 1.0)))
                px += bytes((c, c, c, int(round(255 * min(max(a / n, 0.0), 1.0)))))
    write_png(path, width, height, px, channels=3 if alpha is None else 4)


# ---------------------------------------------------------------------------------------------
# Treads: the crown lies between v = CROWN[0] and CROWN[1]; outside it the walls carry rings
# ---------------------------------------------------------------------------------------------
CROWN = (0.22, 0.78)
RUBBER, GROOVE, WALL = 0.9, 0.25, 0.62


def wall(v):
    # moulded rings on the wall and a darker bead where the rim holds the tyre
    d = min(v, 1.0 - v)
    if d < 0.04:
        return 0.35
    ring = 0.5 + 0.5 * math.cos(d * 2 * math.pi * 18)
    return WALL - 0.06 * ring


def tread(pattern):
    def shade(u, v):
        if v < CROWN[0] or v > CROWN[1]:
            return wall(v)
        w = (v - CROWN[0]) / (CROWN[1] - CROWN[0])  # 0..1 across the crown
        return RUBBER if pattern(u % 1.0, w) else GROOVE
    return shade


def street(u, w):
    """Three circumferential grooves and fine slanted sipes between them."""
    if any(abs(w - g) < 0.035 for g in (0.3, 0.5, 0.7)):
        return False
    sipe = (u * 16 + w * 1.5) % 1.0
    return not (sipe < 0.08 and 0.12 < w < 0.88)


def blocks(u, w):
    """Staggered rectangular blocks, two rows either side of a centre rib (all-terrain)."""
    if abs(w - 0.5) < 0.06:
        return (u * 24) % 1.0 > 0.2
    row = int(w * 4)
    cell = (u * 8 + (0.5 if row % 2 else 0.0)) % 1.0
    across = (w * 4) % 1.0
    return 0.14 < cell < 0.86 and 0.1 < across < 0.9


def chevron(u, w):
    """Directional V-bars meeting on the centre line (mud)."""
    k = (u * 8 + abs(w - 0.5) * 1.6) % 1.0
    return k < 0.42 and abs(w - 0.5) > 0.03


def racing(u, w):
    """A near slick: two thin grooves and short wear marks at the shoulders."""
    if any(abs(w - g) < 0.025 for g in (0.36, 0.64)):
        return False
    if w < 0.14 or w > 0.86:
        return (u * 32) % 1.0 > 0.35
    return True


def knobby(u, w):
    """Square knobs, three staggered across the crown (motocross)."""
    col = int(w * 3)
    cu = (u * 10 + (0.5 if col == 1 else 0.0)) % 1.0
    cw = (w * 3) % 1.0
    return 0.2 < cu < 0.8 and 0.15 < cw < 0.85


TREADS = {"tread_street": street, "tread_blocks": blocks, "tread_chevron": chevron,
          "tread_racing": racing, "tread_knobby": knobby}


# ---------------------------------------------------------------------------------------------
# Stickers: coverage functions of (u, v), v up, and the image size matching the decal
# ---------------------------------------------------------------------------------------------

def stripes(u, v):
    """Twin racing stripes along the decal with a thin pinstripe each side."""
    d = abs(v - 0.5)
    return 1.0 if (0.06 < d < 0.22) or (0.3 < d < 0.34) else 0.0


def flames(u, v):
    """Licks of flame from the left edge (the front), tongues trailing to the right."""
    if u < 0.12:
        return 1.0 if 0.15 < v < 0.85 else 0.0
    t = (u - 0.12) / 0.88
    for k, (c, amp, ln) in enumerate(((0.5, 0.16, 1.0), (0.25, 0.1, 0.75), (0.75, 0.1, 0.8))):
        if t > ln:
            continue
        centre = c + 0.06 * math.sin(t * 9.0 + k * 1.7)
        half = amp * (1.0 - t / ln) ** 0.7 + 0.02 * (1.0 - t / ln)
        if abs(v - centre) < half:
            return 1.0
    return 0.0


def _inside(poly, x, y):
    """Even-odd test of (x, y) against the polygon `poly`."""
    inside = False
    for (ax, ay), (bx, by) in zip(poly, poly[1:] + poly[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def _star_points(cx, cy, r_out, r_in=0.45, points=5):
    return [(cx + (r_out if k % 2 == 0 else r_out * r_in) * math.sin(math.pi * k / points),
             cy + (r_out if k % 2 == 0 else r_out * r_in) * math.cos(math.pi * k / points))
            for k in range(2 * points)]


STAR_ROW = [_star_points(cx, 0.52, r) for cx, r in ((0.4, 0.3), (1.0, 0.44), (1.6, 0.3))]


def stars(u, v):
    """A row of three stars, largest in the middle (the image is twice as wide as tall)."""
    return 1.0 if any(_inside(star, u * 2.0, v) for star in STAR_ROW) else 0.0


# seven-segment digits for the race number
SEGMENTS = {"1": "bc", "7": "abc", "3": "abcdg", "8": "abcdefg", "0": "abcdef"}


def _digit(ch, x, y):
    """Is (x, y) (0..1 box, y up) on a segment of `ch`?"""
    t = 0.16
    on = SEGMENTS[ch]
    bars = {"a": (0, 1, 1 - t, 1), "g": (0, 1, 0.5 - t / 2, 0.5 + t / 2), "d": (0, 1, 0, t),
            "f": (0, t * 1.4, 0.5, 1), "b": (1 - t * 1.4, 1, 0.5, 1), "e": (0, t * 1.4, 0, 0.5),
            "c": (1 - t * 1.4, 1, 0, 0.5)}
    return any(x0 <= x <= x1 and y0 <= y <= y1 for s, (x0, x1, y0, y1) in bars.items() if s in on)


def number(u, v):
    """A race plate: a round-cornered border ring with a big 7 in it."""
    qx, qy = max(abs(u - 0.5) - 0.32, 0.0), max(abs(v - 0.5) - 0.32, 0.0)
    d = math.hypot(qx, qy)  # 0 inside the plate's square core, growing into its rounded rim
    outer = d < 0.14 and max(abs(u - 0.5), abs(v - 0.5)) < 0.47
    inner = d < 0.07 and max(abs(u - 0.5), abs(v - 0.5)) < 0.41
    if outer and not inner:
        return 1.0
    x, y = (u - 0.3) / 0.4, (v - 0.2) / 0.6
    return 1.0 if 0 <= x <= 1 and 0 <= y <= 1 and _digit("7", x, y) else 0.0


def checker(u, v):
    """A chequered flag band: 8 x 5 squares."""
    return 1.0 if (int(u * 8) + int(v * 5)) % 2 == 0 else 0.0


def teeth(u, v):
    """A shark's grin: a row of white teeth along the top and the bottom of the mouth."""
    k = (u * 9) % 1.0
    tooth = 1.0 - abs(k - 0.5) * 2  # 1 at a tooth's tip line
    top = v > 0.55 and (1.0 - v) < 0.45 * 1.0 and (v - 0.55) / 0.45 > 1.0 - tooth
    k2 = (u * 9 + 0.5) % 1.0
    tooth2 = 1.0 - abs(k2 - 0.5) * 2
    bottom = v < 0.45 and (0.45 - v) / 0.45 > 1.0 - tooth2
    return 1.0 if (top or bottom) and 0.03 < u < 0.97 else 0.0


def lightning(u, v):
    """A zig-zag bolt running along the decal, sharp at its right end."""
    pts = [(0.0, 0.55), (0.3, 0.75), (0.28, 0.45), (0.62, 0.7), (0.6, 0.35), (1.0, 0.5)]
    x, y = u * 4.0, v  # the image is four times as wide as tall
    best = 9.0
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        ax, bx = ax * 4.0, bx * 4.0
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
    width = 0.16 * (1.0 - 0.8 * u)
    return 1.0 if best < width else 0.0


STICKERS = [("sticker_stripes", stripes, 512, 128), ("sticker_flames", flames, 512, 256),
            ("sticker_stars", stars, 512, 256), ("sticker_number", number, 256, 256),
            ("sticker_checker", checker, 512, 256), ("sticker_teeth", teeth, 512, 128),
            ("sticker_lightning", lightning, 512, 128)]


def make(folder):
    for name, pattern in TREADS.items():
        render(os.path.join(folder, name + ".png"), 256, 256, tread(pattern), None)
    for name, shape, w, h in STICKERS:
        render(os.path.join(folder, name + ".png"), w, h, None, shape)


if __name__ == "__main__":
    make(sys.argv[1] if len(sys.argv) > 1 else ".")

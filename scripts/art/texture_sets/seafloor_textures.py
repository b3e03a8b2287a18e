"""The sea floor's textures, all tileable: sand and rock detail (light greys that the materials
tint), the parking pad's markings, hazard stripes and rusted metal.

Noise is value noise on a lattice that wraps at the image edge, from seeded random.Random, so the
images tile and are the same bytes every run."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from pngwrite import write_png  # noqa: E402

SIZE = 256


class Noise:
    """Wrapping value noise: octaves of `periods` cells across the image."""

    def __init__(self, seed, periods=(4, 8, 16, 32), falloff=0.5):
        rnd = random.Random(seed)
        self.layers = []
        amp, total = 1.0, 0.0
        for p in periods:
            self.layers.append((p, amp, [[rnd.random() for _ in range(p)] for _ in range(p)]))
            total += amp
            amp *= falloff
        self.total = total

    def __call__(self, u, v):
        """0..1 at (u, v) in image widths."""
        s = 0.0
        for p, amp, g in self.layers:
            x, y = u * p, v * p
            ix, iy = int(math.floor(x)), int(math.floor(y))
            fx, fy = x - ix, y - iy
            fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
            x0, y0, x1, y1 = ix % p, iy % p, (ix + 1) % p, (iy + 1) % p
            a = g[y0][x0] + (g[y0][x1] - g[y0][x0]) * fx
            b = g[y1][x0] + (g[y1][x1] - g[y1][x0]) * fx
            s += amp * (a + (b - a) * fy)
        return s / self.total


def image(path, fn, size=SIZE):
    px = bytearray()
    for y in range(size):
        for x in range(size):
            r, g, b = fn(x / size, y / size)
            px += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b)))))
    write_png(path, size, size, px, channels=3)


def clamp01(t):
    return max(0.0, min(1.0, t))


def sand(u, v, n=Noise(1), warp=Noise(2, (4, 8)), grain=Noise(3, (64, 128), 0.7)):
    # Ripples across the floor, bent by a slow warp; whole periods across the image so they tile.
    ripple = 0.5 + 0.5 * math.sin(TAU * (6 * v + 2 * u) + 5.0 * warp(u, v))
    g = 185 + 45 * (n(u, v) - 0.5) + 22 * ripple + 30 * (grain(u, v) - 0.5)
    return g, g * 0.98, g * 0.94


def rock(u, v, n=Noise(4, (4, 8, 16, 32, 64)), cracks=Noise(5, (8, 16))):
    ridge = 1.0 - abs(cracks(u, v) - 0.5) * 2.0  # 1 on the crack lines
    g = 170 + 70 * (n(u, v) - 0.5) - 90 * clamp01((ridge - 0.9) * 10)
    return g, g, g * 1.02


def pad(u, v, n=Noise(6, (16, 32, 64))):
    """The docking deck, seen from above with the vehicle coming in from v = 0: a yellow border, a
    ring to stop in and chevrons pointing the way in."""
    x, y = u - 0.5, v - 0.5
    base = 70 + 25 * (n(u, v) - 0.5)
    col = (base, base * 1.02, base * 1.06)
    yellow = (255, 205, 40)
    edge = min(u, v, 1 - u, 1 - v)
    if 0.025 < edge < 0.075:
        return yellow
    r = math.hypot(x, y)
    if 0.24 < r < 0.29:
        return yellow
    if r < 0.07:
        return (255, 235, 140)
    # Chevrons below the ring pointing to it.
    if -0.42 < y < -0.31 and abs(x) < 0.22:
        d = y + 0.42 + abs(x) * 0.4
        if d % 0.06 < 0.025:
            return yellow
    # Deck plate seams.
    if (u * 8) % 1.0 < 0.02 or (v * 8) % 1.0 < 0.02:
        return tuple(c * 0.7 for c in col)
    return col


def hazard(u, v, dirt=Noise(7, (8, 16, 32))):
    stripe = ((u + v) * 4) % 1.0 < 0.5  # four black and four yellow diagonal bands
    k = 0.85 + 0.3 * (dirt(u, v) - 0.5)
    return (250 * k, 195 * k, 30 * k) if stripe else (30 * k, 28 * k, 26 * k)


def rust(u, v, n=Noise(8, (4, 8, 16, 32, 64)), streak=Noise(9, (32, 64), 0.8)):
    """Painted grey metal eaten through by rust in blotches, with streaks running down."""
    r = clamp01((n(u, v) - 0.42) * 5.0)
    s = streak(u, 0.3) * 0.5 * n(u + 0.5, v)  # streaks run down: they depend on u only
    t = clamp01(r + s - 0.1)
    metal = 150 + 30 * (n(v, u) - 0.5)
    return (metal + (150 - metal) * t, metal + (70 - metal) * t, metal * 1.05 + (35 - metal * 1.05) * t)


TAU = 2 * math.pi
IMAGES = [("seafloor_sand", sand), ("rock_detail", rock), ("pad_markings", pad), ("hazard_stripes", hazard),
          ("rust_metal", rust)]


def make(folder):
    for name, fn in IMAGES:
        image(os.path.join(folder, name + ".png"), fn)


if __name__ == "__main__":
    make(sys.argv[1] if len(sys.argv) > 1 else ".")

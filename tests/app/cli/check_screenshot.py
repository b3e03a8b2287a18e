#!/usr/bin/env python3
"""Checks that a PNG of the showcase is a real rendering, not a blank or broken frame.

Usage: check_screenshot.py FILE.png
Reads the PNG with the standard library only (zlib), then looks for the underwater sky and fog
near the top, lit sand below, the orange quad bike and the white interface text."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError("expected 8-bit RGB or RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def main():
    width, height, bpp, rows = read_png(sys.argv[1])
    def px(x, y):
        r = rows[y]
        return r[x * bpp], r[x * bpp + 1], r[x * bpp + 2]
    counts = {"sea": 0, "sand": 0, "orange": 0, "white": 0}
    distinct = set()
    total = 0
    for y in range(0, height, 4):
        for x in range(0, width, 4):
            r, g, b = px(x, y)
            total += 1
            distinct.add((r // 16, g // 16, b // 16))
            if r < 80 and b > r + 40 and b + 10 >= g:
                counts["sea"] += 1                      # sky and fog: blue water
            if r > 70 and g > 90 and g >= b and g - r < 45:
                counts["sand"] += 1                     # lit sea floor, greyed by the fog
            if r > 150 and 60 < g < 170 and b < 80:
                counts["orange"] += 1                   # the quad bike's body
            if r > 220 and g > 220 and b > 220:
                counts["white"] += 1                    # interface text
    failures = []
    if len(distinct) < 40:
        failures.append("only %d distinct colours: blank or flat frame" % len(distinct))
    if counts["sea"] < total * 0.05:
        failures.append("too little sea-coloured sky and fog (%d of %d)" % (counts["sea"], total))
    if counts["sand"] < total * 0.05:
        failures.append("too little lit sea floor (%d of %d)" % (counts["sand"], total))
    if counts["orange"] < 10:
        failures.append("no orange quad bike (%d)" % counts["orange"])
    if counts["white"] < 20:
        failures.append("no white interface text (%d)" % counts["white"])
    print("%dx%d: %d colours, %s" % (width, height, len(distinct), counts))
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

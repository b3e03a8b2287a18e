"""A PNG writer in the standard library only (the texture scripts run under plain python3)."""
import struct
import zlib


def write_png(path, width, height, pixels, channels=4):
    """`pixels` is a bytes-like of rows top to bottom, `channels` (3 RGB or 4 RGBA) bytes each."""
    stride = width * channels
    raw = b"".join(b"\x00" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    ctype = 6 if channels == 4 else 2
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, ctype, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)

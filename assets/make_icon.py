#!/usr/bin/env python3
"""Draws the program icon, a question mark on a round blue badge, as PNGs of
16, 24, 32, 48, 64, 128 and 256 pixels, each drawn at its own size so
every one is sharp. Run by hand; the images it writes are kept beside
it in icon/."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The question mark on a 32-pixel grid: a hook of an arc, a stem and a dot.
def inside_mark(x, y):
    cx, cy = 16.0, 12.0
    d = math.hypot(x - cx, y - cy)
    angle = math.degrees(math.atan2(y - cy, x - cx))
    hook = 4.2 <= d <= 7.6 and not (95 < angle < 200)
    stem = 14.3 <= x <= 17.7 and 15.5 <= y <= 21.0
    dot = math.hypot(x - 16.0, y - 25.5) <= 2.1
    return hook or stem or dot


def pixel(size, px, py):
    samples = 4
    cover_badge = cover_rim = cover_mark = 0
    for sy in range(samples):
        for sx in range(samples):
            x = (px + (sx + 0.5) / samples) * 32.0 / size
            y = (py + (sy + 0.5) / samples) * 32.0 / size
            d = math.hypot(x - 16.0, y - 16.0)
            if d <= 15.5:
                cover_badge += 1
                if d >= 13.8:
                    cover_rim += 1
                elif inside_mark(x, y):
                    cover_mark += 1
    n = samples * samples
    alpha = cover_badge / n
    if alpha == 0:
        return (0, 0, 0, 0)
    blue, rim, white = (40, 110, 220), (20, 50, 120), (255, 255, 255)
    w_rim = cover_rim / max(cover_badge, 1)
    w_mark = cover_mark / max(cover_badge, 1)
    w_blue = 1 - w_rim - w_mark
    rgb = tuple(int(blue[i] * w_blue + rim[i] * w_rim + white[i] * w_mark) for i in range(3))
    return rgb + (int(round(alpha * 255)),)


def png(size):
    rows = b""
    for y in range(size):
        rows += b"\x00" + b"".join(bytes(pixel(size, x, y)) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    for size in (16, 24, 32, 48, 64, 128, 256):
        with open(os.path.join(HERE, "icon", "mondora-%d.png" % size), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the two timer images of the quiz site, 20 x 20 GIFs: ct1.gif, a
filled clock face (a second still left), and ct2.gif, a hollow one (a second
used up). Run by hand; the images it writes are kept beside it."""

import math
import os
import struct

SIZE = 20
HERE = os.path.dirname(os.path.abspath(__file__))

TRANSPARENT, RIM, FACE, HANDS = range(4)


def draw():
    c = (SIZE - 1) / 2
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            if d > 9.3:
                p = TRANSPARENT
            elif d > 7.9:
                p = RIM
            else:
                p = FACE
            # Hands at three o'clock: one up from the centre, one to the right.
            if (9 <= x <= 10 and 3 <= y <= 10) or (9 <= y <= 10 and 9 <= x <= 15):
                p = HANDS
            pixels.append(p)
    return pixels


def lzw(pixels):
    """Minimum code size 2 with a clear code every two pixels, so every code
    stays three bits wide: simple, valid and small enough for 400 pixels."""
    clear, end = 4, 5
    codes = []
    for i in range(0, len(pixels), 2):
        codes.append(clear)
        codes.extend(pixels[i:i + 2])
    codes.append(end)
    bits = 0
    nbits = 0
    out = bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([2])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def gif(palette, pixels):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0x91, 0, 0)
    for rgb in palette:
        data += bytes(rgb)
    data += bytes([0x21, 0xF9, 4, 0x01, 0, 0, TRANSPARENT, 0])
    data += b"\x2c" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    data += lzw(pixels)
    data += b"\x3b"
    return bytes(data)


def main():
    left = [(255, 255, 255), (16, 48, 120), (48, 112, 224), (255, 255, 255)]
    used = [(255, 255, 255), (150, 150, 150), (255, 255, 255), (190, 190, 190)]
    with open(os.path.join(HERE, "ct1.gif"), "wb") as f:
        f.write(gif(left, draw()))
    with open(os.path.join(HERE, "ct2.gif"), "wb") as f:
        f.write(gif(used, draw()))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Turns an xwd dump of a 24- or 32-bit screen into a PNG, and tells how many
colours a part of it holds: a window that drew its text has many, an empty
or black one a few.  xwd_to_png.py IN.xwd OUT.png [X Y W H]"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, 'rb') as f:
        data = f.read()
    header = struct.unpack('>25I', data[:100])
    header_size, _version, _format, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = header[7], header[11], header[12], header[19]
    size = bits_per_pixel // 8
    if depth not in (24, 32) or size not in (3, 4) or bytes_per_line < width * size:
        sys.exit(f'xwd_to_png: a screen of depth {depth}, {bits_per_pixel} bits a pixel, is not read here')
    start = header_size + ncolors * 12
    little = byte_order == 0
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * size]
        row = bytearray(width * 3)
        for x in range(width):
            pixel = line[x * size:x * size + size]
            # Red in the top byte of the pixel's 24 bits.
            row[x * 3:x * 3 + 3] = (pixel[2], pixel[1], pixel[0]) if little else pixel[size - 3:]
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\0' + row for row in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def colours(rows, x, y, w, h):
    seen = set()
    for row in rows[max(y, 0):y + h]:
        for i in range(max(x, 0), min(x + w, len(row) // 3)):
            seen.add(row[i * 3:i * 3 + 3])
    return len(seen)


if __name__ == '__main__':
    width, height, rows = read_xwd(sys.argv[1])
    write_png(sys.argv[2], width, height, rows)
    if len(sys.argv) == 7:
        print(colours(rows, *map(int, sys.argv[3:7])))

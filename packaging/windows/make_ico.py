#!/usr/bin/env python3
"""Packs the program icon's PNG images into one Windows icon (.ico), each
image kept as PNG as Windows reads them since Vista.

usage: make_ico.py OUT.ico IMAGE.png [IMAGE.png ...]"""
import struct
import sys


def size_of(png):
    width, height = struct.unpack('>II', png[16:24])
    return width, height


def main(out, images):
    blobs = [open(path, 'rb').read() for path in images]
    header = struct.pack('<HHH', 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    entries = b''
    for blob in blobs:
        width, height = size_of(blob)
        # 256 is written as 0, as the format has one byte for the size.
        entries += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(out, 'wb') as f:
        f.write(header + entries + b''.join(blobs))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2:])

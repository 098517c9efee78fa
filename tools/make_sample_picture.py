#!/usr/bin/env python3
"""Writes the sample program's picture with alpha, a 64 x 64 PNG in four quarters:
opaque orange (top left), half-transparent blue (top right), fully transparent white
(bottom left) and opaque green (bottom right).

Usage: make_sample_picture.py > samples/sample/assets/picture.png
"""
import struct
import sys
import zlib

QUARTERS = {
    (0, 0): (255, 128, 0, 255),
    (1, 0): (0, 0, 255, 128),
    (0, 1): (255, 255, 255, 0),
    (1, 1): (0, 200, 0, 255),
}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size=64):
    half = size // 2
    rows = []
    for y in range(size):
        row = b"".join(bytes(QUARTERS[(x // half, y // half)]) for x in range(size))
        rows.append(b"\x00" + row)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    sys.stdout.buffer.write(png())

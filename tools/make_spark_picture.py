#!/usr/bin/env python3
"""Writes the sample program's spark, a 16 x 16 PNG: a white dot whose alpha falls off
smoothly from the centre to nothing at the edge (the particle colour tints it).

Usage: make_spark_picture.py > samples/sample/assets/fx/spark.png
"""
import math
import struct
import sys
import zlib

from make_sample_picture import chunk


def png(size=16):
    centre = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = bytearray(b"\x00")
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2.0)
            alpha = int(round(255 * max(0.0, 1.0 - d) ** 1.5))
            row += bytes((255, 255, 255, alpha))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    sys.stdout.buffer.write(png())

#!/usr/bin/env python3
"""Reads an 8-bit RGB or RGBA PNG (as the game's frame capture writes them) and answers
questions about its pixels, for the mini-games' whole-program checks.

    pngpixels.py FILE count X0 Y0 X1 Y1 R G B TOL   pixels of that colour in the box
    pngpixels.py FILE distinct X0 Y0 X1 Y1           distinct colours in the box
    pngpixels.py FILE differ OTHER X0 Y0 X1 Y1       pixels that differ between the two
    pngpixels.py FILE warm X0 Y0 X1 Y1               pixels of a bright warm colour in the box:
                                                     the effects' gold, orange and rose, which
                                                     no panel's slate or text colours are
"""
import struct
import sys
import zlib


def read(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (2, 6), 'only 8-bit RGB or RGBA'
            bpp = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def pixels(img, x0, y0, x1, y1):
    width, height, bpp, rows = img
    for y in range(max(0, y0), min(height, y1)):
        for x in range(max(0, x0), min(width, x1)):
            yield tuple(rows[y][x * bpp:x * bpp + 3])


def main(argv):
    img = read(argv[1])
    what = argv[2]
    if what == 'count':
        x0, y0, x1, y1, r, g, b, tol = map(int, argv[3:11])
        print(sum(1 for p in pixels(img, x0, y0, x1, y1)
                  if abs(p[0] - r) <= tol and abs(p[1] - g) <= tol and abs(p[2] - b) <= tol))
    elif what == 'distinct':
        x0, y0, x1, y1 = map(int, argv[3:7])
        print(len(set(pixels(img, x0, y0, x1, y1))))
    elif what == 'warm':
        x0, y0, x1, y1 = map(int, argv[3:7])
        print(sum(1 for p in pixels(img, x0, y0, x1, y1) if p[0] > 180 and p[0] - p[2] > 90))
    elif what == 'differ':
        other = read(argv[3])
        x0, y0, x1, y1 = map(int, argv[4:8])
        print(sum(1 for p, q in zip(pixels(img, x0, y0, x1, y1), pixels(other, x0, y0, x1, y1)) if p != q))


if __name__ == '__main__':
    main(sys.argv)

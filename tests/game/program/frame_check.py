#!/usr/bin/env python3
"""Reads a frame the game captured (an 8-bit RGB PNG) and checks what it shows.

    frame_check.py FRAME size W H              the frame's size
    frame_check.py FRAME varied MIN            at least MIN distinct colours (not a blank frame)
    frame_check.py FRAME ink X0 Y0 X1 Y1 R G B MIN
                                               at least MIN pixels within 24 of (R, G, B) in
                                               [X0, X1) x [Y0, Y1)
Exits 1 with a line saying what was found when the check fails."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour != 2:
                raise ValueError('expected 8-bit RGB')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            b = prev[x]
            c = prev[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def main(argv):
    width, height, rows = read_png(argv[1])
    check, args = argv[2], [int(a) for a in argv[3:]]
    if check == 'size':
        ok = (width, height) == (args[0], args[1])
        found = '%d x %d' % (width, height)
    elif check == 'varied':
        colours = set()
        for row in rows[::4]:
            for x in range(0, width * 3, 12):
                colours.add(row[x:x + 3])
        ok, found = len(colours) >= args[0], '%d colours' % len(colours)
    elif check == 'ink':
        x0, y0, x1, y1, r, g, b, minimum = args
        count = 0
        for y in range(y0, y1):
            row = rows[y]
            for x in range(x0, x1):
                p = row[x * 3:x * 3 + 3]
                if abs(p[0] - r) <= 24 and abs(p[1] - g) <= 24 and abs(p[2] - b) <= 24:
                    count += 1
        ok, found = count >= minimum, '%d pixels' % count
    else:
        raise SystemExit('unknown check ' + check)
    if not ok:
        print('%s: %s %s: found %s' % (argv[1], check, ' '.join(argv[3:]), found))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

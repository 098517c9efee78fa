#!/usr/bin/env python3
"""What the menus check reads back.

    menus_check.py frames DIR NAME...   each DIR/NAME.png is an 800 x 600 picture of more
                                        than a few colours (a screen was drawn, not a blank)
    menus_check.py sound FILE heard     the sound written holds something other than silence
    menus_check.py sound FILE silent    the sound written is silence throughout
    menus_check.py beside FILE          nothing dark peeks out at the sides of the name
                                        dialog (x 164..636): the strips just beside it are
                                        about as light as the room a little further out
"""
import struct
import sys
import zlib


def png_pixels(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, width, height, depth, colour = 8, b'', 0, 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    if depth != 8 or colour != 2:
        raise ValueError('expected 8-bit RGB')
    raw, stride = zlib.decompress(idat), width * 3
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            b, c = prev[x], prev[x - 3] if x >= 3 else 0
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


def check_frame(path):
    width, height, rows = png_pixels(path)
    if (width, height) != (800, 600):
        return 'is %d x %d' % (width, height)
    colours = set()
    for row in rows[::8]:
        for x in range(0, len(row), 24):
            colours.add(row[x:x + 3])
    if len(colours) < 8:
        return 'shows only %d colours' % len(colours)
    return None


def mean(rows, x0, y0, x1, y1):
    values = [v for row in rows[y0:y1] for v in row[x0 * 3:x1 * 3]]
    return sum(values) / len(values)


def check_beside(path):
    _, _, rows = png_pixels(path)
    for inner, outer in (((156, 164), (138, 148)), ((636, 644), (652, 662))):
        near, far = mean(rows, inner[0], 330, inner[1], 400), mean(rows, outer[0], 330, outer[1], 400)
        if near < 0.75 * far:
            return 'is dark beside the dialog at x %d..%d (%.0f against %.0f further out)' % (inner + (near, far))
    return None


def main(argv):
    if argv[1] == 'frames':
        bad = 0
        for name in argv[3:]:
            path = '%s/%s.png' % (argv[2], name)
            try:
                problem = check_frame(path)
            except (OSError, ValueError) as error:
                problem = str(error)
            if problem:
                print('frame %s %s' % (name, problem))
                bad = 1
        return bad
    if argv[1] == 'beside':
        problem = check_beside(argv[2])
        if problem:
            print('frame %s %s' % (argv[2], problem))
            return 1
        return 0
    if argv[1] == 'sound':
        data = open(argv[2], 'rb').read()
        loud = len(data) - data.count(0)
        if len(data) == 0:
            print('%s: no sound was written' % argv[2])
            return 1
        if argv[3] == 'heard' and loud == 0:
            print('%s: %d bytes of silence, the music was not heard' % (argv[2], len(data)))
            return 1
        if argv[3] == 'silent' and loud != 0:
            print('%s: %d of %d bytes are not silence' % (argv[2], loud, len(data)))
            return 1
        return 0
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))

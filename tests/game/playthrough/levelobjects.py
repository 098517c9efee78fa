#!/usr/bin/env python3
"""Where to click a scene's objects, from the level data: for each object index (the
order of HiddenObject elements in Level.xml, as the saved game stores them) prints
"INDEX X Y NAME", a playfield point on an opaque pixel of the object's picture that no
object drawn above it covers. An object is drawn centred on its x, y.

    levelobjects.py ASSETS LEVEL.XML INDEX...
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), '..', 'minigames_program'))
import pngpixels  # noqa: E402

OPAQUE = 200     # the scene takes a click at alpha 150 and above; stay clear of the edge
COVER = 100      # a picture above this alpha may take the click first


def objects(level_xml):
    text = open(level_xml, encoding='utf-8').read()
    out = []
    for block in re.findall(r'<HiddenObject>(.*?)</HiddenObject>', text, re.S):
        def field(tag):
            m = re.search(r'<%s>\s*(.*?)\s*</%s>' % (tag, tag), block, re.S)
            return m.group(1) if m else ''
        out.append((field('Object'), float(field('x') or 0), float(field('y') or 0), field('file')))
    return out


def alpha_map(assets, picture):
    for ext in ('.png', '.PNG'):
        path = os.path.join(assets, picture + ext)
        if os.path.exists(path):
            width, height, bpp, rows = pngpixels.read(path)
            if bpp < 4:
                return width, height, lambda x, y: 255
            return width, height, lambda x, y: rows[y][x * 4 + 3]
    return None


def main(argv):
    assets, level_xml = argv[1], argv[2]
    wanted = [int(i) for i in argv[3:]]
    objs = objects(level_xml)
    maps = {}

    def get(i):
        if i not in maps:
            maps[i] = alpha_map(assets, objs[i][3])
        return maps[i]

    for index in wanted:
        name, cx, cy, _ = objs[index]
        m = get(index)
        if m is None:
            print('%d %d %d %s' % (index, int(cx), int(cy), name.replace(' ', '_')))
            continue
        w, h, alpha = m
        left, top = cx - w / 2.0, cy - h / 2.0
        best = None
        # Points of the picture, inner ones first (a coarse erosion score), that no later
        # object covers.
        for y in range(1, h - 1, 2):
            for x in range(1, w - 1, 2):
                if alpha(x, y) < OPAQUE:
                    continue
                sx, sy = int(left + x), int(top + y)
                if not (0 <= sx < 800 and 0 <= sy < 500):
                    continue
                score = sum(1 for dx, dy in ((-3, 0), (3, 0), (0, -3), (0, 3), (-6, 0), (6, 0), (0, -6), (0, 6))
                            if 0 <= x + dx < w and 0 <= y + dy < h and alpha(x + dx, y + dy) >= OPAQUE)
                if best is not None and score <= best[0]:
                    continue
                covered = False
                for j in range(index + 1, len(objs)):
                    mj = get(j)
                    if mj is None:
                        continue
                    wj, hj, aj = mj
                    ox, oy = int(sx - (objs[j][1] - wj / 2.0)), int(sy - (objs[j][2] - hj / 2.0))
                    if 0 <= ox < wj and 0 <= oy < hj and aj(ox, oy) >= COVER:
                        covered = True
                        break
                if not covered:
                    best = (score, sx, sy)
                    if score == 8:
                        break
            if best and best[0] == 8:
                break
        if best is None:
            print('%d %d %d %s' % (index, int(cx), int(cy), name.replace(' ', '_')))
        else:
            print('%d %d %d %s' % (index, best[1], best[2], name.replace(' ', '_')))


if __name__ == '__main__':
    main(sys.argv)

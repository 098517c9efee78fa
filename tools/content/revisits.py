#!/usr/bin/python3
"""The rooms the game comes back to: for each room a second level file,
`HiddenObject/Revisits/<Room>/Level.xml`, with its own name list beside it.

    revisits.py OUT [NAME ...]    needs the rooms under OUT (scenes.py runs first)

A revisit shows the same painted room and the same objects in the same places, but the ten
objects to find are drawn from a fresh set of candidates: the room's scenery (the clutter
that was never on the list the first time) becomes the candidates, and the first visit's
candidates become scenery. So no object of the first visit's list can come back on the
second. Only scenery that keeps enough of itself clear of the pictures drawn above it (the
rule the content test holds every candidate to) is made a candidate, and no two candidates
share a name, nor share one with the first visit's list.
"""
import os
import re
import sys
from xml.sax.saxutils import escape, unescape

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import names  # noqa: E402
from data import string_table  # noqa: E402

CLICK_ALPHA = 150            # the scene takes a click at this alpha and above
FIELD_W, FIELD_H = 800, 500  # the playfield above the HUD
MIN_FREE, MIN_SHARE = 90, 0.4  # clear pixels, and share of the picture's clickable pixels
MOST = 30                    # candidates at most: the clearest, so the room keeps its clutter
POINTS = 30


def field(block, tag):
    m = re.search(r'<%s>(.*?)</%s>' % (tag, tag), block, re.S)
    return unescape(m.group(1)) if m else ''


def set_field(block, tag, value):
    return re.sub(r'<%s>.*?</%s>' % (tag, tag), lambda _: '<%s>%s</%s>' % (tag, escape(value), tag), block, count=1, flags=re.S)


def read_table(path):
    rows = re.findall(r'<Row><Cell><Data ss:Type="String">(.*?)</Data></Cell>'
                      r'<Cell><Data ss:Type="String">(.*?)</Data></Cell></Row>', open(path, encoding='utf-8').read())
    return {unescape(k): unescape(v) for k, v in rows}


def clear_pixels(out, blocks):
    """For each object, how many of its clickable playfield pixels no later picture takes, and
    how many clickable pixels it has."""
    top = np.full((FIELD_H, FIELD_W), -1, np.int32)
    opaque = []
    for i, b in enumerate(blocks):
        im = Image.open(os.path.join(out, field(b, 'file') + '.png')).convert('RGBA')
        a = np.asarray(im.getchannel('A')) >= CLICK_ALPHA
        left = int(float(field(b, 'x')) - im.width / 2.0)
        upper = int(float(field(b, 'y')) - im.height / 2.0)
        x0, y0 = max(0, left), max(0, upper)
        x1, y1 = min(FIELD_W, left + im.width), min(FIELD_H, upper + im.height)
        if x1 <= x0 or y1 <= y0:
            opaque.append(0)
            continue
        part = a[y0 - upper:y1 - upper, x0 - left:x1 - left]
        top[y0:y1, x0:x1][part] = i
        opaque.append(int(part.sum()))
    free = np.bincount(top[top >= 0].ravel(), minlength=len(blocks))
    return free, opaque


def build(out, room):
    src = os.path.join(out, 'HiddenObject/Levels', room)
    text = open(os.path.join(src, 'Level.xml'), encoding='utf-8').read()
    first_names = read_table(os.path.join(src, 'objectNameList.xml'))
    parts = re.split(r'(<HiddenObject>.*?</HiddenObject>)', text, flags=re.S)
    blocks = [p for p in parts if p.startswith('<HiddenObject>')]
    free, opaque = clear_pixels(out, blocks)
    first_listed = {first_names.get(field(b, 'Object'), field(b, 'Object')).lower()
                    for b in blocks if field(b, 'IsHiddenObject') == 'True'}
    # the clearest scenery first; ties in file order
    order = sorted(range(len(blocks)), key=lambda i: (-free[i] / max(1, opaque[i]), i))
    table, taken, new_blocks = {}, set(), {}
    for i in order:
        b = blocks[i]
        name = field(b, 'Object')
        if field(b, 'IsHiddenObject') == 'True':
            # the first visit's candidate stays in its place as scenery, under its shown name
            b = set_field(set_field(set_field(b, 'Object', first_names.get(name, name)), 'IsHiddenObject', 'False'),
                          'PointScore', '0')
        elif (name != 'Foreground' and name.lower() not in first_listed and name.lower() not in taken
              and len(table) < MOST and free[i] >= MIN_FREE and free[i] >= MIN_SHARE * opaque[i]):
            key = re.sub(r'^obj\d+_', '', os.path.basename(field(b, 'file')))
            label = f'{room.lower()}_again_{key}'
            table[label] = name
            taken.add(name.lower())
            b = set_field(set_field(set_field(b, 'Object', label), 'IsHiddenObject', 'True'), 'PointScore', str(POINTS))
        new_blocks[id(blocks[i])] = b
    text = ''.join(new_blocks.get(id(p), p) for p in parts)
    dest = os.path.join(out, 'HiddenObject/Revisits', room)
    os.makedirs(dest, exist_ok=True)
    with open(os.path.join(dest, 'Level.xml'), 'w', newline='\n') as fh:
        fh.write(text)
    with open(os.path.join(dest, 'objectNameList.xml'), 'w', newline='\n') as fh:
        fh.write(string_table(sorted(table.items())))
    print(f'{room} revisited: {len(table)} fresh candidates')
    if len(table) < 20:
        sys.exit(f'{room}: only {len(table)} objects of its scenery can be found on a revisit')


def main():
    out = sys.argv[1]
    for room in sys.argv[2:] or names.SCENES:
        build(out, room)


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""The rooms the game comes back to: for each room a second level file,
`HiddenObject/Revisits/<Room>/Level.xml`, with its own name list beside it.

    revisits.py OUT [NAME ...]    needs the rooms under OUT (scenes.py runs first)

A revisit shows the same painted room and the same objects in the same places, but the objects
to find come from a fresh set: the room's candidates are dealt into two halves, the first
visit keeps one half as its candidates and the revisit has the other, each visit showing the
other half as scenery under its shown name. So no object the first visit can list comes
back on the second. The rooms' rules hold every candidate of a room to a name no other thing
in it answers to, so the halves need no further checks; the halves are dealt so that each
gets its share of the partly covered candidates. Each half keeps at least eleven candidates
for the ten the scene lists.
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


def demote(block, shown):
    """A candidate shown as scenery, under the name the player knows it by."""
    return set_field(set_field(set_field(block, 'Object', shown), 'IsHiddenObject', 'False'), 'PointScore', '0')


def write_level(dest, parts, replaced, table):
    os.makedirs(dest, exist_ok=True)
    with open(os.path.join(dest, 'Level.xml'), 'w', newline='\n') as fh:
        fh.write(''.join(replaced.get(i, p) for i, p in enumerate(parts)))
    with open(os.path.join(dest, 'objectNameList.xml'), 'w', newline='\n') as fh:
        fh.write(string_table(sorted(table.items())))


def build(out, room):
    src = os.path.join(out, 'HiddenObject/Levels', room)
    text = open(os.path.join(src, 'Level.xml'), encoding='utf-8').read()
    names_of = read_table(os.path.join(src, 'objectNameList.xml'))
    parts = re.split(r'(<HiddenObject>.*?</HiddenObject>)', text, flags=re.S)
    index = [i for i, p in enumerate(parts) if p.startswith('<HiddenObject>')]
    blocks = [parts[i] for i in index]
    free, opaque = clear_pixels(out, blocks)
    candidates = [k for k, b in enumerate(blocks) if field(b, 'IsHiddenObject') == 'True']
    # Dealt in turn, the partly covered first, so each half has its share of them.
    covered = sorted(candidates, key=lambda k: (free[k] >= 0.8 * max(1, opaque[k]), k))
    halves = (sorted(covered[0::2]), sorted(covered[1::2]))
    if min(len(h) for h in halves) < 11:
        sys.exit(f'{room}: {len(candidates)} candidates are too few for two visits')
    for keep, dest in ((halves[0], src), (halves[1], os.path.join(out, 'HiddenObject/Revisits', room))):
        replaced, table = {}, {}
        for k in candidates:
            label = field(blocks[k], 'Object')
            if k in keep:
                table[label] = names_of.get(label, label)
            else:
                replaced[index[k]] = demote(blocks[k], names_of.get(label, label))
        write_level(dest, parts, replaced, table)
    print(f'{room}: {len(halves[0])} candidates on the first visit, {len(halves[1])} on the revisit')


def main():
    out = sys.argv[1]
    for room in sys.argv[2:] or names.SCENES:
        build(out, room)


if __name__ == '__main__':
    main()

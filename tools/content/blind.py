#!/usr/bin/python3
"""Blind contact sheets: every find of a visit cut out of the room as the game draws it (the
room's layers, every object in its order, the foreground and the frame, at the visit's own
light), with a margin around it, enlarged three times and numbered, without its name. A
reviewer who was never told the lists writes what each crop shows; the key from numbers to
names is written apart, so the sheets can be handed over alone.

    blind.py ASSETS SHEETS KEYS [ROOM ...]
        writes SHEETS/<Room>_a.png, <Room>_b.png ..., <Room>_revisit_a.png ... (at most PER_SHEET
        crops each) and KEYS/<Room>.txt, KEYS/<Room>_revisit.txt ("<sheet> N: <name> [drawing]")
    blind.py --crops ASSETS OUTDIR NAME ...
        writes OUTDIR/<visit>_<drawing>.png: the crop of each named drawing wherever it is a find
"""
import os
import re
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import names  # noqa: E402
from preview import level_objects, load  # noqa: E402
from seen import backdrop, paste, W, H, CLICK_ALPHA  # noqa: E402

FONT = '/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf'
SCALE = 3
MARGIN = 22          # game pixels shown around a find's box
CELL = (470, 400)    # a crop's cell on a sheet, its number above it
COLS, PER_SHEET = 4, 12
BACK = (46, 44, 42)


def frame(assets, room, place):
    """The visit's frame as drawn at 800 x 600, and its finds: (name shown, drawing, box)."""
    folder = os.path.join(assets, 'HiddenObject', place, room)
    shown = dict(re.findall(r'<Data ss:Type="String">(.*?)</Data></Cell><Cell><Data ss:Type="String">(.*?)</Data>',
                            open(os.path.join(folder, 'objectNameList.xml')).read()))
    canvas = backdrop(assets, folder)
    finds = []
    for label, cand, x, y, f in level_objects(os.path.join(folder, 'Level.xml')):
        sp = load(assets, f)
        x0, y0 = int(x - sp.width / 2), int(y - sp.height / 2)
        paste(canvas, sp, x0, y0)
        if cand:
            ys, xs = np.nonzero(np.asarray(sp.getchannel('A')) >= CLICK_ALPHA)
            key = re.fullmatch(r'obj\d+_(.+)_\d+', os.path.basename(f)).group(1)
            finds.append((shown.get(label, label), key,
                          (x0 + xs.min(), y0 + ys.min(), x0 + xs.max() + 1, y0 + ys.max() + 1)))
    canvas.alpha_composite(load(assets, 'HiddenObject/UI/Background/MainFrame'))
    return canvas.convert('RGB'), finds


def crop(canvas, box):
    """The find's box and MARGIN around it, enlarged SCALE times, its box marked by corners
    outside it so the crop says which thing is meant without covering it."""
    x0, y0, x1, y1 = box
    c = (max(0, x0 - MARGIN), max(0, y0 - MARGIN), min(W, x1 + MARGIN), min(H, y1 + MARGIN))
    im = canvas.crop(c)
    im = im.resize((im.width * SCALE, im.height * SCALE), Image.LANCZOS)
    d = ImageDraw.Draw(im)
    bx0, by0 = (x0 - c[0]) * SCALE - 4, (y0 - c[1]) * SCALE - 4
    bx1, by1 = (x1 - c[0]) * SCALE + 3, (y1 - c[1]) * SCALE + 3
    k = max(8, min(bx1 - bx0, by1 - by0) // 6)
    for (px, py, dx, dy) in ((bx0, by0, 1, 1), (bx1, by0, -1, 1), (bx0, by1, 1, -1), (bx1, by1, -1, -1)):
        for col, w in (((0, 0, 0), 4), ((255, 230, 60), 2)):
            d.line([(px + dx * k, py), (px, py), (px, py + dy * k)], fill=col, width=w)
    return im


def sheet(crops, first):
    rows = (len(crops) + COLS - 1) // COLS
    out = Image.new('RGB', (COLS * CELL[0], rows * CELL[1]), BACK)
    d = ImageDraw.Draw(out)
    font = ImageFont.truetype(FONT, 26)
    for i, im in enumerate(crops):
        x, y = (i % COLS) * CELL[0], (i // COLS) * CELL[1]
        im = im.copy()
        im.thumbnail((CELL[0] - 12, CELL[1] - 44), Image.LANCZOS)
        out.paste(im, (x + (CELL[0] - im.width) // 2, y + 38))
        d.text((x + 10, y + 6), str(first + i), font=font, fill=(250, 240, 210))
        d.rectangle((x, y, x + CELL[0] - 1, y + CELL[1] - 1), outline=(90, 86, 80))
    return out


def visit_sheets(assets, room, place, sheets, keys):
    canvas, finds = frame(assets, room, place)
    visit = room + ('_revisit' if place == 'Revisits' else '')
    parts = [finds[i:i + PER_SHEET] for i in range(0, len(finds), PER_SHEET)]
    lines = []
    for p, part in enumerate(parts):
        name = f'{visit}_{"abcdefgh"[p]}'
        sheet([crop(canvas, b) for _, _, b in part], 1).save(os.path.join(sheets, name + '.png'))
        lines += [f'{name} {i + 1}: {n} [{k}]' for i, (n, k, _) in enumerate(part)]
    with open(os.path.join(keys, visit + '.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def named_crops(assets, out, wanted):
    for room in names.SCENES:
        for place in ('Levels', 'Revisits'):
            canvas, finds = frame(assets, room, place)
            for n, k, b in finds:
                if k in wanted or n in wanted:
                    crop(canvas, b).save(os.path.join(out, f'{room}{"_revisit" if place == "Revisits" else ""}_{k}.png'))


def main():
    if sys.argv[1] == '--crops':
        os.makedirs(sys.argv[3], exist_ok=True)
        named_crops(sys.argv[2], sys.argv[3], set(sys.argv[4:]))
        return
    assets, sheets, keys = sys.argv[1:4]
    os.makedirs(sheets, exist_ok=True)
    os.makedirs(keys, exist_ok=True)
    for room in sys.argv[4:] or names.SCENES:
        for place in ('Levels', 'Revisits'):
            visit_sheets(assets, room, place, sheets, keys)


if __name__ == '__main__':
    main()

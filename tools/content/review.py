#!/usr/bin/python3
"""Review sheets: for each room, every candidate at three times its size and, beside it, at the
size the game shows it, with the name the player is asked for and the share of its outline that
takes a click, its size in life (sizes.py; or that it is drawn at the smallest size a player can
click) and the things of the visit the sheets mark as its look-alikes, and beside them the room's
scenery with the names it carries. A person looks at each sheet and asks of every picture at game
size: is this what a player would call it, and could it be mistaken for another name, or for
another thing of the visit? The names so checked are recorded in reviewed.py, the pairs a player
could take one for the other in reviewed.LOOKALIKES.

    review.py ASSETS OUTDIR [ROOM ...]      writes OUTDIR/review_<Room>.png, review_<Room>_revisit.png
    review.py --pool OUTDIR                 every drawing of the collection with its name
"""
import os
import re
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import names  # noqa: E402

FONT = '/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf'
CLICK_ALPHA = 150
BACK = (150, 142, 128)


def level(assets, room, place='Levels'):
    folder = os.path.join(assets, 'HiddenObject', place, room)
    text = open(os.path.join(folder, 'Level.xml')).read()
    shown = dict(re.findall(r'<Data ss:Type="String">(.*?)</Data></Cell><Cell><Data ss:Type="String">(.*?)</Data>',
                            open(os.path.join(folder, 'objectNameList.xml')).read()))
    out = []
    for block in re.findall(r'<HiddenObject>(.*?)</HiddenObject>', text, re.S):
        get = lambda t: re.search(f'<{t}>(.*?)</{t}>', block, re.S).group(1)
        if get('Object') == 'Foreground':
            continue
        cand = get('IsHiddenObject') == 'True'
        key = re.fullmatch(r'obj\d+_(.+)_\d+', os.path.basename(get('file'))).group(1)
        out.append((shown.get(get('Object'), get('Object')) if cand else get('Object'), cand,
                    Image.open(os.path.join(assets, get('file') + '.png')).convert('RGBA'), key))
    return out


def filled_share(im):
    """Share of the picture's filled outline (clickable pixels and what they enclose) that
    takes a click."""
    click = (np.asarray(im.getchannel('A')) >= CLICK_ALPHA)
    m = Image.fromarray(np.pad(~click, 1, constant_values=True).astype(np.uint8) * 255, 'L').copy()
    from PIL import ImageDraw as D
    D.floodfill(m, (0, 0), 128)
    outside = np.asarray(m)[1:-1, 1:-1] == 128
    filled = (~outside).sum()
    return click.sum() / filled if filled else 0.0


def sheet(items, cols, cell, scale, font, note=None, true_size=False):
    rows = (len(items) + cols - 1) // cols
    out = Image.new('RGBA', (cols * cell[0], rows * cell[1]), BACK + (255,))
    d = ImageDraw.Draw(out)
    for i, (name, im, *mark) in enumerate(items):
        x, y = (i % cols) * cell[0], (i // cols) * cell[1]
        room = im.width + 12 if true_size else 0    # the picture at game size, at the cell's right
        big = im.resize((im.width * scale, im.height * scale), Image.NEAREST if scale > 1 else Image.LANCZOS)
        big.thumbnail((cell[0] - 8 - room, cell[1] - 26))
        out.alpha_composite(big, (x + (cell[0] - room - big.width) // 2, y + 4))
        if true_size:
            out.alpha_composite(im, (x + cell[0] - im.width - 6, y + cell[1] - 24 - im.height))
        label = name + (f'  {note(im, *mark)}' if note else '')
        d.text((x + cell[0] // 2, y + cell[1] - 12), label, font=font, fill=(20, 12, 6), anchor='mm')
        d.rectangle((x, y, x + cell[0] - 1, y + cell[1] - 1), outline=(110, 100, 90))
    return out


def room_sheet(assets, room, out, place='Levels'):
    from reviewed import lookalike
    from sizes import REAL, SMALLEST
    from visits import FOREGROUND
    objs = level(assets, room, place)
    present = {k for _, _, _, k in objs} | set(FOREGROUND[room])
    f16, f13 = ImageFont.truetype(FONT, 17), ImageFont.truetype(FONT, 13)

    def note(im, key):
        # the clickable share of its outline, its size in life (or that it is drawn at the
        # smallest size a player can click), and what in the visit it is marked to look like
        like = sorted(k for k in present if k != key and lookalike(key, k))
        return ('%d%%  ' % round(100 * filled_share(im)) + ('smallest' if key in SMALLEST else f'{REAL[key]} cm')
                + (f'  LIKE {", ".join(like)}' if like else ''))
    cands = sheet([(n, im, k) for n, c, im, k in objs if c], 6, (290, 200), 3, f16, note=note, true_size=True)
    scen = sheet([(n, im) for n, c, im, _ in objs if not c], 6, (110, 90), 1, f13)
    im = Image.new('RGBA', (cands.width + scen.width + 20, max(cands.height, scen.height) + 40), (60, 50, 40, 255))
    d = ImageDraw.Draw(im)
    title = room + (' revisited' if place == 'Revisits' else '')
    d.text((10, 10), f'{title}: candidates (x3 and at game size, name, clickable share of outline, size in life,'
                     ' look-alikes marked)', font=f16,
           fill=(240, 230, 210))
    d.text((cands.width + 30, 10), 'scenery', font=f16, fill=(240, 230, 210))
    im.alpha_composite(cands, (0, 40)); im.alpha_composite(scen, (cands.width + 20, 40))
    im.convert('RGB').save(os.path.join(out, f'review_{room}{"_revisit" if place == "Revisits" else ""}.png'))


def pool_sheet(out):
    from objects import POOL, OC
    from scenes import sprite
    items = [(f'{k}: {v[0]}', sprite(k, 64, 0, (1, 1, 1))) for k, v in sorted(POOL.items())]
    f13 = ImageFont.truetype(FONT, 13)
    for part in range(0, len(items), 60):
        sheet(items[part:part + 60], 10, (150, 100), 1, f13).convert('RGB').save(
            os.path.join(out, f'pool_{part // 60}.png'))


def main():
    if sys.argv[1] == '--pool':
        os.makedirs(sys.argv[2], exist_ok=True)
        pool_sheet(sys.argv[2])
        return
    assets, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for room in sys.argv[3:] or names.SCENES:
        for place in ('Levels', 'Revisits'):
            room_sheet(assets, room, out, place)


if __name__ == '__main__':
    main()

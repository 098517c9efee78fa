#!/usr/bin/python3
"""Contact pictures for looking at the content as a player would: each room, and each room
as it is visited again, with its head-up display, names and hint button laid out as the game
lays them out.

    preview.py ASSETS OUTDIR      writes OUTDIR/hud_<Room>.png and hud_<Room>_revisit.png
"""
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = '/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf'
FONT_SB = '/usr/share/fonts/opentype/linux-libertine/LinLibertine_RZ.otf'


def level_objects(path):
    text = open(path).read()
    for block in re.findall(r'<HiddenObject>(.*?)</HiddenObject>', text, re.S):
        get = lambda t: re.search(f'<{t}>(.*?)</{t}>', block, re.S).group(1)
        yield get('Object'), get('IsHiddenObject') == 'True', float(get('x')), float(get('y')), get('file')


def load(assets, name):
    for ext in ('.png', '.jpg', ''):
        p = os.path.join(assets, name + ext)
        if os.path.isfile(p):
            return Image.open(p).convert('RGBA')
    raise FileNotFoundError(name)


def scene(assets, room, out, visit='Levels'):
    lvl = os.path.join(assets, 'HiddenObject', visit, room, 'Level.xml')
    text = open(lvl).read()
    layers = re.findall(r'<Texture>(.*?)</Texture>', text)
    im = Image.new('RGBA', (800, 600), (0, 0, 0, 255))
    for t in layers:
        l = load(assets, t)
        if l.size != (800, 600):
            l = l.resize((800, 600), Image.LANCZOS)
        im.alpha_composite(l)
    names = dict(re.findall(r'<Data ss:Type="String">(.*?)</Data></Cell><Cell><Data ss:Type="String">(.*?)</Data>',
                            open(os.path.join(assets, 'HiddenObject', visit, room, 'objectNameList.xml')).read()))
    listed = []
    for obj, cand, x, y, f in level_objects(lvl):
        sp = load(assets, f)
        im.alpha_composite(sp, (int(x - sp.width / 2), int(y - sp.height / 2))) if x - sp.width / 2 >= 0 and y - sp.height / 2 >= 0 else im.paste(sp, (int(x - sp.width / 2), int(y - sp.height / 2)), sp)
        if cand and len(listed) < 10:
            listed.append(names.get(obj, obj))
    im.alpha_composite(load(assets, 'HiddenObject/UI/Background/MainFrame.png'))
    d = ImageDraw.Draw(im)
    f16 = ImageFont.truetype(FONT, 16)
    listed.sort(key=len)
    widths = [int(d.textlength(n, font=f16)) for n in listed]
    gap = 2
    for _ in range(2):
        xs = [140]
        for j in range(1, 5):
            w = widths[5 + j - 1] if 5 + j - 1 < len(listed) else widths[j - 1]
            xs.append(xs[-1] + gap + w)
        end = xs[4] + max(widths[4], widths[9] if len(widths) > 9 else 0) + gap
        if end < 680:
            gap += (680 - end) // 5
    xs = [140]
    for j in range(1, 5):
        w = widths[5 + j - 1] if 5 + j - 1 < len(listed) else widths[j - 1]
        xs.append(xs[-1] + gap + w)
    strike = load(assets, 'HiddenObject/Image/strikeoffimage.png')
    for i, n in enumerate(listed):
        x, y = xs[i % 5], 560 + (20 if i >= 5 else 0)
        d.text((x, y), n, font=f16, fill=(0, 0, 0))
        if i in (1, 6):
            im.alpha_composite(strike, (x + widths[i] // 2 - strike.width // 2, y + 8 - strike.height // 2))
    dark = (26, 26, 51)
    d.text((320, 520), '%4d' % 1250, font=ImageFont.truetype(FONT, 20), fill=dark)
    d.text((428, 520), '04:32', font=ImageFont.truetype(FONT, 20), fill=dark)
    d.text((685, 560), '3', font=ImageFont.truetype(FONT, 18), fill=dark)
    hb = load(assets, 'HiddenObject/UI/Button/hintnormal')
    im.alpha_composite(hb, (725 - hb.width // 2, 567 - hb.height // 2)) if 725 + hb.width // 2 <= 800 else im.paste(hb, (725 - hb.width // 2, 567 - hb.height // 2), hb)
    d.text((720, 555), 'Hint', font=ImageFont.truetype(FONT_SB, 24), fill=(130, 166, 184))
    pb = load(assets, 'HiddenObject/UI/Button/pause_normal')
    im.alpha_composite(pb, (62 - pb.width // 2, 553 - pb.height // 2))
    im.convert('RGB').save(os.path.join(out, f'hud_{room}{"_revisit" if visit == "Revisits" else ""}.png'))


def main():
    assets, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for room in ('Study', 'Kitchen', 'Greenhouse', 'Attic', 'Workshop', 'Harbour'):
        scene(assets, room, out)
        if os.path.isfile(os.path.join(assets, 'HiddenObject/Revisits', room, 'Level.xml')):
            scene(assets, room, out, 'Revisits')


if __name__ == '__main__':
    main()


def main_menu(assets, out):
    im = load(assets, 'HiddenObject/UI/Background/mainmenu')
    im.alpha_composite(load(assets, 'HiddenObject/UI/MainMenu/layer0'))
    d = ImageDraw.Draw(im)
    d.text((400, 85), 'Fernhollow', font=ImageFont.truetype(FONT, 72), fill=(246, 226, 170), anchor='mm',
           stroke_width=2, stroke_fill=(32, 20, 8))
    b = load(assets, 'HiddenObject/UI/Button/button')
    for i, label in enumerate(['New Game', 'Continue', 'Options', 'High Scores', 'Credits', 'Quit']):
        im.alpha_composite(b, (300, 180 + 56 * i))
        d.text((400, 180 + 56 * i + 24), label, font=ImageFont.truetype(FONT_SB, 24), fill=(250, 238, 214), anchor='mm',
               stroke_width=1, stroke_fill=(32, 20, 8))
    im.alpha_composite(load(assets, 'HiddenObject/UI/Button/checkbox'), (40, 500))
    d.text((80, 504), 'Relaxed mode (no clock)', font=ImageFont.truetype(FONT_SB, 22), fill=(250, 238, 214),
           stroke_width=1, stroke_fill=(32, 20, 8))
    d.text((40, 552), 'Welcome, Robin', font=ImageFont.truetype(FONT_SB, 24), fill=(250, 238, 214),
           stroke_width=1, stroke_fill=(32, 20, 8))
    im.alpha_composite(b, (560, 540))
    d.text((660, 564), 'Change Player', font=ImageFont.truetype(FONT_SB, 24), fill=(250, 238, 214), anchor='mm',
           stroke_width=1, stroke_fill=(32, 20, 8))
    im.convert('RGB').save(os.path.join(out, 'mainmenu.png'))


if __name__ == '__main__' and len(sys.argv) > 3:
    main_menu(sys.argv[1], sys.argv[2])

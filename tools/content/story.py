#!/usr/bin/python3
"""The story screens' painted frames (800 x 600, opaque), each with its caption on a parchment
strip. Frames are drawn from the rooms already painted and from a few outdoor views.

    story.py OUT     needs the rooms under OUT (scenes.py runs first)
"""
import math
import os
import sys

import cairo
import numpy as np
from PIL import Image, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import W, H, surface, to_pil, to_cairo, rgb, fbm, texture_multiply, rrect, lin, rad, fill_stroke  # noqa
from svgr import render, trim  # noqa: E402
from objects import POOL, OC  # noqa: E402
from data import STORIES  # noqa: E402
from scenes import sky_layer, light_map  # noqa: E402
import ui  # noqa: E402

INK = (0.17, 0.10, 0.06, 0.95)


def room(out, name):
    d = os.path.join(out, 'HiddenObject/Levels', name)
    if os.path.exists(os.path.join(d, 'room.jpg')):
        return Image.open(os.path.join(d, 'room.jpg')).convert('RGBA')
    base = Image.open(os.path.join(d, 'sky.jpg')).convert('RGBA').resize((W, H), Image.LANCZOS)
    base.alpha_composite(Image.open(os.path.join(d, 'room.png')).convert('RGBA'))
    return base


def outdoor(kind, rng):
    if kind == 'house':
        sky = sky_layer(rng, '#1a2450', '#8a4a6a', '#f0a060', sun=(512, 700, 50, '#ffd890'))
    elif kind == 'sea':
        sky = sky_layer(rng, '#1a2a50', '#5a6a9a', '#e8a070', sea=(470, '#2a4a6a', '#0a1a2a'), sun=(300, 480, 30, '#ffe0a0'))
    else:
        sky = sky_layer(rng, '#0a1030', '#2a3a6a', '#6a6a8a', sea=(500, '#1a2a4a', '#050a18'))
    im = sky.resize((W, H), Image.LANCZOS).convert('RGBA')
    s = to_cairo(im); c = cairo.Context(s)
    if kind == 'house':
        c.move_to(0, 420); c.curve_to(200, 330, 500, 320, 800, 400); c.line_to(800, 600); c.line_to(0, 600); c.close_path()
        c.set_source(lin(0, 330, 0, 600, [(0, rgb('#2a3a2a')), (1, rgb('#0a120a'))])); c.fill()
        # the house on the hill
        c.rectangle(330, 250, 160, 100); c.set_source_rgba(*rgb('#1a1410')); c.fill()
        c.move_to(320, 252); c.line_to(410, 180); c.line_to(500, 252); c.close_path(); c.fill()
        c.rectangle(450, 190, 16, 40); c.fill()
        for (x, y) in ((350, 280), (430, 280), (390, 310)):
            c.rectangle(x, y, 18, 22); c.set_source_rgba(*rgb('#2a2418')); c.fill()
        for tx in (120, 180, 640, 700):
            c.arc(tx, 390, 40, 0, 2 * math.pi); c.set_source_rgba(*rgb('#0e180e')); c.fill()
    elif kind == 'sea':
        c.move_to(520, 470); c.line_to(600, 470); c.line_to(590, 482); c.line_to(530, 482); c.close_path()
        c.set_source_rgba(*rgb('#1a120a')); c.fill()
        c.move_to(560, 468); c.line_to(560, 420); c.line_to(585, 465); c.close_path(); c.set_source_rgba(*rgb('#e8dcc0')); c.fill()
    else:
        c.move_to(0, 520); c.curve_to(100, 470, 250, 470, 330, 520); c.line_to(330, 600); c.line_to(0, 600); c.close_path()
        c.set_source_rgba(*rgb('#0a0e14')); c.fill()
        c.move_to(150, 490); c.line_to(170, 300); c.line_to(200, 300); c.line_to(220, 492); c.close_path()
        fill_stroke(c, lin(150, 0, 220, 0, [(0, rgb('#8a8070')), (1, rgb('#4a4038'))]), INK, 1.5)
        c.rectangle(162, 280, 46, 22); fill_stroke(c, rgb('#fff0a0'), INK, 1)
        c.move_to(185, 290); c.line_to(800, 200); c.line_to(800, 380); c.close_path()
        c.set_source(lin(185, 0, 800, 0, [(0, (1, 0.95, 0.6, 0.55)), (1, (1, 0.95, 0.6, 0))])); c.fill()
    return to_pil(s)


def hero(im, key, h, x, y, glow=None):
    art = trim(render(OC + POOL[key][1], height=h * 2))
    art.thumbnail((h * 1.6, h), Image.LANCZOS)
    if glow:
        g = Image.new('RGBA', im.size, (0, 0, 0, 0))
        gl = Image.new('RGBA', (art.width + 60, art.height + 60), glow + (0,))
        a = art.getchannel('A').resize(art.size)
        m = Image.new('L', gl.size, 0); m.paste(a, (30, 30)); m = m.filter(ImageFilter.GaussianBlur(16))
        gl.putalpha(m); g.alpha_composite(gl, (int(x - gl.width / 2), int(y - gl.height / 2))); im.alpha_composite(g)
    sh = Image.new('RGBA', art.size, (20, 10, 4, 0)); sh.putalpha(art.getchannel('A').point(lambda v: v // 2))
    sh = sh.filter(ImageFilter.GaussianBlur(4))
    im.alpha_composite(sh, (int(x - art.width / 2 + 6), int(y - art.height / 2 + 8)))
    im.alpha_composite(art, (int(x - art.width / 2), int(y - art.height / 2)))


def caption(im, text):
    """The caption sits on a parchment strip in the lower part of the frame; the top of the
    frame darkens a little under the story screen's row of buttons (y 10..60)."""
    s = to_cairo(im); c = cairo.Context(s)
    c.rectangle(0, 0, W, 80); c.set_source(lin(0, 0, 0, 80, [(0, (0.04, 0.02, 0.01, 0.6)), (1, (0, 0, 0, 0))])); c.fill()
    im.paste(to_pil(s))
    strip = ui.parchment_panel(720, 84, corner=14, dashed=False)
    im.alpha_composite(strip, (34, 440))
    ui.text(im, (400, 484), text, ui.font(ui.SERIF, 23), fill=(52, 30, 16, 255), align='center')


def grade(im, k=0.9, warm=(1.0, 0.95, 0.85), vignette=True):
    a = np.asarray(im.convert('RGBA')).astype(np.float32)
    a[..., :3] *= np.array(warm, np.float32) * k
    if vignette:
        yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
        d = np.sqrt(((xx - 400) / 460) ** 2 + ((yy - 280) / 360) ** 2)
        a[..., :3] *= np.clip(1.2 - 0.6 * d ** 2, 0.25, 1)[..., None]
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')


def letter(rng):
    im = grade(room(OUT, 'Study').filter(ImageFilter.GaussianBlur(3)), 0.7)
    paper = ui.parchment_panel(360, 250, corner=10, dashed=False).rotate(-6, expand=True, resample=Image.BICUBIC)
    im.alpha_composite(paper, (210, 90))
    ui.text(im, (400, 190), 'Come to Fernhollow.\nQuickly.', ui.font(ui.SERIF, 34), fill=(60, 30, 20, 255))
    ui.text(im, (450, 290), '- Aunt Wren', ui.font(ui.SERIF, 26), fill=(60, 30, 20, 255))
    s = to_cairo(im); c = cairo.Context(s)
    c.arc(540, 330, 24, 0, 2 * math.pi); fill_stroke(c, rad(535, 325, 2, 26, [(0, rgb('#5aa06a')), (1, rgb('#1a5a2a'))]), INK, 1.2)
    return to_pil(s)


OUT = 'assets'


def frames():
    rng = np.random.default_rng(77)
    F = {}
    F['Opening'] = [letter(rng), outdoor('house', rng),
                    None, None]
    study = grade(room(OUT, 'Study'), 0.8)
    note = ui.parchment_panel(300, 160, corner=8, dashed=False).rotate(4, expand=True, resample=Image.BICUBIC)
    study.alpha_composite(note, (250, 160))
    ui.text(study, (400, 245), 'Six rooms keep\nmy secrets.', ui.font(ui.SERIF, 30), fill=(60, 30, 20, 255))
    F['Opening'][2] = study
    f4 = grade(room(OUT, 'Study').filter(ImageFilter.GaussianBlur(5)), 0.55)
    hero(f4, 'hurricane', 300, 400, 250, glow=(255, 210, 120))
    F['Opening'][3] = f4
    k = grade(room(OUT, 'Kitchen').filter(ImageFilter.GaussianBlur(3)), 0.7)
    mp = ui.parchment_panel(420, 300, corner=8, dashed=False)
    k.alpha_composite(mp, (190, 90))
    s = to_cairo(k); c = cairo.Context(s)
    c.move_to(260, 330); c.curve_to(320, 200, 460, 340, 560, 160); c.set_source_rgba(0.5, 0.2, 0.1, 0.8); c.set_dash([8, 5]); c.set_line_width(3); c.stroke()
    for (x, y) in ((290, 170), (520, 300)):
        c.arc(x, y, 34, 0, 2 * math.pi); c.set_dash([]); c.set_source_rgba(0.7, 0.1, 0.05, 0.9); c.set_line_width(3); c.stroke()
    k = to_pil(s)
    gh = grade(room(OUT, 'Greenhouse'), 0.75, (0.9, 1.0, 0.9))
    hero(gh, 'padlock', 220, 400, 260, glow=(200, 255, 200))
    hero(gh, 'butterfly', 90, 470, 200)
    f3 = grade(room(OUT, 'Attic').filter(ImageFilter.GaussianBlur(4)), 0.6)
    hero(f3, 'hurricane', 220, 300, 260, glow=(255, 200, 120))
    hero(f3, 'quill', 140, 520, 240)
    F['ActOne'] = [k, gh, f3]
    at = grade(room(OUT, 'Attic'), 0.7)
    hero(at, 'oldbook', 200, 400, 260, glow=(255, 230, 180))
    ws = grade(room(OUT, 'Workshop'), 0.75)
    hero(ws, 'gear', 200, 330, 250)
    hero(ws, 'cog', 120, 480, 210)
    sea = outdoor('sea', rng)
    hero(sea, 'padlock', 160, 400, 260, glow=(255, 230, 160))
    F['ActTwo'] = [at, ws, sea]
    lh = outdoor('lighthouse', rng)
    boat = outdoor('sea', rng)
    hb = grade(room(OUT, 'Harbour'), 0.9)
    hero(hb, 'hurricane', 170, 560, 230, glow=(255, 220, 140))
    hero(hb, 'wren', 300, 330, 270)
    end = outdoor('house', rng)
    s = to_cairo(end); c = cairo.Context(s)
    for (x, y) in ((350, 280), (430, 280), (390, 310)):
        c.rectangle(x, y, 18, 22); c.set_source_rgba(*rgb('#ffd880')); c.fill()
    end = to_pil(s)
    lg = ui.logo(500, 190)
    end.alpha_composite(lg, (150, 40))
    F['Ending'] = [lh, boat, hb, end]
    return F


def main():
    global OUT
    OUT = sys.argv[1]
    ui.OUT = OUT
    for name, pics in frames().items():
        caps = STORIES[name]
        assert len(caps) == len(pics), name
        for i, (im, cap) in enumerate(zip(pics, caps), start=1):
            im = im.convert('RGBA')
            caption(im, cap)
            path = os.path.join(OUT, f'HiddenObject/Story/{name}/{i}.jpg')
            os.makedirs(os.path.dirname(path), exist_ok=True)
            im.convert('RGB').save(path, quality=86, optimize=True)


if __name__ == '__main__':
    main()

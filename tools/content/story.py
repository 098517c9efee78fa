#!/usr/bin/python3
"""The story screens' painted frames (800 x 600, opaque), each with its caption on a parchment
strip. Frames are drawn from the rooms already painted and from the outdoor views of
outdoors.py, painted the same way.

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
import ui  # noqa: E402
import outdoors  # noqa: E402

INK = (0.17, 0.10, 0.06, 0.95)


def room(out, name):
    d = os.path.join(out, 'HiddenObject/Levels', name)
    if os.path.exists(os.path.join(d, 'room.jpg')):
        return Image.open(os.path.join(d, 'room.jpg')).convert('RGBA')
    base = Image.open(os.path.join(d, 'sky.jpg')).convert('RGBA').resize((W, H), Image.LANCZOS)
    base.alpha_composite(Image.open(os.path.join(d, 'room.png')).convert('RGBA'))
    return base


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


def card(w, h, lines, size, tilt, seal=False):
    """A parchment card with its words written on it, tilted as a whole: the words lean with
    the card. lines: (y on the card, text, font size scale)."""
    s, c = surface(w + 16, h + 16)
    c.rectangle(10, 12, w, h); c.set_source_rgba(0, 0, 0, 0.4); c.fill()
    c.rectangle(2, 2, w, h)
    fill_stroke(c, rad(w * 0.45, h * 0.4, 10, max(w, h) * 0.75, [(0, rgb('#fbf5e4')), (0.7, rgb('#eee0c0')), (1, rgb('#d6c298'))]),
                (0.35, 0.25, 0.15, 0.8), 1.0)
    c.move_to(2, 2 + h * 0.5); c.line_to(2 + w, 2 + h * 0.5)           # where it was folded
    c.set_source_rgba(0.45, 0.35, 0.2, 0.25); c.set_line_width(1.2); c.stroke()
    paper = texture_multiply(to_pil(s), fbm(h, w, np.random.default_rng(w), base=24, octaves=4), 0.08, (2, 2, w + 2, h + 2))
    for y, words, k in lines:
        ui.text(paper, (paper.width / 2 - 4, y), words, ui.font(ui.SERIF, int(size * k)), fill=(60, 30, 20, 255))
    if seal:
        s = to_cairo(paper); c = cairo.Context(s)
        c.arc(w - 46, h - 40, 24, 0, 2 * math.pi)
        fill_stroke(c, rad(w - 51, h - 45, 2, 26, [(0, rgb('#5aa06a')), (1, rgb('#1a5a2a'))]), INK, 1.2)
        c.arc(w - 46, h - 40, 15, 0, 2 * math.pi); c.set_source_rgba(0.05, 0.2, 0.08, 0.5); c.set_line_width(1.5); c.stroke()
        paper = to_pil(s)
    return paper.rotate(tilt, expand=True, resample=Image.BICUBIC)


def letter(rng):
    im = grade(room(OUT, 'Study').filter(ImageFilter.GaussianBlur(3)), 0.7)
    paper = card(360, 250, [(100, 'Come to Fernhollow.\nQuickly.', 1.0), (196, '- Aunt Wren', 0.76)], 34, -6, seal=True)
    im.alpha_composite(paper, (210, 90))
    return im


def grounds_map():
    """Aunt Wren's map of the grounds, inked on old paper: the house, the greenhouse, the garden
    paths and the shore, the greenhouse and the attic circled in red."""
    w, h = 460, 330
    sf, c = surface(w + 16, h + 16)
    c.rectangle(10, 12, w, h); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
    c.rectangle(2, 2, w, h)
    fill_stroke(c, rad(w * 0.5, h * 0.45, 20, w * 0.7, [(0, rgb('#f4e8c8')), (0.75, rgb('#e0c898')), (1, rgb('#b8945a'))]),
                (0.35, 0.25, 0.15, 0.8), 1.0)
    ink = (0.32, 0.2, 0.1, 0.85)
    # the shore on the right, with hatched water
    c.move_to(360, 2); c.curve_to(340, 90, 390, 170, 350, 332); c.set_source_rgba(*ink); c.set_line_width(2); c.stroke()
    for y in range(20, 330, 14):
        c.move_to(380 + (y % 28) * 0.4, y); c.curve_to(395, y - 4, 410, y + 4, 430, y)
    c.set_source_rgba(0.2, 0.3, 0.4, 0.5); c.set_line_width(1.2); c.stroke()
    # the garden paths
    c.move_to(40, 300); c.curve_to(120, 240, 150, 200, 200, 170); c.curve_to(250, 140, 280, 120, 300, 80)
    c.move_to(200, 170); c.curve_to(160, 140, 120, 110, 96, 80)
    c.set_source_rgba(*ink); c.set_line_width(1.4); c.set_dash([6, 4]); c.stroke(); c.set_dash([])
    # the house: walls, roof, the tower with the attic
    c.rectangle(250, 70, 70, 40); c.set_source_rgba(*ink); c.set_line_width(1.8); c.stroke()
    c.move_to(244, 72); c.line_to(268, 48); c.line_to(302, 48); c.line_to(326, 72); c.stroke()
    c.rectangle(256, 38, 16, 34); c.stroke()
    c.move_to(252, 40); c.line_to(264, 24); c.line_to(276, 40); c.stroke()
    # the greenhouse: a glass roof of panes
    c.rectangle(62, 60, 70, 34); c.stroke()
    c.move_to(58, 62); c.line_to(97, 40); c.line_to(136, 62); c.stroke()
    for x in range(72, 132, 12):
        c.move_to(x, 60); c.line_to(x, 94)
    c.set_line_width(0.8); c.stroke()
    # trees, a compass rose
    for (x, y) in ((60, 190), (90, 220), (150, 270), (300, 230), (240, 280), (40, 140)):
        c.arc(x, y, 11, 0, 2 * math.pi); c.set_source_rgba(*ink); c.set_line_width(1.3); c.stroke()
        c.move_to(x, y + 11); c.line_to(x, y + 18); c.stroke()
    cx, cy = 400, 280
    for a in range(4):
        t = a * math.pi / 2
        c.move_to(cx, cy); c.line_to(cx + 8 * math.cos(t + 0.6), cy + 8 * math.sin(t + 0.6))
        c.line_to(cx + 30 * math.cos(t), cy + 30 * math.sin(t)); c.close_path()
        c.set_source_rgba(*ink); c.fill()
    # circled in red
    c.set_source_rgba(0.72, 0.1, 0.05, 0.85); c.set_line_width(3)
    for (x, y, r) in ((97, 70, 50), (264, 42, 30)):
        c.save(); c.translate(x, y); c.scale(1.0, 0.8); c.arc(0, 0, r, 0.2, 2 * math.pi + 0.5); c.restore(); c.stroke()
    paper = texture_multiply(to_pil(sf), fbm(h, w, np.random.default_rng(5), base=28, octaves=4), 0.12, (2, 2, w + 2, h + 2))
    ui.text(paper, (100, 126), 'greenhouse', ui.font(ui.SERIF, 17), fill=(80, 50, 25, 230))
    ui.text(paper, (300, 128), 'the house', ui.font(ui.SERIF, 17), fill=(80, 50, 25, 230))
    ui.text(paper, (318, 22), 'attic', ui.font(ui.SERIF, 17), fill=(150, 30, 15, 240))
    ui.text(paper, (412, 160), 'the sea', ui.font(ui.SERIF, 17), fill=(50, 60, 80, 220))
    return paper.rotate(-3, expand=True, resample=Image.BICUBIC)


OUT = 'assets'


def frames():
    rng = np.random.default_rng(77)
    F = {}
    opening = [letter(rng), outdoors.house(rng, lit=False)]
    study = grade(room(OUT, 'Study'), 0.8)
    study.alpha_composite(card(300, 160, [(84, 'Six rooms keep\nmy secrets.', 1.0)], 30, 4), (250, 160))
    opening.append(study)
    f4 = grade(room(OUT, 'Study').filter(ImageFilter.GaussianBlur(5)), 0.55)
    hero(f4, 'hurricane', 300, 400, 250, glow=(255, 210, 120))
    opening.append(f4)
    F['Opening'] = opening
    k = grade(room(OUT, 'Kitchen').filter(ImageFilter.GaussianBlur(3)), 0.7)
    k.alpha_composite(grounds_map(), (170, 60))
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
    F['ActTwo'] = [at, ws, grade(outdoors.lighthouse(rng, lit=False), 0.95, vignette=False)]
    lh = grade(outdoors.lighthouse(rng, lit=True), 1.0, vignette=False)
    sea = grade(outdoors.night_sea(rng), 1.0, vignette=False)
    hb = grade(room(OUT, 'Harbour'), 0.9)
    s = to_cairo(hb); c = cairo.Context(s)
    outdoors.boat(c, 400, 352, 150)                 # moored beside the pier
    hb = to_pil(s)
    hero(hb, 'hurricane', 130, 590, 250, glow=(255, 220, 140))
    end = outdoors.house(rng, lit=True)
    end.alpha_composite(ui.logo(350, 136), (440, 12))      # in the sky beside the tower
    F['Ending'] = [lh, sea, hb, end]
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

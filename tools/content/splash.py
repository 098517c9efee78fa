#!/usr/bin/python3
"""Posters of the splash movies: for each movie under Splash/ a still of its last frame, the
title card it settles on (the studio's tree and name, the engine's kestrel in its ring, the
game's title among unfurled fronds). The splash screen draws the poster under the movie window,
so the player sees the card at once while the movie loads, and alone where no movie can play.

    splash.py OUT        writes Splash/qztsplash.jpg, devlogo.jpg and gamelogo.jpg under OUT

The shapes, colours and places follow tools/swf/make_movies.py; the lettering uses the content
tools' Libertine / Biolinum faces, like every other picture the game paints.
"""
import math
import os
import sys

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import W, H, surface, to_pil, fbm, texture_multiply, lin, rad  # noqa: E402

FONTDIR = '/usr/share/fonts/opentype/linux-libertine/'
SERIF_SB = FONTDIR + 'LinLibertine_RZ.otf'
SANS = FONTDIR + 'LinBiolinum_R.otf'
SANS_B = FONTDIR + 'LinBiolinum_RB.otf'


def hexa(code, a=255):
    code = code.lstrip('#')
    return (int(code[0:2], 16) / 255, int(code[2:4], 16) / 255, int(code[4:6], 16) / 255, a / 255)


def backdrop(c, top, bottom, glow, middle=None):
    """The movies' background: a vertical gradient and a soft round glow (cx, cy, r, colour)."""
    stops = [(0, hexa(top))] + ([middle] if middle else []) + [(1, hexa(bottom))]
    c.set_source(lin(0, 0, 0, H, stops)); c.paint()
    cx, cy, r, col = glow
    c.set_source(rad(cx, cy, 0, r, [(0, col), (1, col[:3] + (0,))])); c.paint()


def spaced(draw, s, f, spacing):
    return sum(draw.textlength(ch, font=f) for ch in s) + spacing * (len(s) - 1)


def lettering(im, y, s, path, size, colour, spacing=0.0, shadow=None, glow=None):
    """A line of text centred at x 400 with its baseline at y, its letters spread by spacing."""
    f = ImageFont.truetype(path, size)
    d = ImageDraw.Draw(im)
    width = spaced(d, s, f, spacing)

    def put(target, dx, dy, fill):
        dd = ImageDraw.Draw(target)
        x = W / 2 - width / 2 + dx
        for ch in s:
            dd.text((x, y + dy), ch, font=f, fill=fill, anchor='ls')
            x += dd.textlength(ch, font=f) + spacing
    if glow:
        g = Image.new('RGBA', im.size, (0, 0, 0, 0))
        put(g, 0, 0, glow)
        im.alpha_composite(g.filter(ImageFilter.GaussianBlur(10)))
    if shadow:
        sh = Image.new('RGBA', im.size, (0, 0, 0, 0))
        put(sh, 3, 3, shadow)
        im.alpha_composite(sh.filter(ImageFilter.GaussianBlur(1.5)))
    put(im, 0, 0, colour)


def finish(im, seed):
    """A faint painterly grain and vignette so the flat gradients read as painted."""
    rng = np.random.default_rng(seed)
    im = texture_multiply(im, fbm(H, W, rng, base=96, octaves=5), 0.05)
    s, c = surface()
    c.set_source(rad(W / 2, H / 2, 260, 560, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.45))])); c.paint()
    im.alpha_composite(to_pil(s))
    return im


def quad(c, cx, cy, x, y):
    """A quadratic curve from the current point, as the movies draw them."""
    x0, y0 = c.get_current_point()
    c.curve_to(x0 + 2 / 3 * (cx - x0), y0 + 2 / 3 * (cy - y0), x + 2 / 3 * (cx - x), y + 2 / 3 * (cy - y), x, y)


def circle(c, x, y, rx, ry=None):
    c.save(); c.translate(x, y); c.scale(rx, ry or rx); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()


def studio():
    """The studio's card: a little tree with a bird beside it, "QUETZAL TREE" and "g a m e s"."""
    s, c = surface()
    backdrop(c, '0d2a2c', '04100f', (400, 250, 420, hexa('2f6f5e', 150)))
    c.save(); c.translate(400, 330)
    # soft shadow on the ground under the tree
    c.save(); c.scale(1, 0.18); c.arc(0, 0, 90, 0, 2 * math.pi); c.restore()
    c.set_source(rad(0, 0, 0, 90, [(0, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))])); c.fill()
    c.set_source_rgba(*hexa('6b4226'))
    for pts in ([(-14, 0), (14, 0), (8, -90), (-8, -90)], [(-4, -70), (40, -120), (46, -114), (4, -60)]):
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path(); c.fill()
    for colour, (cx, cy, r) in [('2e7d4f', (-48, -130, 52)), ('3f9a5f', (42, -140, 56)), ('57b06b', (0, -175, 62)),
                                ('7cc47a', (-12, -190, 30))]:
        circle(c, cx, cy, r)
        c.set_source(rad(cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 1.1,
                         [(0, hexa(colour)), (1, tuple(v * 0.78 for v in hexa(colour)[:3]) + (1,))]))
        c.fill()
    c.restore()
    # the bird, where it lands
    c.save(); c.translate(450, 140)
    c.move_to(-6, 0); c.line_to(-40, 18); c.line_to(-30, 4); c.close_path(); c.set_source_rgba(*hexa('2bb3a3')); c.fill()
    circle(c, 0, 0, 12, 9); c.set_source_rgba(*hexa('e8453c')); c.fill()
    c.move_to(11, -2); c.line_to(20, 1); c.line_to(11, 4); c.close_path(); c.set_source_rgba(*hexa('f2c14e')); c.fill()
    c.restore()
    im = to_pil(s)
    lettering(im, 430, 'QUETZAL TREE', SANS_B, 54, (243, 230, 196, 255), 6, shadow=(0, 0, 0, 140))
    lettering(im, 472, 'g a m e s', SANS, 24, (143, 211, 182, 255))
    return finish(im, 31)


def engine():
    """The engine's card: the kestrel in its amber ring, "KESTRELIX" and "2D GAME ENGINE"."""
    s, c = surface()
    backdrop(c, '1b2447', '090c1c', (400, 300, 380, hexa('3c4f9a', 120)))
    c.save(); c.translate(400, 250)
    c.arc(0, 0, 103, 0, 2 * math.pi); c.set_line_width(14); c.set_source_rgba(*hexa('f2a541')); c.stroke()
    c.arc(0, 0, 109, 0, 2 * math.pi); c.set_line_width(1.5); c.set_source_rgba(*hexa('f6e7c8', 90)); c.stroke()
    for side in (-1, 1):
        c.move_to(side * 10, -6)
        quad(c, side * 60, -70, side * 130, -60)
        quad(c, side * 70, -30, side * 20, 10)
        c.close_path()
        c.set_source(lin(0, -70, 0, 10, [(0, hexa('e89a3e')), (1, hexa('b86a22'))])); c.fill()
    circle(c, 0, 0, 20, 34); c.set_source_rgba(*hexa('f6e7c8')); c.fill()
    c.move_to(-14, 28); c.line_to(14, 28); c.line_to(22, 70); c.line_to(-22, 70); c.close_path()
    c.set_source_rgba(*hexa('5a3a1e')); c.fill()
    circle(c, 0, -34, 15); c.set_source_rgba(*hexa('5a3a1e')); c.fill()
    c.move_to(-5, -26); c.line_to(5, -26); c.line_to(0, -14); c.close_path(); c.set_source_rgba(*hexa('f2c14e')); c.fill()
    c.restore()
    im = to_pil(s)
    lettering(im, 445, 'KESTRELIX', SANS_B, 64, (246, 231, 200, 255), 8, shadow=(0, 0, 0, 150))
    lettering(im, 490, '2D GAME ENGINE', SANS, 22, (242, 165, 65, 255), 5)
    return finish(im, 32)


def frond(c, length, leaves, stem, leaf):
    c.move_to(-3, 0); c.line_to(3, 0); c.line_to(1, -length); c.line_to(-1, -length); c.close_path()
    c.set_source_rgba(*stem); c.fill()
    c.set_source_rgba(*leaf)
    for i in range(leaves):
        y = -(i + 1) * length / (leaves + 1)
        size = 34 * (1 - i / float(leaves + 2))
        for side in (-1, 1):
            tipx, tipy = side * size, y - size * 0.35
            c.move_to(0, y)
            quad(c, side * size * 0.5, y - size * 0.45, tipx, tipy)
            quad(c, side * size * 0.5, y + size * 0.15, 0, y + 4)
            c.close_path(); c.fill()


def game():
    """The game's card: fronds around the glowing title "Fernhollow", fireflies, the tagline."""
    s, c = surface()
    backdrop(c, '1f3b24', '07110a', (400, 280, 420, hexa('c9a54a', 110)), middle=(160 / 255, hexa('122515')))
    c.set_source(rad(400, 300, 0, 240, [(0, hexa('f7e3a1', 120)), (1, hexa('f7e3a1', 0))])); c.paint()
    kinds = [(260, 9, hexa('2f5d2a'), hexa('4f8f3a')), (220, 8, hexa('36692f'), hexa('6aab4a'))]
    plan = [(150, 600, -0.55, 0), (650, 600, 0.55, 0), (250, 610, -0.25, 1), (550, 610, 0.25, 1), (60, 560, -0.9, 1),
            (740, 560, 0.9, 1)]
    for i, (x, y, angle, kind) in enumerate(plan):
        c.save(); c.translate(x, y); c.rotate(angle + 0.03 * math.sin(95 / 9.0 + i))
        frond(c, *kinds[kind])
        c.restore()
    for i in range(5):
        u = (75 - 4 * i) / 70.0
        x, y = 200 + 100 * i + 40 * math.sin(u * 6 + i), 420 - 200 * u
        a = 0.5 + 0.5 * math.sin(95 / 3.0 + i)
        c.set_source(rad(x, y, 0, 10, [(0, hexa('fff6c0', 255 * a)), (1, hexa('fff6c0', 0))]))
        circle(c, x, y, 10); c.fill()
    im = to_pil(s)
    lettering(im, 320, 'Fernhollow', SERIF_SB, 92, (244, 215, 122, 255), 2, shadow=(11, 26, 12, 200), glow=(255, 210, 120, 110))
    lettering(im, 372, 'A HIDDEN OBJECT TALE', SANS, 22, (207, 227, 181, 255), 6)
    return finish(im, 33)


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, 'Splash'), exist_ok=True)
    for name, paint in (('qztsplash', studio), ('devlogo', engine), ('gamelogo', game)):
        paint().convert('RGB').save(os.path.join(out, 'Splash', name + '.jpg'), quality=87, optimize=True)


if __name__ == '__main__':
    main()

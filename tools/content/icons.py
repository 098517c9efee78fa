#!/usr/bin/python3
"""The game's desktop icon: the splash card's fern frond and fireflies on its dark green glow,
behind the gold ring of a magnifying glass (the finder's tool), on a rounded tile.

    icons.py OUT        writes OUT/hicolor/<n>x<n>/apps/fernhollow.png for n in 48 64 128 256
                        and OUT/hicolor/scalable/apps/fernhollow.svg

One drawing, in vector form, serves every size: the PNGs are the same cairo paths rasterised,
so the small sizes stay sharp. The colours and shapes are those of tools/content/splash.py.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import rgb, rrect, lin, rad  # noqa: E402
from splash import frond, circle, quad  # noqa: E402

NAME = 'fernhollow'
SIZES = (48, 64, 128, 256)


def draw(c):
    """The icon on a 256 x 256 canvas; the caller scales the context for other sizes."""
    # the tile: the card's deep green, lit from the middle
    rrect(c, 8, 8, 240, 240, 44)
    c.save()
    c.clip_preserve()
    c.set_source(lin(0, 8, 0, 248, [(0, rgb('1f3b24')), (1, rgb('07110a'))]))
    c.fill()
    c.set_source(rad(128, 120, 0, 130, [(0, rgb('c9a54a', 0.55)), (1, rgb('c9a54a', 0))]))
    c.paint()
    # two fronds rising from the bottom corners, the splash card's own shape
    for x, angle, kind in ((70, -0.45, 0), (190, 0.5, 1)):
        c.save(); c.translate(x, 262); c.rotate(angle); c.scale(0.72, 0.72)
        frond(c, 250 if kind == 0 else 215, 8, rgb('2f5d2a') if kind == 0 else rgb('36692f'),
              rgb('4f8f3a') if kind == 0 else rgb('6aab4a'))
        c.restore()
    # fireflies
    for x, y, r in ((66, 70, 9), (196, 58, 7), (210, 150, 6)):
        c.set_source(rad(x, y, 0, r, [(0, rgb('fff6c0')), (1, rgb('fff6c0', 0))]))
        circle(c, x, y, r); c.fill()
    c.restore()
    # the magnifying glass: a warm lens, a gold rim, a dark wooden handle
    cx, cy, r = 116, 112, 58
    c.save(); c.translate(cx, cy); c.rotate(math.pi / 4)
    c.move_to(r + 2, -9); c.line_to(r + 74, -12); quad(c, r + 86, 0, r + 74, 12); c.line_to(r + 2, 9); c.close_path()
    c.set_source(lin(0, -12, 0, 12, [(0, rgb('8a5a32')), (0.5, rgb('5a3a1e')), (1, rgb('2e1c0d'))]))
    c.fill()
    c.restore()
    circle(c, cx, cy, r)
    lens = cairo.RadialGradient(cx - 18, cy - 20, 4, cx, cy, r)  # lit from the upper left
    for at, colour in ((0, rgb('fff6c0', 0.55)), (0.6, rgb('f7e3a1', 0.22)), (1, rgb('f7e3a1', 0.1))):
        lens.add_color_stop_rgba(at, *colour)
    c.set_source(lens)
    c.fill()
    circle(c, cx, cy, r)
    c.set_line_width(14)
    c.set_source(lin(cx - r, cy - r, cx + r, cy + r, [(0, rgb('f7d37a')), (0.5, rgb('f2a541')), (1, rgb('a8641c'))]))
    c.stroke()
    # the glint on the lens
    c.save(); c.translate(cx - 22, cy - 24); c.rotate(-0.7); c.scale(16, 7)
    c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    c.set_source_rgba(1, 1, 1, 0.55); c.fill()


def main():
    out = sys.argv[1]
    for n in SIZES:
        folder = os.path.join(out, 'hicolor', '%dx%d' % (n, n), 'apps')
        os.makedirs(folder, exist_ok=True)
        s = cairo.ImageSurface(cairo.FORMAT_ARGB32, n, n)
        c = cairo.Context(s)
        c.scale(n / 256.0, n / 256.0)
        draw(c)
        s.write_to_png(os.path.join(folder, NAME + '.png'))
    folder = os.path.join(out, 'hicolor', 'scalable', 'apps')
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, NAME + '.svg')
    s = cairo.SVGSurface(path, 256, 256)
    s.set_document_unit(cairo.SVGUnit.PX)
    draw(cairo.Context(s))
    s.finish()


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""The six hidden-object rooms: a painted room (and, where a window shows the sky, a scrolling
sky layer behind it), clip-art objects standing on its shelves, tables and floor, some of them
partly hidden behind others, and each room's Level.xml and object-name list.

    scenes.py OUT [NAME ...]      writes HiddenObject/Levels/<Name>/ under OUT

Deterministic: every choice comes from a generator seeded with the room's number.
"""
import math
import os
import sys
from xml.sax.saxutils import escape

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageEnhance, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import (W, H, surface, to_pil, to_cairo, rgb, fbm, texture_multiply, rrect, lin, rad,  # noqa: E402
                   fill_stroke, apply_light, drop_shadow, solid, recolour, lit_from, rest_shadow, Finish,
                   floor_shadow, pale, modelled, dark, rim_lit)
from svgr import render, trim  # noqa: E402
from objects import CLINGS, POOL, OPEN, RECOLOUR, drawing, telling_part  # noqa: E402
from props import PROPS  # noqa: E402
from visits import CANDIDATES, SCENERY, MIN_LISTED, info, check_rooms  # noqa: E402
import sizes  # noqa: E402
from evening import relight  # noqa: E402
import names  # noqa: E402
import seen  # noqa: E402
from data import string_table  # noqa: E402

INK = (0.17, 0.10, 0.06, 0.95)
HUD_TOP = 500          # objects stay above the head-up display's band
JPEG_Q = 87
CLICK_ALPHA = 150      # the scene takes a click on a pixel of at least this opacity
MIN_FREE_PX = 200      # a candidate shows at least this many clickable pixels, uncovered,
MIN_FREE_SHARE = 0.6   # and at least this share of its own (a find mostly hidden shows too little of
                       # what tells it: a skate's wheels, a tractor's wheels and bonnet)
DARK_PLACE = 75        # a dark candidate stands where the room is at least this light (luma)
STANDOUT_MARGIN = 2    # the placer asks this much more than seen.MIN_CONTRAST of a drawing before
                       # the room lights it
UNDER_SHARE = 0.08     # of a thing under the candidates, at most this share lies beneath one
MIN_SEEN_PX, MIN_SEEN_SIDE = 200, 14   # a candidate this small (clickable pixels, narrower
                                       # side) is too small to make out at 800 x 600
TELLING_SHARE = 0.65  # a find's telling part (objects.TELLING) shows at least this share of its clickable pixels
STRING = (0.35, 10, 26)  # a hung thing's string: this share of its height, between these many pixels
DULL_TRIES = 10       # a candidate placed anew this often that still does not stand out, lit, is left out
COPIES = 2             # a drawing stands in its room at most twice, the second time varied
APART = 200            # and the two copies this far apart (pixels), never side by side
TILE, CLUTTER_TOP = 32, 224   # the lower room's tiles should all hold some clutter


# ====================================================================== painting helpers
def shade(col, k):
    return tuple(min(1.0, c * k) for c in col[:3]) + (col[3] if len(col) > 3 else 1.0,)


def planks(c, x0, y0, x1, y1, rng, tones, vertical=False, width=46):
    if vertical:
        x = x0
        while x < x1:
            w = width * float(rng.uniform(0.8, 1.2))
            c.rectangle(x, y0, w, y1 - y0)
            c.set_source(lin(x, 0, x + w, 0, [(0, shade(rgb(tones[int(rng.integers(len(tones)))]), 0.85)),
                                              (0.5, rgb(tones[int(rng.integers(len(tones)))])),
                                              (1, shade(rgb(tones[0]), 0.75))]))
            c.fill_preserve(); c.set_source_rgba(*INK[:3], 0.7); c.set_line_width(1.2); c.stroke()
            x += w
    else:
        y = y0
        while y < y1:
            h = width * float(rng.uniform(0.35, 0.5))
            c.rectangle(x0, y, x1 - x0, h)
            c.set_source_rgba(*rgb(tones[int(rng.integers(len(tones)))])); c.fill_preserve()
            c.set_source_rgba(*INK[:3], 0.6); c.set_line_width(1); c.stroke()
            xx = x0 + float(rng.uniform(0, 120))
            while xx < x1:
                c.move_to(xx, y); c.line_to(xx, y + h); c.set_source_rgba(*INK[:3], 0.5); c.stroke()
                xx += float(rng.uniform(90, 220))
            y += h


def perspective_floor(c, y0, rng, tones, vp=(400, 150), kind='boards'):
    c.rectangle(0, y0, W, H - y0); c.set_source_rgba(*rgb(tones[0])); c.fill()
    if kind == 'checker':
        rows = [y0]
        y = y0; step = 14
        while y < H:
            y += step; step *= 1.35; rows.append(min(y, H + 200))
        for i in range(len(rows) - 1):
            ya, yb = rows[i], rows[i + 1]
            for j in range(-12, 13):
                def at(xb, yy):
                    t = (yy - vp[1]) / (H - vp[1]); return vp[0] + (xb - vp[0]) * t
                xa0, xa1 = at(j * 90 + 400, ya), at((j + 1) * 90 + 400, ya)
                xb0, xb1 = at(j * 90 + 400, yb), at((j + 1) * 90 + 400, yb)
                c.move_to(xa0, ya); c.line_to(xa1, ya); c.line_to(xb1, yb); c.line_to(xb0, yb); c.close_path()
                c.set_source_rgba(*rgb(tones[1] if (i + j) % 2 else tones[2])); c.fill_preserve()
                c.set_source_rgba(*INK[:3], 0.35); c.set_line_width(0.8); c.stroke()
        return
    xs = list(range(-1600, 2400, 64 if kind == 'boards' else 90))
    for i in range(len(xs) - 1):
        def at(xb, y):
            t = (y - vp[1]) / (H - vp[1]); return vp[0] + (xb - vp[0]) * t
        c.move_to(at(xs[i], y0), y0); c.line_to(at(xs[i + 1], y0), y0)
        c.line_to(xs[i + 1], H); c.line_to(xs[i], H); c.close_path()
        c.set_source_rgba(*rgb(tones[int(rng.integers(len(tones)))])); c.fill_preserve()
        c.set_source_rgba(0.18, 0.10, 0.05, 0.7); c.set_line_width(1.1); c.stroke()
    for y in [y0 + 14, y0 + 36, y0 + 66, y0 + 108, y0 + 160]:
        if y > H:
            break
        for i in range(len(xs) - 1):
            if rng.random() < 0.3:
                t = (y - vp[1]) / (H - vp[1])
                c.move_to(vp[0] + (xs[i] - vp[0]) * t, y); c.line_to(vp[0] + (xs[i + 1] - vp[0]) * t, y)
                c.set_source_rgba(0.18, 0.10, 0.05, 0.5); c.set_line_width(1); c.stroke()


def wallpaper(c, y1, base, stripe, motif):
    c.rectangle(0, 0, W, y1); c.set_source_rgba(*rgb(base)); c.fill()
    for x in range(0, W, 36):
        c.rectangle(x, 0, 18, y1); c.set_source_rgba(*rgb(stripe, 0.9)); c.fill()
        c.rectangle(x + 17, 0, 1.2, y1); c.set_source_rgba(*rgb(motif, 0.35)); c.fill()
    for j, y in enumerate(range(22, int(y1) - 10, 40)):
        for x in range(9 + (18 if j % 2 else 0), W, 36):
            c.save(); c.translate(x, y)
            for _ in range(4):
                c.rotate(math.pi / 2)
                c.move_to(0, 0); c.curve_to(3, -3, 3, -7, 0, -8); c.curve_to(-3, -7, -3, -3, 0, 0)
            c.set_source_rgba(*rgb(motif, 0.45)); c.fill(); c.restore()


def tiles(c, x0, y0, x1, y1, size, a, b, grout='#8a8270'):
    c.rectangle(x0, y0, x1 - x0, y1 - y0); c.set_source_rgba(*rgb(grout)); c.fill()
    j = 0
    y = y0
    while y < y1:
        x = x0
        i = 0
        while x < x1:
            rrect(c, x + 1, y + 1, size - 2, size - 2, 2)
            c.set_source(lin(x, y, x + size, y + size, [(0, rgb(a if (i + j) % 2 else b)), (1, shade(rgb(a if (i + j) % 2 else b), 0.9))]))
            c.fill()
            x += size; i += 1
        y += size; j += 1


def bricks(c, x0, y0, x1, y1, rng, tones, bw=56, bh=22):
    c.rectangle(x0, y0, x1 - x0, y1 - y0); c.set_source_rgba(*rgb('#5e4a3a')); c.fill()
    row = 0
    y = y0
    while y < y1:
        x = x0 - (bw / 2 if row % 2 else 0)
        while x < x1:
            rrect(c, x + 1.5, y + 1.5, bw - 3, bh - 3, 2)
            col = rgb(tones[int(rng.integers(len(tones)))])
            c.set_source(lin(x, y, x, y + bh, [(0, shade(col, 1.08)), (1, shade(col, 0.85))])); c.fill()
            x += bw
        y += bh; row += 1


def window(c, x, y, w, h, sky=None, panes=(2, 2), frame='#e9dcc0', transparent=False):
    if not transparent:
        c.rectangle(x, y, w, h)
        c.set_source(lin(0, y, 0, y + h, sky or [(0, rgb('#5d7fa8')), (0.6, rgb('#e8b77a')), (1, rgb('#d99a5e'))])); c.fill()
    else:
        c.save(); c.rectangle(x, y, w, h); c.set_operator(cairo.OPERATOR_CLEAR); c.fill(); c.restore()
    c.save(); c.rectangle(x, y, w, h); c.clip()
    for off in (20, 70):
        c.move_to(x + off, y + h); c.line_to(x + off + 30, y + h); c.line_to(x + off + 130, y); c.line_to(x + off + 100, y)
        c.close_path(); c.set_source_rgba(1, 1, 1, 0.08); c.fill()
    c.restore()
    fw = 10
    c.rectangle(x - fw, y - fw, w + 2 * fw, h + 2 * fw); c.rectangle(x + w, y, -w, h)
    fill_stroke(c, lin(x - fw, 0, x + w + fw, 0, [(0, rgb(frame)), (1, shade(rgb(frame), 0.8))]), INK, 1.5)
    for i in range(1, panes[0]):
        c.rectangle(x + w * i / panes[0] - 3, y, 6, h); fill_stroke(c, rgb(frame), INK, 1.1)
    for j in range(1, panes[1]):
        c.rectangle(x, y + h * j / panes[1] - 3, w, 6); fill_stroke(c, rgb(frame), INK, 1.1)
    c.move_to(x - 22, y + h + 10); c.line_to(x + w + 22, y + h + 10); c.line_to(x + w + 14, y + h + 24); c.line_to(x - 14, y + h + 24)
    c.close_path(); fill_stroke(c, lin(0, y + h + 10, 0, y + h + 24, [(0, rgb(frame)), (1, shade(rgb(frame), 0.65))]), INK, 1.4)
    return [(x - 10, x + w + 10, y + h + 10)]


def shelf_unit(c, x, y, w, h, n, wood=('#5a3519', '#3e220f'), back='#24130a', rng=None, books_on=()):
    c.rectangle(x, y, w, h); fill_stroke(c, lin(x, 0, x + w, 0, [(0, rgb(wood[0])), (1, rgb(wood[1]))]), INK, 2)
    c.rectangle(x + 10, y + 12, w - 20, h - 22); c.set_source_rgba(*rgb(back)); c.fill()
    c.move_to(x - 8, y); c.line_to(x + w + 8, y); c.line_to(x + w + 3, y - 10); c.line_to(x - 3, y - 10); c.close_path()
    fill_stroke(c, lin(0, y - 10, 0, y, [(0, shade(rgb(wood[0]), 1.3)), (1, rgb(wood[1]))]), INK, 1.5)
    surfaces = []
    for k in range(1, n + 1):
        sy = y + 12 + (h - 22) * k / n - 8
        c.rectangle(x + 10, sy, w - 20, 9); fill_stroke(c, lin(0, sy, 0, sy + 9, [(0, shade(rgb(wood[0]), 1.5)), (1, rgb(wood[1]))]), INK, 1.1)
        # shadow under shelf board
        c.rectangle(x + 10, sy + 9, w - 20, 10); c.set_source(lin(0, sy + 9, 0, sy + 19, [(0, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))])); c.fill()
        if k - 1 in books_on and rng is not None:
            books(c, x + 12, x + w - 12, sy, (h - 22) / n - 24, rng, frac=0.45)
        surfaces.append((x + 14, x + w - 14, sy))
    return surfaces


def books(c, x0, x1, ybase, hmax, rng, frac=1.0):
    pal = ['#7d1f1f', '#1f3b6b', '#2f5a2f', '#8a6a1f', '#5b2e5e', '#6b3a1a', '#234f4f', '#9b3b1b', '#3a3a3a']
    start = x0 if rng.random() < 0.5 else x1 - (x1 - x0) * frac
    x = start
    end = start + (x1 - x0) * frac
    while x < end - 8:
        bw = int(rng.integers(8, 16)); bh = hmax * float(rng.uniform(0.7, 0.97))
        col = rgb(pal[int(rng.integers(len(pal)))])
        c.rectangle(x, ybase - bh, bw, bh)
        c.set_source(lin(x, 0, x + bw, 0, [(0, shade(col, 0.6)), (0.35, col), (1, shade(col, 0.5))]))
        c.fill_preserve(); c.set_source_rgba(*INK); c.set_line_width(1); c.stroke()
        for by in (ybase - bh + 5, ybase - 8):
            c.rectangle(x + 1, by, bw - 2, 2); c.set_source_rgba(*rgb('#d8b860', 0.75)); c.fill()
        x += bw


def table(c, x, top, w, depth=26, legs=90, wood=('#8a5a30', '#4d2d14'), cloth=None):
    # top slab seen slightly from above
    c.move_to(x + 14, top); c.line_to(x + w - 14, top); c.line_to(x + w, top + depth); c.line_to(x, top + depth); c.close_path()
    fill_stroke(c, lin(0, top, 0, top + depth, [(0, shade(rgb(wood[0]), 1.25)), (1, rgb(wood[0]))]), INK, 1.5)
    c.rectangle(x, top + depth, w, 12); fill_stroke(c, rgb(wood[1]), INK, 1.3)
    for lx in (x + 12, x + w - 26):
        c.rectangle(lx, top + depth + 12, 14, legs); fill_stroke(c, lin(lx, 0, lx + 14, 0, [(0, rgb(wood[0])), (1, rgb(wood[1]))]), INK, 1.3)
    if cloth:
        c.move_to(x - 6, top + depth - 4); c.line_to(x + w + 6, top + depth - 4); c.line_to(x + w + 10, top + depth + 40)
        for i in range(8):
            xa = x + w + 10 - (w + 20) * (i + 1) / 8
            c.curve_to(xa + (w + 20) / 8 * 0.7, top + depth + 48, xa + (w + 20) / 8 * 0.3, top + depth + 34, xa, top + depth + 40)
        c.close_path()
        fill_stroke(c, lin(x, 0, x + w, 0, [(i / 10, rgb(cloth[i % 2])) for i in range(11)]), INK, 1.3)
    return [(x + 18, x + w - 18, top + depth - 4)]


def counter(c, x, y, w, h, top='#d9cdb0', body='#6b8a7a', doors=3):
    c.rectangle(x, y, w, h); fill_stroke(c, lin(0, y, 0, y + h, [(0, rgb(body)), (1, shade(rgb(body), 0.7))]), INK, 1.5)
    dw = (w - 20) / doors
    for i in range(doors):
        rrect(c, x + 10 + i * dw + 4, y + 22, dw - 8, h - 32, 4)
        c.set_source_rgba(0, 0, 0, 0.15); c.fill_preserve(); c.set_source_rgba(*INK); c.set_line_width(1.1); c.stroke()
        c.arc(x + 10 + i * dw + dw / 2, y + 34, 3.5, 0, 2 * math.pi); fill_stroke(c, rgb('#d8b860'), INK, 1)
    c.rectangle(x - 8, y - 12, w + 16, 14); fill_stroke(c, lin(0, y - 12, 0, y + 2, [(0, rgb(top)), (1, shade(rgb(top), 0.75))]), INK, 1.4)
    return [(x + 4, x + w - 4, y - 10)]


def rug(c, cx, cy, rx, cols):
    for i, col in enumerate(cols):
        r = rx * (1 - i * 0.09)
        c.save(); c.translate(cx, cy); c.scale(r, r * 0.2); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
        c.set_source_rgba(*rgb(col)); c.fill_preserve(); c.set_source_rgba(0.1, 0.03, 0.02, 0.45); c.set_line_width(1); c.stroke()


def potted_plant(c, x, by, h, rng, leaf=('#2f6a2a', '#5a9a3a')):
    w = h * 0.55
    for k in range(9):
        a = math.radians(-90 + float(rng.uniform(-70, 70)))
        ln = h * float(rng.uniform(0.6, 1.1))
        tx, ty = x + ln * math.cos(a), by - h * 0.5 + ln * math.sin(a)
        c.move_to(x, by - h * 0.45)
        c.curve_to(x + (tx - x) * 0.3 - 8, by - h * 0.45 + (ty - by + h * 0.45) * 0.5, tx - 6, ty + 6, tx, ty)
        c.curve_to(tx + 6, ty + 8, x + (tx - x) * 0.3 + 8, by - h * 0.45 + (ty - by + h * 0.45) * 0.5, x, by - h * 0.45)
        fill_stroke(c, lin(x, by, tx, ty, [(0, rgb(leaf[0])), (1, rgb(leaf[1]))]), INK, 1.1)
    c.move_to(x - w / 2, by - h * 0.45); c.line_to(x + w / 2, by - h * 0.45); c.line_to(x + w * 0.38, by); c.line_to(x - w * 0.38, by)
    c.close_path(); fill_stroke(c, lin(x - w / 2, 0, x + w / 2, 0, [(0, rgb('#8a3f1f')), (0.4, rgb('#d0743d')), (1, rgb('#7a3518'))]), INK, 1.3)
    rrect(c, x - w / 2 - 3, by - h * 0.45 - 6, w + 6, 9, 3); fill_stroke(c, rgb('#c8663a'), INK, 1.1)


def crate(c, x, y, w, h, col='#9a6a3a'):
    c.rectangle(x, y, w, h); fill_stroke(c, lin(x, y, x + w, y + h, [(0, shade(rgb(col), 1.15)), (1, shade(rgb(col), 0.75))]), INK, 1.6)
    for k in range(1, 4):
        c.move_to(x, y + h * k / 4); c.line_to(x + w, y + h * k / 4); c.set_source_rgba(*INK[:3], 0.5); c.set_line_width(1); c.stroke()
    c.move_to(x + 4, y + 4); c.line_to(x + w - 4, y + h - 4); c.set_source_rgba(*shade(rgb(col), 0.6)[:3], 1); c.set_line_width(6); c.stroke()
    c.rectangle(x, y, w, h); c.set_source_rgba(*INK); c.set_line_width(1.6); c.stroke()
    return [(x + 6, x + w - 6, y + 2)]


def barrel(c, cx, by, r, h, col='#8a5a2a'):
    x = cx - r
    c.move_to(x, by); c.curve_to(x - 8, by - h / 2, x - 8, by - h / 2, x, by - h); c.line_to(x + 2 * r, by - h)
    c.curve_to(x + 2 * r + 8, by - h / 2, x + 2 * r + 8, by - h / 2, x + 2 * r, by); c.close_path()
    fill_stroke(c, lin(x - 8, 0, x + 2 * r + 8, 0, [(0, shade(rgb(col), 0.6)), (0.4, shade(rgb(col), 1.2)), (1, shade(rgb(col), 0.55))]), INK, 1.6)
    for t in (0.18, 0.82):
        c.rectangle(x - 6, by - h * t - 4, 2 * r + 12, 8); fill_stroke(c, rgb('#4a4a4a'), INK, 1)
    c.save(); c.translate(cx, by - h); c.scale(r, r * 0.3); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    fill_stroke(c, shade(rgb(col), 1.1), INK, 1.2)
    return [(cx - r + 6, cx + r - 6, by - h + 2)]


def rowing_boat(c, x, y, w):
    """A rowing boat moored beyond the pier's edge: its hull and thwarts from a little above
    (the pier, drawn after it, hides its waterline), an oar lying across."""
    h = w * 0.22
    c.move_to(x, y + h * 0.35); c.curve_to(x + w * 0.2, y - h * 0.1, x + w * 0.8, y - h * 0.15, x + w, y + h * 0.1)
    c.curve_to(x + w * 0.9, y + h * 1.2, x + w * 0.2, y + h * 1.3, x, y + h * 0.35); c.close_path()
    fill_stroke(c, lin(0, y, 0, y + h * 1.3, [(0, rgb('#2a5a6a')), (1, rgb('#183440'))]), INK, 1.6)
    c.move_to(x + w * 0.06, y + h * 0.36); c.curve_to(x + w * 0.25, y + h * 0.05, x + w * 0.75, y + h * 0.02, x + w * 0.95, y + h * 0.14)
    c.curve_to(x + w * 0.8, y + h * 0.6, x + w * 0.25, y + h * 0.7, x + w * 0.06, y + h * 0.36); c.close_path()
    fill_stroke(c, lin(0, y, 0, y + h * 0.7, [(0, rgb('#8a6a48')), (1, rgb('#5a4028'))]), INK, 1.2)
    for t in (0.3, 0.55, 0.78):
        c.move_to(x + w * t - 4, y + h * 0.08); c.line_to(x + w * t + 6, y + h * 0.6)
        c.set_source_rgba(*rgb('#b08a5a')); c.set_line_width(7); c.stroke()
    c.move_to(x + w * 0.1, y + h * 0.2); c.line_to(x + w * 0.9, y + h * 0.45)
    c.set_source_rgba(*INK); c.set_line_width(4.5); c.stroke()
    c.move_to(x + w * 0.1, y + h * 0.2); c.line_to(x + w * 0.9, y + h * 0.45)
    c.set_source_rgba(*rgb('#c89a5a')); c.set_line_width(3); c.stroke()
    c.move_to(x, y + h * 0.35); c.curve_to(x + w * 0.2, y - h * 0.1, x + w * 0.8, y - h * 0.15, x + w, y + h * 0.1)
    c.set_source_rgba(*rgb('#e8e0d0')); c.set_line_width(3); c.stroke()


def net_shed(c, rng):
    """The net shed at the pier's landward end: a weatherboarded wall under a tarred roof, its
    window, and two shelves for the gear. Returns the shelves."""
    c.move_to(-10, 96); c.line_to(176, 112); c.line_to(176, 124); c.line_to(-10, 110); c.close_path()
    fill_stroke(c, lin(0, 96, 0, 124, [(0, rgb('#4a3a34')), (1, rgb('#2a1e1a'))]), INK, 1.5)
    c.rectangle(0, 118, 166, 254); c.set_source_rgba(*rgb('#6a5a48')); c.fill()
    y = 118
    while y < 372:                                   # the boards, each overlapping the one below
        c.rectangle(0, y, 166, 17); c.set_source(lin(0, y, 0, y + 17, [(0, rgb('#8a7458')), (1, rgb('#5e4c3a'))])); c.fill()
        c.move_to(0, y + 17); c.line_to(166, y + 17); c.set_source_rgba(*INK[:3], 0.55); c.set_line_width(1.2); c.stroke()
        y += 17
    c.rectangle(0, 118, 166, 254); c.set_source_rgba(*INK); c.set_line_width(1.6); c.stroke()
    window(c, 58, 258, 60, 44, sky=[(0, rgb('#9ab0c0')), (1, rgb('#d8c8a8'))], panes=(2, 2), frame='#d8d0bc')
    shelves = []
    for sy in (178, 234):
        c.rectangle(6, sy, 154, 7); fill_stroke(c, lin(0, sy, 0, sy + 7, [(0, rgb('#a08060')), (1, rgb('#5a4030'))]), INK, 1.1)
        c.rectangle(6, sy + 7, 154, 9); c.set_source(lin(0, sy + 7, 0, sy + 16, [(0, (0, 0, 0, 0.4)), (1, (0, 0, 0, 0))])); c.fill()
        for bx in (20, 140):
            c.move_to(bx, sy + 7); c.line_to(bx + 10, sy + 7); c.line_to(bx, sy + 20); c.close_path()
            fill_stroke(c, rgb('#5a4030'), INK, 1)
        shelves += [(12, 154, sy)] * 2
    return shelves


def net_gantry(c):
    """A gantry on the pier's right, where the nets are hauled up to dry: two tall poles, a beam
    across their tops with hooks under it and a block and tackle at its end, and a rack of
    boards halfway up for the gear. Returns the rack."""
    wood = lambda x0, x1: lin(x0, 0, x1, 0, [(0, rgb('#6a5038')), (0.4, rgb('#8a6a4a')), (1, rgb('#3a2818'))])
    for x in (596, 752):
        c.rectangle(x - 6, 64, 12, 310); fill_stroke(c, wood(x - 6, x + 6), INK, 1.4)
    for x0, x1 in ((596, 640), (752, 708)):                      # braces under the beam
        c.move_to(x0, 132); c.line_to(x1, 84)
        c.set_source_rgba(*INK); c.set_line_width(7); c.stroke_preserve()
        c.set_source_rgba(*rgb('#7a5a3c')); c.set_line_width(5); c.stroke()
    c.rectangle(572, 74, 200, 14); fill_stroke(c, lin(0, 74, 0, 88, [(0, rgb('#9a7a58')), (1, rgb('#4a3424'))]), INK, 1.5)
    for hx in range(616, 740, 24):                               # the hooks
        c.move_to(hx, 88); c.line_to(hx, 94); c.curve_to(hx, 98, hx + 4, 98, hx + 4, 94)
        c.set_source_rgba(*INK); c.set_line_width(1.6); c.stroke()
    # the block and tackle at the beam's landward end, its rope down to a cleat on the pole
    c.move_to(580, 88); c.line_to(580, 98); c.set_source_rgba(*INK); c.set_line_width(2); c.stroke()
    rrect(c, 574, 98, 12, 20, 4); fill_stroke(c, rgb('#5a4030'), INK, 1.2)
    c.arc(580, 108, 3, 0, 2 * math.pi); fill_stroke(c, rgb('#8a8a8a'), INK, 0.8)
    for rx in (577, 583):
        c.move_to(rx, 118); c.curve_to(rx, 170, rx + 4, 220, 590 if rx == 583 else 586, 262)
        c.set_source_rgba(*INK); c.set_line_width(3); c.stroke_preserve()
        c.set_source_rgba(*rgb('#c8b080')); c.set_line_width(1.8); c.stroke()
    c.rectangle(586, 258, 8, 6); fill_stroke(c, rgb('#4a4a4a'), INK, 1)
    y = 186                                                      # the rack
    c.rectangle(586, y, 176, 8); fill_stroke(c, lin(0, y, 0, y + 8, [(0, rgb('#a08060')), (1, rgb('#5a4030'))]), INK, 1.1)
    c.rectangle(590, y + 8, 168, 9); c.set_source(lin(0, y + 8, 0, y + 17, [(0, (0, 0, 0, 0.35)), (1, (0, 0, 0, 0))])); c.fill()
    for bx, d in ((602, 1), (746, -1)):
        c.move_to(bx, y + 8); c.line_to(bx + 12 * d, y + 8); c.line_to(bx, y + 22); c.close_path()
        fill_stroke(c, rgb('#5a4030'), INK, 1)
    return [(600, 748, y)]


def lighthouse(c, x, base):
    """A distant lighthouse on its headland: a slim tapering tower banded red and white, the
    gallery and its rail, the lit lantern room under a dark dome, and the lamp's glow."""
    def tower():
        c.move_to(x - 18, base); c.line_to(x - 7, base - 80); c.line_to(x + 7, base - 80); c.line_to(x + 18, base)
        c.close_path()
    tower(); c.set_source(lin(x - 18, 0, x + 18, 0, [(0, rgb('#f4eee0')), (0.6, rgb('#d8d0c0')), (1, rgb('#9a9488'))])); c.fill()
    c.save(); tower(); c.clip()
    for y0 in (base - 30, base - 62):
        c.rectangle(x - 20, y0, 40, 14); c.set_source(lin(x - 18, 0, x + 18, 0, [(0, rgb('#c8483a')), (1, rgb('#7a2218'))])); c.fill()
    c.restore()
    tower(); c.set_source_rgba(*INK); c.set_line_width(1.2); c.stroke()
    c.rectangle(x - 3, base - 22, 6, 9); c.set_source_rgba(*rgb('#3a2a20')); c.fill()      # the door
    glow = base - 92
    c.arc(x, glow, 30, 0, 2 * math.pi); c.set_source(rad(x, glow, 2, 30, [(0, rgb('#fff4c0', 0.75)), (1, rgb('#ffd890', 0))])); c.fill()
    c.rectangle(x - 6, base - 98, 12, 16); fill_stroke(c, lin(0, base - 98, 0, base - 82, [(0, rgb('#fff8d8')), (1, rgb('#f8d070'))]), INK, 1)
    for dx in (-2, 2):
        c.move_to(x + dx, base - 98); c.line_to(x + dx, base - 82); c.set_source_rgba(*INK[:3], 0.6); c.set_line_width(0.8); c.stroke()
    c.rectangle(x - 11, base - 83, 22, 4); fill_stroke(c, rgb('#3a3a40'), INK, 1)           # the gallery
    for dx in range(-10, 11, 4):
        c.move_to(x + dx, base - 83); c.line_to(x + dx, base - 89); c.set_source_rgba(*INK[:3], 0.8); c.set_line_width(0.8); c.stroke()
    c.move_to(x - 11, base - 89); c.line_to(x + 11, base - 89); c.stroke()
    c.move_to(x - 8, base - 98); c.curve_to(x - 7, base - 106, x + 7, base - 106, x + 8, base - 98); c.close_path()
    fill_stroke(c, rgb('#5a2018'), INK, 1)                                                   # the dome
    c.move_to(x, base - 104); c.line_to(x, base - 110); c.set_source_rgba(*INK); c.set_line_width(1); c.stroke()


# ====================================================================== rooms
class Room:
    """Paints a room and collects the surfaces objects can stand on."""

    def __init__(self, rng):
        self.rng = rng
        self.surfaces = []      # (x0, x1, y): bottoms of objects
        self.ledges = []        # surfaces too narrow to gather the dark under them (a beam's top)
        self.light = None
        self.sky = None         # PIL image of the parallax layer, or None
        self.sun = None         # (x, y, r, colour[, horizon]) in the sky's 1024 x 768 frame
        self.fg = None          # PIL RGBA image of the foreground props
        self.walls = []         # (x0, x1, y0, y1): where things hang (their tops)
        self.lamp = (400, 0)    # where the room's light comes from
        self.floor = None       # the y where the walls meet the floor
        self.palette = ('#2a1c12', '#fff0d4')   # the room's dark and light colour (Finish)
        self.scale = (0.85, 1.2)  # a floor object's size at the back and at the front of the floor
        self.grade = (0.8, 0.92, 0.92)   # the objects' colour, contrast and brightness before the finish
        self.headroom = {}        # a surface: the tallest thing that may stand on it
        # depth(cx, by): how near a thing standing there is, 0 at the back of the floor and 1 at
        # the front, or None where depth does not tell (shelves, walls); with it, haze (colour,
        # share) veils far things, and cast (the low light's x, the distance from it at which a
        # shadow leans one to one, the shadow's length by the thing's height) lays floor shadows
        # toward the viewer
        self.depth = None
        self.haze = None
        self.cast = None


def sky_layer(rng, top, mid, low, clouds=True, sea=None, sun=None, cloud=(255, 244, 230)):
    """A 1024 x 1024 sky that wraps horizontally (shown stretched to 800 x 600). A sun is for
    still pictures: in a room's drifting layer it would drift with the clouds (see sun_layer)."""
    s, c = surface(1024, 768)
    c.rectangle(0, 0, 1024, 768); c.set_source(lin(0, 0, 0, 768, [(0, rgb(top)), (0.55, rgb(mid)), (1, rgb(low))])); c.fill()
    if sun:
        sx, sy, sr, col = sun
        for dx in (-1024, 0, 1024):
            c.arc(sx + dx, sy, sr * 3, 0, 2 * math.pi)
            c.set_source(rad(sx + dx, sy, sr * 0.5, sr * 3, [(0, rgb(col, 0.6)), (1, rgb(col, 0))])); c.fill()
            c.arc(sx + dx, sy, sr, 0, 2 * math.pi); c.set_source_rgba(*rgb(col)); c.fill()
    im = to_pil(s)
    if clouds:
        n = fbm(768, 1024 + 256, rng, base=128, octaves=5, aspect=0.45)
        # seamless wrap: the first columns fade into the ones that follow column 1023, so the
        # right edge runs on into the left
        t = np.linspace(0, 1, 256, endpoint=False)[None, :]
        n = np.concatenate([n[:, :256] * t + n[:, 1024:1024 + 256] * (1 - t), n[:, 256:1024]], axis=1)
        cl = np.clip((n - 0.52) * 4.0, 0, 1) * np.clip(1.2 - np.linspace(0, 1.2, 768), 0, 1)[:, None]
        a = np.asarray(im).astype(np.float32)
        a[..., :3] = a[..., :3] * (1 - cl[..., None] * 0.85) + np.array(cloud, np.float32) * cl[..., None] * 0.85
        im = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')
    if sea:
        s2 = to_cairo(im); c = cairo.Context(s2)
        y0 = sea[0]
        c.rectangle(0, y0, 1024, 768 - y0); c.set_source(lin(0, y0, 0, 768, [(0, rgb(sea[1])), (1, rgb(sea[2]))])); c.fill()
        for k in range(60):
            yy = y0 + 4 + (k ** 1.4) * 1.2
            if yy > 768:
                break
            xx = float(rng.uniform(0, 1024))
            for dx in (-1024, 0):
                c.move_to(xx + dx, yy); c.line_to(xx + dx + 20 + k, yy)
            c.set_source_rgba(1, 0.9, 0.75, 0.35); c.set_line_width(1.2); c.stroke()
        im = to_pil(s2)
    return im.convert('RGB').resize((1024, 1024), Image.LANCZOS)


def sun_layer(sun):
    """The sun and its glow in the playfield (800 x 600), to lie between the drifting sky and
    the room; cut at the horizon when one is given. sun: x, y, r, colour[, horizon] in the
    sky's own 1024 x 768 frame."""
    sx, sy, sr, col = sun[:4]
    k = W / 1024.0
    s, c = surface()
    if len(sun) > 4:
        c.rectangle(0, 0, W, sun[4] * H / 768.0); c.clip()
    x, y, r = sx * k, sy * H / 768.0, sr * k
    c.arc(x, y, r * 3, 0, 2 * math.pi)
    c.set_source(rad(x, y, r * 0.5, r * 3, [(0, rgb(col, 0.6)), (1, rgb(col, 0))])); c.fill()
    c.arc(x, y, r, 0, 2 * math.pi); c.set_source_rgba(*rgb(col)); c.fill()
    return to_pil(s)


def light_map(spots, ambient, tint, vignette=0.55):
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    L = np.full((H, W), ambient, np.float32)
    for (x, y, rx, ry, k) in spots:
        L += k * np.exp(-(((xx - x) / rx) ** 2 + ((yy - y) / ry) ** 2))
    d = np.sqrt(((xx - 400) / 520) ** 2 + ((yy - 280) / 420) ** 2)
    L *= np.clip(1.15 - vignette * d ** 2, 0.4, 1.2)
    return np.clip(L[..., None] * np.array(tint, np.float32), 0, 1.2)


def finish(im, light, rng, grain=0.06):
    a = np.asarray(im.convert('RGBA')).astype(np.float32)
    a[..., :3] *= light
    im = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')
    return texture_multiply(im, fbm(H, W, rng, base=32, octaves=4), grain)


# ---------------------------------------------------------------- the six rooms
def study(r):
    s, c = surface()
    rng = r.rng
    wallpaper(c, 300, '#2f4a3c', '#36563f', '#c9a85a')
    c.rectangle(0, 300, W, 110); c.set_source(lin(0, 300, 0, 410, [(0, rgb('#6b4226')), (1, rgb('#4a2c17'))])); c.fill()
    for x in range(12, W, 96):
        rrect(c, x, 318, 80, 70, 3); c.set_source_rgba(0.2, 0.1, 0.05, 0.35); c.fill_preserve()
        c.set_source_rgba(0.12, 0.07, 0.03, 0.7); c.set_line_width(1.4); c.stroke()
    c.rectangle(0, 294, W, 12); fill_stroke(c, lin(0, 294, 0, 306, [(0, rgb('#9a6a3c')), (1, rgb('#4d2f18'))]), INK, 1.2)
    perspective_floor(c, 410, rng, ['#8a5a32', '#7c4f2b', '#93623a', '#744a28', '#865733'])
    r.surfaces += window(c, 70, 40, 190, 220, transparent=True)
    r.surfaces += shelf_unit(c, 560, 30, 220, 450, 4, rng=rng, books_on=(0, 1, 2, 3)) * 2
    # painting
    c.rectangle(330, 50, 170, 120); fill_stroke(c, lin(330, 50, 500, 170, [(0, rgb('#f0d27a')), (0.5, rgb('#a87a2a')), (1, rgb('#e2bd5e'))]), INK, 1.5)
    c.rectangle(342, 62, 146, 96); c.set_source(lin(0, 62, 0, 158, [(0, rgb('#9fb7c9')), (1, rgb('#e7d3a3'))])); c.fill()
    c.move_to(342, 120); c.curve_to(380, 100, 440, 112, 488, 104); c.line_to(488, 158); c.line_to(342, 158); c.close_path()
    c.set_source_rgba(*rgb('#4d7688')); c.fill()
    rug(c, 380, 530, 330, ['#5d1d1d', '#c79a4a', '#7a2424', '#2d3f5a', '#c79a4a', '#8c2f2a'])
    r.surfaces += table(c, 250, 330, 270, cloth=('#e4d6b8', '#c4b08a'))
    r.surfaces += [(150, 540, 440, 498), (150, 540, 440, 498)]
    r.surfaces += [(300, 520, 200)]   # mantel-like ledge under the painting
    c.rectangle(290, 196, 240, 10); fill_stroke(c, lin(0, 196, 0, 206, [(0, rgb('#9a6a3c')), (1, rgb('#4d2f18'))]), INK, 1.2)
    r.sky = sky_layer(rng, '#4f6f9c', '#e8b77a', '#f3d59b')
    r.light = light_map([(470, 260, 170, 140, 0.32), (160, 200, 180, 260, 0.25)], 0.8, (1.06, 0.98, 0.86))
    r.lamp = (160, 150)
    r.floor, r.palette = 410, ('#1f2a22', '#ffe9c0')
    r.surfaces += [(20, 240, 297), (20, 240, 297)]   # the chair rail
    # the papered wall beside the window and either side of the painting: a clock or a
    # certificate hangs there from a nail (the top's range keeps it clear of the frames)
    r.walls = [(26, 40, 50, 150), (286, 306, 50, 130), (524, 536, 40, 130)]
    return s


def kitchen(r):
    s, c = surface()
    rng = r.rng
    # cream tiles with warm grout below, ochre plaster and a dark ceiling beam above
    tiles(c, 0, 0, W, 420, 40, '#dcc59a', '#cbb083', grout='#6e5638')
    c.rectangle(0, 0, W, 120); c.set_source(lin(0, 0, 0, 120, [(0, rgb('#8a4e2a')), (1, rgb('#b87a46'))])); c.fill()
    c.rectangle(0, 0, W, 22); fill_stroke(c, lin(0, 0, 0, 22, [(0, rgb('#2a180c')), (1, rgb('#4a2c16'))]), INK, 1.2)
    c.rectangle(0, 114, W, 10); fill_stroke(c, rgb('#5a3418'), INK, 1.2)
    # a band of patterned tiles under the rail
    for x in range(0, W, 40):
        rrect(c, x + 1, 125, 38, 38, 2); c.set_source_rgba(*rgb('#3e6a66')); c.fill()
        c.save(); c.translate(x + 20, 144)
        for _ in range(4):
            c.rotate(math.pi / 2)
            c.move_to(0, 0); c.curve_to(5, -5, 5, -12, 0, -14); c.curve_to(-5, -12, -5, -5, 0, 0)
        c.set_source_rgba(*rgb('#e0c88a', 0.9)); c.fill(); c.restore()
    perspective_floor(c, 420, rng, ['#3a1e12', '#9a5432', '#6e3620'], kind='checker')
    r.surfaces += window(c, 300, 140, 200, 150, sky=[(0, rgb('#8fb7d8')), (1, rgb('#f2e2b0'))], frame='#d8c8a0')
    r.surfaces += counter(c, 20, 330, 250, 130, top='#b8895a', body='#4a6a5a')
    r.surfaces += counter(c, 530, 330, 250, 130, top='#b8895a', body='#6e3a36')
    # open shelves
    for y in (70, 160, 240):
        for x0, x1 in ((30, 250), (550, 770)):
            c.rectangle(x0, y, x1 - x0, 8); fill_stroke(c, lin(0, y, 0, y + 8, [(0, rgb('#a06a3a')), (1, rgb('#5a361c'))]), INK, 1.1)
            c.rectangle(x0, y + 8, x1 - x0, 10); c.set_source(lin(0, y + 8, 0, y + 18, [(0, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))])); c.fill()
            r.surfaces.append((x0 + 6, x1 - 6, y))
    # the work table under the window
    r.surfaces += table(c, 280, 380, 240, depth=22, legs=60, wood=('#94623a', '#4a2c16'))
    r.surfaces += [(20, 780, 470, 498), (20, 780, 470, 498)]
    r.light = light_map([(400, 220, 240, 210, 0.42), (150, 120, 200, 150, 0.08)], 0.68, (1.06, 0.98, 0.86), vignette=0.7)
    r.walls = [(40, 240, 252, 262), (560, 760, 252, 262), (40, 250, 342, 350), (550, 760, 342, 350)]
    r.lamp = (400, 200)
    r.floor, r.palette = 420, ('#24150c', '#ffe6bc')
    return s


# the greenhouse's shelves hung from the roof on cords: (x0, x1, y) of each board
GREENHOUSE_SHELVES = ((300, 500, 200), (110, 210, 130), (590, 690, 130), (326, 474, 90), (10, 96, 206),
                      (704, 790, 206))


def greenhouse(r):
    s, c = surface()
    rng = r.rng
    # glass walls: the sky shows through every pane
    c.rectangle(0, 0, W, 600); c.set_source_rgba(*rgb('#6d8f6a')); c.fill()
    for x in range(0, W, 100):
        for y in range(0, 330, 110):
            rrect(c, x + 6, y + 6, 88, 98, 3); c.save(); c.set_operator(cairo.OPERATOR_CLEAR); c.fill(); c.restore()
    for x in range(0, W + 1, 100):
        c.rectangle(x - 4, 0, 8, 340); fill_stroke(c, rgb('#f2efe4'), INK, 1.2)
    for y in range(0, 341, 110):
        c.rectangle(0, y - 3, W, 6); fill_stroke(c, rgb('#f2efe4'), INK, 1.1)
    c.rectangle(0, 330, W, 100); c.set_source(lin(0, 330, 0, 430, [(0, rgb('#8a8a7a')), (1, rgb('#6a6a5a'))])); c.fill()
    bricks(c, 0, 334, W, 430, rng, ['#a0523a', '#8a4430', '#b0634a'], bw=48, bh=20)
    perspective_floor(c, 430, rng, ['#8a7a62', '#7a6a54', '#968670'], kind='stone')
    # potting benches
    r.surfaces += table(c, 20, 330, 300, depth=22, legs=110, wood=('#8a6a4a', '#4a3a2a'))
    r.surfaces += table(c, 480, 330, 300, depth=22, legs=110, wood=('#8a6a4a', '#4a3a2a'))
    for x0, x1 in ((40, 300), (500, 760)):
        c.rectangle(x0, 440, x1 - x0, 6); fill_stroke(c, rgb('#6a5a4a'), INK, 1)
        r.surfaces.append((x0 + 4, x1 - 4, 440))
    # shelves hung on the glass, up to the roof
    for (x0, x1, y) in GREENHOUSE_SHELVES:
        for hx in (x0 + 8, x1 - 8):
            c.move_to(hx, y); c.line_to(hx, 0); c.set_source_rgba(*rgb('#5a4a3a')); c.set_line_width(1.5); c.stroke()
        c.rectangle(x0, y, x1 - x0, 8); fill_stroke(c, rgb('#c8b08a'), INK, 1.1)
    for (x, by, h) in ((60, 352, 70), (250, 352, 60), (540, 352, 66), (740, 352, 58), (140, 440, 50), (620, 440, 54)):
        potted_plant(c, x, by, h, rng)
    for hx, top, h in ((200, 40, 60), (600, 40, 60), (48, 22, 52), (752, 22, 52)):       # hanging baskets
        c.move_to(hx, 0); c.line_to(hx, top); c.set_source_rgba(*rgb('#4a3a2a')); c.set_line_width(1.5); c.stroke()
        potted_plant(c, hx, top + h * 0.83, h, rng, leaf=('#3a7a3a', '#8aba4a'))
    # the hanging shelves are counted thrice: they take their share of things, the glass above the
    # benches is not left bare
    r.surfaces += [(x0 + 6, x1 - 6, y) for x0, x1, y in GREENHOUSE_SHELVES] * 3
    r.surfaces += [(20, 780, 460, 498), (20, 780, 460, 498)]
    r.sky = sky_layer(rng, '#6f9fd0', '#bcd8e8', '#e8eedc')
    r.light = light_map([(400, 100, 400, 220, 0.3), (600, 300, 200, 200, 0.15)], 0.78, (0.95, 1.04, 0.9), vignette=0.68)
    r.lamp = (400, 0)
    r.floor, r.palette = 430, ('#1c3322', '#f4ffe0')
    # the green light takes the colour out of things: a pumpkin should still read orange
    r.grade = (1.2, 0.95, 0.95)
    # the benches' aprons, hooks along the glazing bar over the benches and along the one above
    r.walls = [(30, 300, 354, 362), (500, 770, 354, 362), (20, 280, 226, 236), (520, 780, 226, 236),
               (222, 288, 114, 120), (512, 578, 114, 120)]
    return s


def attic(r):
    s, c = surface()
    rng = r.rng
    planks(c, 0, 0, W, 440, rng, ['#6a4a30', '#5e4028', '#72503a', '#584030'], vertical=True, width=52)
    # sloped roof beams
    for x0, x1 in ((0, 300), (800, 500)):
        c.move_to(x0, 0); c.line_to(x1, 0); c.line_to(x0, 260 if x0 == 0 else 260); c.close_path()
        c.set_source_rgba(*rgb('#3a2818')); c.fill()
    for k in range(5):
        x = 40 + k * 55
        c.move_to(0, 230 - k * 46); c.line_to(300 - k * 60, 0); c.set_source_rgba(*rgb('#2a1a0e')); c.set_line_width(14); c.stroke()
        c.move_to(800, 230 - k * 46); c.line_to(500 + k * 60, 0); c.stroke()
    c.rectangle(0, 150, W, 16); fill_stroke(c, lin(0, 150, 0, 166, [(0, rgb('#7a5030')), (1, rgb('#3a2414'))]), INK, 1.5)
    # round window
    c.arc(400, 110, 62, 0, 2 * math.pi); c.set_source(lin(0, 48, 0, 172, [(0, rgb('#a8c0d8')), (1, rgb('#f0dcb0'))])); c.fill()
    c.arc(400, 110, 62, 0, 2 * math.pi); c.set_source_rgba(*rgb('#5a3a20')); c.set_line_width(12); c.stroke()
    c.move_to(338, 110); c.line_to(462, 110); c.move_to(400, 48); c.line_to(400, 172); c.set_line_width(5); c.stroke()
    perspective_floor(c, 440, rng, ['#7a5a3a', '#6e5034', '#85633f'])
    r.surfaces += shelf_unit(c, 30, 190, 200, 280, 3, wood=('#6a4a2a', '#3a2410'), rng=rng, books_on=(2,))
    # trunk and crates
    c.rectangle(300, 360, 220, 110); fill_stroke(c, lin(0, 360, 0, 470, [(0, rgb('#6a3a22')), (1, rgb('#3a1e10'))]), INK, 1.6)
    for x in (312, 498):
        c.rectangle(x, 360, 10, 110); fill_stroke(c, rgb('#b08a3a'), INK, 1)
    c.move_to(296, 360); c.curve_to(300, 320, 520, 320, 524, 360); c.close_path(); fill_stroke(c, rgb('#7a4426'), INK, 1.6)
    r.surfaces += [(310, 510, 350)]
    r.surfaces += crate(c, 580, 330, 150, 140)
    r.surfaces += crate(c, 610, 220, 100, 110, col='#8a6a4a')
    r.surfaces += [(190, 780, 460, 498), (190, 780, 460, 498), (180, 300, 460)]
    r.ledges += [(140, 326, 151), (474, 660, 151)]     # the tie beam, either side of the window
    r.light = light_map([(400, 110, 90, 90, 0.6), (440, 420, 200, 130, 0.35)], 0.64, (1.0, 0.92, 0.8), vignette=0.7)
    r.walls = [(240, 290, 185, 300), (525, 570, 185, 290), (740, 790, 190, 320), (320, 500, 190, 240)]
    r.lamp = (400, 110)
    r.floor, r.palette = 440, ('#2a1808', '#ffdca0')
    return s


def workshop(r):
    s, c = surface()
    rng = r.rng
    bricks(c, 0, 0, W, 430, rng, ['#8a4a34', '#7a4030', '#9a5a40', '#6a3a2a'])
    # pegboard
    rrect(c, 170, 40, 460, 220, 4); fill_stroke(c, lin(0, 40, 0, 260, [(0, rgb('#c8a878')), (1, rgb('#a88858'))]), INK, 1.6)
    for x in range(182, 620, 16):
        for y in range(52, 250, 16):
            c.arc(x, y, 1.8, 0, 2 * math.pi); c.set_source_rgba(0.2, 0.12, 0.05, 0.55); c.fill()
    # painted outlines of the tools that belong on the board
    for (x, y, w, h) in ((200, 60, 16, 44), (240, 70, 60, 14), (330, 56, 12, 50), (380, 64, 40, 30), (460, 58, 14, 48),
                         (520, 150, 50, 12), (240, 140, 14, 40), (600, 60, 12, 44)):
        rrect(c, x, y, w, h, 4); c.set_source_rgba(0.25, 0.15, 0.06, 0.35); c.set_line_width(2); c.stroke()
    for y in (120, 200):
        c.rectangle(180, y, 440, 6); fill_stroke(c, rgb('#6a4a2a'), INK, 1)
        r.surfaces += [(186, 614, y)] * 2
    r.surfaces += window(c, 30, 50, 110, 150, sky=[(0, rgb('#9ab8d0')), (1, rgb('#e8d8b0'))], panes=(2, 3))
    c.rectangle(20, 270, 130, 8); fill_stroke(c, rgb('#6a4a2a'), INK, 1)
    r.surfaces += [(26, 144, 270)] * 2
    perspective_floor(c, 430, rng, ['#766e62', '#6a6358', '#82796c'], kind='stone')
    c.move_to(400, 0); c.line_to(400, 70); c.set_source_rgba(0.1, 0.08, 0.06, 1); c.set_line_width(2); c.stroke()
    c.move_to(384, 70); c.line_to(416, 70); c.line_to(432, 98); c.line_to(368, 98); c.close_path()
    fill_stroke(c, lin(368, 0, 432, 0, [(0, rgb('#2a4a3a')), (0.5, rgb('#5a8a6a')), (1, rgb('#2a4a3a'))]), INK, 1.3)
    c.arc(400, 99, 7, 0, math.pi); c.set_source_rgba(1, 0.95, 0.7, 1); c.fill()
    r.surfaces += table(c, 120, 300, 560, depth=30, legs=100, wood=('#9a6a3a', '#5a3a1a'))
    c.rectangle(150, 360, 500, 8); fill_stroke(c, rgb('#5a3a1a'), INK, 1)
    r.surfaces += [(160, 640, 426)]
    # the right-hand shelves: a pale back board and light of their own, so what stands there reads
    r.surfaces += shelf_unit(c, 650, 60, 140, 400, 4, wood=('#6a6a6a', '#4a4a4a'), back='#8a7a64') * 3
    r.surfaces += barrel(c, 70, 470, 46, 110)
    r.surfaces += [(20, 720, 450, 498), (20, 720, 450, 498)]
    r.light = light_map([(400, 120, 260, 160, 0.42), (400, 330, 300, 120, 0.2), (85, 160, 120, 160, 0.25),
                         (380, 470, 300, 70, 0.14), (720, 250, 90, 230, 0.3)], 0.66, (1.08, 0.96, 0.8))
    r.walls = [(190, 610, 150, 215), (160, 640, 236, 250)]
    r.surfaces += [(160, 640, 360)]   # the workbench's rail
    r.lamp = (400, 120)
    r.floor, r.palette = 430, ('#2a1a10', '#ffe0b0')
    return s


def harbour(r):
    s, c = surface()
    rng = r.rng
    c.rectangle(0, 0, W, 600); c.set_operator(cairo.OPERATOR_CLEAR); c.fill(); c.set_operator(cairo.OPERATOR_OVER)
    # distant lighthouse headland (in front of the moving sky)
    c.move_to(0, 296); c.curve_to(120, 270, 200, 262, 260, 284); c.curve_to(280, 300, 300, 306, 320, 308); c.line_to(0, 310); c.close_path()
    c.set_source_rgba(*rgb('#3a4a5a')); c.fill()
    lighthouse(c, 204, 276)
    # the sea is part of the sky layer; pier planks in front
    c.rectangle(0, 330, W, 270); c.set_source(lin(0, 330, 0, 600, [(0, rgb('#2a4a62', 0.0)), (0.2, rgb('#2a4a62', 0.0)), (1, rgb('#1a3040', 0.0))])); c.fill()
    c.move_to(0, 360); c.line_to(W, 360); c.line_to(W, 600); c.line_to(0, 600); c.close_path()
    c.set_source_rgba(*rgb('#6a5038')); c.fill()
    rowing_boat(c, 300, 318, 250)
    perspective_floor(c, 372, rng, ['#8a6a48', '#7a5c3e', '#947450', '#6e5236'], vp=(400, 120))
    c.rectangle(0, 368, W, 6); fill_stroke(c, lin(0, 368, 0, 374, [(0, rgb('#a08060')), (1, rgb('#5a4030'))]), INK, 1.1)
    r.surfaces += net_shed(c, rng)
    r.walls.append((24, 136, 118, 132))       # the shed's hooks, under its eaves
    r.surfaces += net_gantry(c) * 2
    r.walls.append((606, 742, 92, 98))        # the gantry's hooks, under its beam
    for x in (30, 240, 560, 770):
        c.rectangle(x - 9, 250, 18, 140); fill_stroke(c, lin(x - 9, 0, x + 9, 0, [(0, rgb('#5a4030')), (1, rgb('#2a1a10'))]), INK, 1.4)
        c.save(); c.translate(x, 250); c.scale(9, 3); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore(); fill_stroke(c, rgb('#7a5a40'), INK, 1)
    # rope rails between the posts: the nets hang on them to dry
    for x0, x1 in ((30, 240), (560, 770)):
        for dy in (0, 34):
            c.move_to(x0, 290 + dy); c.curve_to(x0 + 70, 306 + dy, x1 - 70, 306 + dy, x1, 290 + dy)
            c.set_source_rgba(*INK); c.set_line_width(4.5); c.stroke_preserve()
            c.set_source_rgba(*rgb('#c8b080')); c.set_line_width(3); c.stroke()
    # a mooring bollard, its rope running down to the boat
    c.move_to(336, 384); c.curve_to(340, 360, 360, 350, 372, 348)
    c.set_source_rgba(*rgb('#c8b080')); c.set_line_width(2.5); c.stroke()
    c.rectangle(326, 362, 22, 26); fill_stroke(c, lin(326, 0, 348, 0, [(0, rgb('#4a4a4a')), (0.4, rgb('#7a7a7a')), (1, rgb('#2a2a2a'))]), INK, 1.3)
    c.save(); c.translate(337, 362); c.scale(16, 5); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore(); fill_stroke(c, rgb('#6a6a6a'), INK, 1.2)
    # crates stacked against the left post, one under the nets on the right, a barrel beside each
    r.surfaces += crate(c, 38, 386, 136, 86, col='#8a6a4a')
    r.surfaces += crate(c, 52, 316, 104, 70)
    r.surfaces += crate(c, 622, 396, 138, 76)
    r.surfaces += barrel(c, 222, 474, 32, 84, col='#7a4a2a')
    r.surfaces += barrel(c, 566, 470, 30, 76)
    # the pier from its far edge to the near boards, and the boat's bottom boards beyond it
    r.surfaces += [(20, 780, 394, 498), (20, 780, 394, 498), (372, 478, 346)]
    r.walls += [(580, 750, 296, 304), (580, 750, 330, 336), (178, 228, 294, 300)]   # nets dry on the rails
    r.scale = (0.62, 1.22)
    r.headroom = {(372, 478, 346): 40}   # the boat takes small things only
    # in the low sun the far end of the pier and the boat lie in a rosy haze; shadows fall
    # toward the viewer, away from the sun (x 461 on the screen)
    r.depth = lambda cx, by: ((by - 394) / 104.0 if by >= 380 else
                              -0.25 if 320 <= cx <= 530 and 330 <= by < 372 else None)
    r.haze = ('#c89888', 0.14)
    r.cast = (461, 300.0, 0.36)
    r.sky = sky_layer(rng, '#2a3a6a', '#d87a5a', '#f0b070', sea=(392, '#3a5a7a', '#1a3048'))
    r.sun = (590, 380, 34, '#ffd890', 392)
    r.light = light_map([(650, 350, 300, 200, 0.3), (200, 250, 160, 120, 0.15)], 0.72, (1.05, 0.92, 0.88))
    r.lamp = (650, 200)
    r.palette = ('#1c2340', '#ffd2a0')
    return s


PAINTERS = {'Study': study, 'Kitchen': kitchen, 'Greenhouse': greenhouse, 'Attic': attic, 'Workshop': workshop,
            'Harbour': harbour}


# ====================================================================== objects
_cache = {}
DARK_DRAWINGS = set()   # drawings found dark (base_picture): listed, they keep out of dark places


def base_picture(key, variant=0):
    """A drawing at 260 pixels high: clip art (filled where its white was left transparent)
    or a painted prop in one of its colourings and shapes (variant // 2; clip art has one)."""
    variant = variant // 2 if key in PROPS else 0
    base = _cache.get((key, variant))
    if base is None:
        if key in PROPS:
            _, paint, h, aspect, _ = PROPS[key]
            k = 260.0 / h
            ps, pc = surface(max(4, int(h * aspect * k)), 260)
            pc.scale(k, k)
            paint(pc, h * aspect, h, np.random.default_rng(1000 + 37 * variant + sum(map(ord, key))))
            base = trim(to_pil(ps))
        else:
            base = trim(render(drawing(key), height=260))
            if key not in OPEN:
                base = solid(base)
            if key in RECOLOUR:
                tone = RECOLOUR[key]
                base = recolour(base, *(tone if isinstance(tone, tuple) else (tone,)))
            elif pale(base):
                base = modelled(base)
            elif dark(base):
                base = rim_lit(base)
                DARK_DRAWINGS.add(key)
        _cache[(key, variant)] = base
    return base


# How a drawing's second copy in a room differs from its first: mirrored, smaller and tinted.
SECOND_TINTS = ((1.22, 0.96, 0.78), (0.82, 0.96, 1.22), (0.9, 1.16, 0.84), (1.18, 0.86, 1.04))


def sprite(key, h, rot, grade, variant=0):
    """A drawing at height h, turned by rot degrees and colour graded; variant's low bit marks
    the drawing's second copy in its room, mirrored, smaller and tinted so the two differ."""
    base = base_picture(key, variant)
    second = variant % 2 == 1
    if second:
        h *= 0.9
        tint = SECOND_TINTS[sum(map(ord, key)) % len(SECOND_TINTS)]
        a = np.asarray(base).astype(np.float32)
        a[..., :3] *= np.array(tint, np.float32)
        base = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA').transpose(Image.FLIP_LEFT_RIGHT)
    s = h / base.height
    im = base.resize((max(1, round(base.width * s * 2)), max(1, round(h * 2))), Image.LANCZOS)
    if rot:
        im = im.rotate(rot, resample=Image.BICUBIC, expand=True)
    im = im.resize((max(1, im.width // 2), max(1, im.height // 2)), Image.LANCZOS)
    a = im.getchannel('A')
    im = ImageEnhance.Color(im.convert('RGB')).enhance(grade[0])
    im = ImageEnhance.Contrast(im).enhance(grade[1])
    im = ImageEnhance.Brightness(im).enhance(grade[2]).convert('RGBA')
    im.putalpha(a)
    return im


def on_string(im):
    """A thing hung from a hook as drawn: a string from a nail at the picture's new top down to
    the thing's top, so it hangs from something rather than floating in the air."""
    n = int(min(STRING[2], max(STRING[1], STRING[0] * im.height)))
    out = Image.new('RGBA', (im.width, im.height + n), (0, 0, 0, 0))
    out.alpha_composite(im, (0, n))
    ys, xs = np.nonzero(click_mask(im))
    cx = im.width // 2
    col = xs[np.abs(xs - cx) <= 2]
    top = n + (int(ys[np.abs(xs - cx) <= 2].min()) if len(col) else int(ys.min()))
    d = ImageDraw.Draw(out)
    d.line([(cx, 2), (cx, top + 1)], fill=(58, 40, 26, 255), width=2)
    d.ellipse((cx - 2, 0, cx + 2, 4), fill=(92, 88, 84, 255))
    return out


def strung(key, walls):
    """Whether a thing is drawn on a string: clip art that hangs from a room's hooks (a room
    without hooks stands it raised), but for what clings by itself."""
    return key in POOL and key not in CLINGS and bool(walls) and info(key)[2] in ('hang', 'fly')


def hung_by_string(mask, rows=6):
    """Whether a hung thing's clickable outline begins with its string: its top rows are a thin
    line, a few pixels across."""
    got = np.nonzero(mask.any(axis=1))[0]
    if len(got) < rows:
        return False
    widths = mask[got[0]:got[0] + rows].sum(axis=1)
    return bool((widths >= 1).all() and (widths <= 5).all())


BODY_ALPHA = 230      # a picture's pixels this opaque are its body, not its shadow


def telling_shown(key, picture, x0, y0, above):
    """Whether a find's telling part (objects.TELLING), its picture drawn at (x0, y0), is
    uncovered by above (what is drawn after it) for at least TELLING_SHARE."""
    part = telling_part(key, click_mask(picture), np.asarray(picture.getchannel('A')) >= BODY_ALPHA)
    if part is None:
        return True
    free, total = free_pixels(part, x0, y0, above)
    return total == 0 or free >= TELLING_SHARE * total


def camouflage(im, bg, cx, by, k=0.16):
    x0 = max(0, int(cx - im.width / 2)); y0 = max(0, int(by - im.height))
    region = bg.crop((x0, y0, min(W, x0 + im.width), min(H, y0 + im.height))).convert('RGB')
    mean = np.asarray(region, np.float32).reshape(-1, 3).mean(axis=0)
    a = np.asarray(im).astype(np.float32)
    a[..., :3] = a[..., :3] * (1 - k) + mean * k
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')


def place_sprite(im, cx, by, light, lamp=(400, 0), rests='stand', fin=None, haze=None, cast=None):
    """The sprite as the room lights it: shaded toward the room's light, its outline toned to
    the room, its shadow cast away from it, a contact shadow where it stands, the room's light
    map over all and the room's painted finish (fin, a paint.Finish). haze (colour, share): a
    far thing veiled toward the air's colour, softer in contrast; cast (lean, length): a low
    light behind lays the thing's shadow on the floor toward the viewer."""
    dx, dy = lamp[0] - cx, lamp[1] - (by - im.height / 2)
    n = math.hypot(dx, dy) or 1.0
    im = lit_from(im, (dx / n, dy / n))
    if fin is not None:
        im = fin.soften_outline(im)
    if haze is not None and haze[1] > 0:
        a = np.asarray(im).astype(np.float32)
        a[..., :3] = a[..., :3] * (1 - haze[1]) + np.array(rgb(haze[0])[:3], np.float32) * 255.0 * haze[1]
        im = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')
    pad = 7
    sp = rest_shadow(im, (int(round(-3 * dx / n)), 3), pad, rests not in ('hang', 'fly'))
    left = 0
    if cast is not None and rests not in ('hang', 'fly'):
        sp, left = floor_shadow(sp, im, pad, *cast)
    if sp.width % 2 or sp.height % 2:
        e = Image.new('RGBA', (sp.width + sp.width % 2, sp.height + sp.height % 2), (0, 0, 0, 0)); e.paste(sp, (0, 0)); sp = e
    x = round(cx - im.width / 2) - pad - left
    y = round(by - im.height) - pad
    sp = apply_light(sp, light, (x, y))
    return (fin.paint(sp, (x, y)) if fin is not None else sp), x, y


def build(name, out, seed, visit=0):
    """One visit of a room: the first (visit 0, HiddenObject/Levels/<name>/) or the revisit
    (1, HiddenObject/Revisits/<name>/), the same painted room at another hour (evening.py) with
    its own candidates and its scenery in another arrangement."""
    cands = CANDIDATES[name][visit]
    decoys, props = SCENERY[name]
    rng = np.random.default_rng(seed)
    room = Room(rng)
    s = PAINTERS[name](room)
    if visit:
        rng = room.rng = np.random.default_rng(seed + 5000)
        relight(name, room, s, sky_layer)
        seed += 5000
    bg = to_pil(s)
    light = room.light
    place = 'Revisits' if visit else 'Levels'
    folder = os.path.join(out, 'HiddenObject', place, name)
    os.makedirs(folder, exist_ok=True)
    for f in os.listdir(folder):         # an earlier make's objects may have other numbers
        if f.startswith('obj') and f.endswith('.png'):
            os.remove(os.path.join(folder, f))
    rel = f'HiddenObject/{place}/{name}/'
    fin = Finish(np.random.default_rng(seed + 4099), room.lamp, *room.palette, surfaces=room.surfaces, floor=room.floor)
    layers = []
    if room.sky is not None:
        room.sky = fin.paint(room.sky, None).convert('RGB')
        room.sky.save(os.path.join(folder, 'sky.jpg'), quality=JPEG_Q, optimize=True)
        layers.append((rel + 'sky', 0.00006))
    bgl = fin.paint(fin.soften_outline(Finish.brushed(finish(bg, light, rng)), toward=0.35))
    if room.sun is not None:
        sun = sun_layer(room.sun)
        sun.alpha_composite(bgl)
        bgl = sun
    if room.sky is not None:
        bgl.save(os.path.join(folder, 'room.png'), optimize=True)
    else:
        bgl.convert('RGB').save(os.path.join(folder, 'room.jpg'), quality=JPEG_Q, optimize=True)
    layers.append((rel + 'room', 0))

    grade = room.grade
    # how light the room is where a thing would stand: a dark thing listed to find is not put
    # in a dark place (a black hat on a shadowed shelf has no edge to see it by)
    bare = bgl.copy()
    if room.sky is not None:
        bare = room.sky.resize((W, H), Image.LANCZOS).convert('RGBA')
        bare.alpha_composite(bgl)
    room_rgb = np.asarray(bare.convert('RGB'), np.float32)
    room_luma = seen.luma(room_rgb)

    def lit_under(im, x0, y0):
        return float(np.median(room_luma[y0:y0 + im.height, x0:x0 + im.width][click_mask(im)]))
    occupied = np.zeros((H, W), np.float32)
    cand_occ = np.zeros((H, W), bool)      # where the candidates are
    lower = np.zeros(((HUD_TOP - CLUTTER_TOP) // TILE + 1, W // TILE), bool)   # tiles that hold objects
    surfaces = supports(room)
    weights = np.array([sf[1] - sf[0] for sf in surfaces], np.float64); weights /= weights.sum()

    def height(key, r, variant=0):
        """A thing's height in pixels at the room's scale, a little varied; a find in
        sizes.SMALLEST at the smallest size a player can click, never below it."""
        base = base_picture(key, variant)
        longest = sizes.at_scale(key, name)
        least = least_longest(key, variant)
        if key in sizes.SMALLEST and key in cands:
            if least > sizes.MAX_ENLARGED * longest:
                raise SystemExit(f'{name}: {key} is too small in life to be drawn clickable at the room\'s scale')
            longest = max(longest, least) * float(r.uniform(1.0, 1.1))
        else:
            if key in cands and least > longest:
                raise SystemExit(f'{name}: {key} is too small to click at its real size ({sizes.REAL[key]} cm):'
                                 ' list it in sizes.SMALLEST')
            longest *= float(r.uniform(0.92, 1.08))
        return longest * base.height / max(base.size)

    def spot(key, r, variant=0):
        """Where a thing of this kind may be: its centre, its bottom and its height."""
        rests = info(key)[2]
        h0 = height(key, r, variant)
        if rests == 'fly' and not room.walls:
            raise SystemExit(f'{name}: {key} is drawn in flight and the room has no hooks to hang it from')
        if rests in ('hang', 'fly') and room.walls:
            x0, x1, y0, y1 = room.walls[int(r.integers(len(room.walls)))]
            return float(r.uniform(x0, x1)), float(r.uniform(y0, y1)) + h0, h0, 0.0
        sf = surfaces[int(r.choice(len(surfaces), p=weights))]
        # a tall thing goes where there is room for it, a big one on the floor, a table-top one
        # off it (objects.RESTS)
        while h0 > room.headroom.get(sf, h0) or not holds(rests, sf):
            sf = surfaces[int(r.choice(len(surfaces), p=weights))]
        cx = float(r.uniform(sf[0], sf[1]))
        by = float(r.uniform(sf[2], sf[3])) if len(sf) > 3 else sf[2] + float(r.uniform(0, 3))
        depth = depth_on(room.scale, sf, by)     # on the floor, nearer is larger; a find drawn at the
        if key in sizes.SMALLEST and key in cands:   # smallest size a player can click, never smaller
            depth = max(1.0, depth)
        h = h0 * depth
        # things lie askew on the floor only: tilted on a shelf or a sill, one corner touching, a
        # thing looks as if it floated; a big thing stands upright (askew, a stepladder or an
        # ironing board looks as if it were falling)
        rot = float(r.uniform(-14, 14)) if rests == 'stand' and len(sf) > 3 and r.random() < 0.5 else 0.0
        if key in PROPS and rests == 'stand':   # painted clutter stands upright, or nearly
            rot *= 0.25
        return cx, by, h, rot

    def new_tiles(a, x0, y0):
        m = a > 0.25
        ys, xs = np.nonzero(m)
        ty = (ys + y0 - CLUTTER_TOP) // TILE; tx = (xs + x0) // TILE
        ok = (ty >= 0) & (ty < lower.shape[0]) & (tx < lower.shape[1])
        t = set(zip(ty[ok].tolist(), tx[ok].tolist()))
        return t, sum(1 for (i, j) in t if not lower[i, j])

    def try_place(key, listed, max_overlap, near=None, r=None, accept=None, spread=1, variant=0, under=False):
        """Places a thing where it may rest and overlaps what is there by at most max_overlap;
        of `spread` such places, the one that brings objects to most empty tiles. A thing drawn
        under the candidates (under) hardly reaches beneath one: a record half under a hat
        reads as its brim."""
        r = r or rng
        best = None
        drawing = (key, variant // 2 if key in PROPS else 0)
        for attempt in range(60 * spread):
            if near is not None:
                (nx, ny, nw) = near
                cx = nx + float(r.choice([-1, 1])) * nw * float(r.uniform(0.3, 0.6))
                by = ny + float(r.uniform(0, 10))     # in front of it, where its support lets it stand
                if by > HUD_TOP:
                    by = HUD_TOP - float(r.uniform(0, 6))
                h = height(key, r, variant) * depth_at(room.scale, surfaces, cx, by); rot = 0.0
            else:
                cx, by, h, rot = spot(key, r, variant)
            if by > HUD_TOP:
                by = HUD_TOP - float(r.uniform(0, 6))
            other = first_copy.get(drawing)
            if other is not None and math.hypot(cx - other[0], by - other[1]) < APART:
                continue
            im = sprite(key, h, rot, grade, variant)
            if strung(key, room.walls):
                im = on_string(im)
            x0 = int(round(cx - im.width / 2)); y0 = int(round(by - im.height))
            if x0 < 4 or y0 < 4 or x0 + im.width > W - 4 or by > HUD_TOP + 2:
                continue
            if not rests_on(surfaces, room.walls, info(key)[2], cx, by, by - im.height):
                continue
            a = np.asarray(im.getchannel('A'), np.float32) / 255.0
            region = occupied[y0:y0 + im.height, x0:x0 + im.width]
            area = a.sum() + 1e-6
            over = (np.minimum(region, 1) * (a > 0.5)).sum() / area
            if over > max_overlap:
                continue
            if under and (cand_occ[y0:y0 + im.height, x0:x0 + im.width] * (a > 0.5)).sum() > UNDER_SHARE * area:
                continue
            if listed and not big_enough(click_mask(im)):
                continue
            if listed and key in DARK_DRAWINGS and lit_under(im, x0, y0) < DARK_PLACE:
                continue
            if listed and seen.unseen(im, x0, y0, room_rgb, STANDOUT_MARGIN):
                continue
            if accept is not None and not accept(im, x0, y0):
                continue
            tiles, gain = new_tiles(a, x0, y0)
            if best is None or gain > best[0]:
                best = (gain, im, cx, by, a, x0, y0, tiles)
            spread -= 1
            if spread <= 0:
                break
        if best is None:
            return None
        gain, im, cx, by, a, x0, y0, tiles = best
        variants[id(im)] = variant
        first_copy.setdefault(drawing, (cx, by))
        occupied[y0:y0 + im.height, x0:x0 + im.width] += (a > 0.5)
        if listed:
            cand_occ[y0:y0 + im.height, x0:x0 + im.width] |= (a > 0.1)
        for t in tiles:
            lower[t] = True
        return im, cx, by

    variants = {}    # id of a placed picture: its variant (which drawing of a prop, which copy)
    first_copy = {}  # a drawing: where its first copy stands
    cand_keys = list(cands)
    rng.shuffle(cand_keys)
    # the room's scenery: its clip art a few times over and its painted clutter, each with a
    # colouring of its own
    scenery = [(k, copy) for k in decoys for copy in range(COPIES)]
    scenery += [(k, i) for k, n in sorted(props.items()) for i in range(n)]
    rng.shuffle(scenery)
    n_cover = len(cand_keys) // 3 + 10
    standing = [i for i, e in enumerate(scenery) if info(e[0])[2] == 'stand'][:n_cover * 3]
    cover_keys = [scenery[i] for i in standing]
    back = [e for i, e in enumerate(scenery) if i not in standing]

    entries = []   # (key, listed, im, cx, by): drawn in this order
    cand_entries = []
    for key in cand_keys:          # candidates take their places first, and are drawn over the clutter
        got = try_place(key, True, 0.12) or try_place(key, True, 0.3) or try_place(key, True, 0.45)
        if got:
            cand_entries.append((key, True) + got)
    for key, variant in back:
        got = try_place(key, False, 0.45, spread=4, variant=variant, under=True)
        if got:
            entries.append((key, False) + got)
    entries += cand_entries

    def covers(cand_im, cx, by, key):
        """A cover that hides between a fifth and a third of the candidate's solid pixels, and leaves
        it enough of them to stay fair to find (a little over MIN_FREE_PX, for what else may
        stand in front of it)."""
        cm = np.asarray(cand_im.getchannel('A')) >= CLICK_ALPHA
        cx0 = int(round(cx - cand_im.width / 2)); cy0 = int(round(by - cand_im.height))

        def ok(im, x0, y0):
            own = np.zeros((H, W), bool); paste_mask(own, cm, cx0, cy0)
            hid = np.zeros((H, W), bool); paste_mask(hid, np.asarray(im.getchannel('A')) >= CLICK_ALPHA, x0, y0)
            share = (own & hid).sum() / max(1, own.sum())
            return (0.22 <= share <= 0.36 and (own & ~hid).sum() >= 1.2 * MIN_FREE_PX
                    and telling_shown(key, cand_im, cx0, cy0, hid))
        return ok
    # a third of the candidates get clutter standing partly in front of them
    order = list(range(len(cand_entries)))
    rng.shuffle(order)
    covered = 0
    for idx in order:
        if covered >= n_cover or not cover_keys:
            break
        key, _, im, cx, by = cand_entries[idx]
        for ck, variant in list(cover_keys):
            got = try_place(ck, False, 1.0, near=(cx, by, im.width), accept=covers(im, cx, by, key), variant=variant)
            if got:
                entries.append((ck, False) + got)
                cover_keys.remove((ck, variant))
                covered += 1
                break
    for key, variant in cover_keys:
        got = try_place(key, False, 0.2, spread=4, variant=variant, under=True)
        if got:
            entries.insert(0, (key, False) + got)
    fg = foreground(name, rng, light, fin, daylight=not visit)
    # candidates hidden too well are drawn over the clutter or moved; a generator of their own
    # keeps every other choice as it was
    repair_rng = np.random.default_rng(seed + 7919)
    sprites = {}

    def drawn(entry):
        _, _, im, cx, by = entry
        if id(im) not in sprites:
            near = room.depth(cx, by) if room.depth else None
            haze = (room.haze[0], room.haze[1] * min(1.2, 1.0 - near)) if near is not None and room.haze else None
            cast = None
            if room.cast and near is not None and near >= 0:
                sun_x, spread, length = room.cast
                cast = (max(-1.2, min(1.2, (cx - sun_x) / spread)), length)
            sprites[id(im)] = (im,) + place_sprite(camouflage(im, bgl, cx, by), cx, by, light, room.lamp,
                                                   info(entry[0])[2], fin, haze, cast)
        return sprites[id(im)][1:]
    entries = uncover_candidates(entries, fg, drawn, lambda sp, x, y: not seen.unseen(sp, x, y, room_rgb, 1.0),
                                 lambda key, accept: next(filter(None, (try_place(key, True, k, r=repair_rng, accept=accept)
                                                                        for k in (0.3, 0.45, 0.6, 0.6, 0.8, 0.8))), None))

    labels = []
    xml_objects = []
    comp = bgl.copy()
    if room.sky is not None:
        sky = room.sky.resize((W, H), Image.LANCZOS).convert('RGBA')
        sky.alpha_composite(comp); comp = sky
    used = {}
    for i, (key, listed, im, cx, by) in enumerate(entries):
        sp, x, y = drawn((key, listed, im, cx, by))
        # named after the drawing, so the copies of one drawing in a room can be counted
        fname = f'obj{i:02d}_{key}_{variants.get(id(im), 0) // 2 if key in PROPS else 0}.png'
        sp.save(os.path.join(folder, fname), optimize=True)
        comp.alpha_composite(sp, (max(0, x), max(0, y))) if x >= 0 and y >= 0 else comp.paste(sp, (x, y), sp)
        label = f'{name.lower()}_{key}'
        if listed and label not in used:
            used[label] = info(key)[0]
        xml_objects.append((label if listed else info(key)[0], listed, x + sp.width / 2, y + sp.height / 2,
                            rel + fname[:-4], 30 if listed else 0))
    # scenery drawn last: the foreground props (they take the clicks over what they cover)
    if fg is not None:
        fg.save(os.path.join(folder, 'foreground.png'), optimize=True)
        comp.alpha_composite(fg)
        xml_objects.append(('Foreground', False, 400, 300, rel + 'foreground', 0))
    music = names.SCENES.index(name) + 1
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<Level>',
             f'  <Music>HiddenObject/Audio/Music/level{music}.ogg</Music>',
             '  <Backgroundlayer>']
    for tex, speed in layers:
        lines += ['    <BackgroundImage>', f'      <Texture>{tex}</Texture>', f'      <ParallaxSpeed>{("%.6f" % speed).rstrip("0") if speed else 0}</ParallaxSpeed>',
                  '    </BackgroundImage>']
    lines += ['  </Backgroundlayer>', '  <LevelTime>%d</LevelTime>' % (300000 + 30000 * names.SCENES.index(name)),
              '  <HiddenObjectList>']
    for obj, listed, x, y, f, pts in xml_objects:
        lines += ['    <HiddenObject>', f'      <Object>{escape(obj)}</Object>',
                  f'      <IsHiddenObject>{"True" if listed else "False"}</IsHiddenObject>',
                  f'      <x>{x:g}</x>', f'      <y>{y:g}</y>', f'      <file>{f}</file>',
                  f'      <PointScore>{pts}</PointScore>', '    </HiddenObject>']
    lines += ['  </HiddenObjectList>', '</Level>']
    with open(os.path.join(folder, 'Level.xml'), 'w', newline='\n') as fh:
        fh.write('\n'.join(lines) + '\n')
    with open(os.path.join(folder, 'objectNameList.xml'), 'w', newline='\n') as fh:
        fh.write(string_table(sorted(used.items())))
    preview = os.environ.get('KX_CONTENT_PREVIEW')
    if preview:
        os.makedirs(preview, exist_ok=True)
        comp.convert('RGB').save(os.path.join(preview, f'scene_{name}.png'))
    floating = [f'{key} at {cx:.0f}, {by:.0f}' for key, _, im, cx, by in entries
                if not rests_on(surfaces, room.walls, info(key)[2], cx, by, by - im.height)]
    if floating:
        raise SystemExit(f'{name} {place}: resting on nothing the room declares: {", ".join(floating)}')
    off_scale = [why for key, listed, im, cx, by in entries
                 for why in [scale_fault(name, key, variants.get(id(im), 0), im,
                                         depths_at(room.scale, surfaces, cx, by, info(key)[2], room.walls),
                                         listed)] if why]
    if off_scale:
        raise SystemExit(f'{name} {place}: out of the room\'s scale: {"; ".join(off_scale)}')
    n_listed = sum(1 for o in xml_objects if o[1])
    left = sorted(set(cands) - {e[0] for e in entries if e[1]})
    print(f'{name} {place}: {n_listed} candidates, {len(xml_objects) - n_listed} scenery, {covered} covered'
          + (f', left out: {" ".join(left)}' if left else ''))
    if n_listed < MIN_LISTED:
        raise SystemExit(f'{name} {place}: only {n_listed} candidates could be placed where they show')


# ---------------------------------------------------------------- findable candidates
def click_mask(im):
    return np.asarray(im.getchannel('A')) >= CLICK_ALPHA


def paste_mask(canvas, mask, x0, y0):
    # ORs mask into canvas at (x0, y0), cut to the canvas
    h, w = mask.shape
    cx0, cy0 = max(0, x0), max(0, y0)
    cx1, cy1 = min(canvas.shape[1], x0 + w), min(canvas.shape[0], y0 + h)
    if cx0 < cx1 and cy0 < cy1:
        canvas[cy0:cy1, cx0:cx1] |= mask[cy0 - y0:cy1 - y0, cx0 - x0:cx1 - x0]


def free_pixels(mask, x0, y0, above):
    # clickable pixels of a picture at (x0, y0) above the HUD that nothing in `above` covers,
    # and how many clickable pixels it has there at all
    own = np.zeros((H, W), bool)
    paste_mask(own, mask, x0, y0)
    own[HUD_TOP:, :] = False
    return int((own & ~above).sum()), int(own.sum())


def big_enough(mask):
    """Whether a candidate's clickable pixels are enough, and spread wide and tall enough,
    for a player to make it out."""
    ys, xs = np.nonzero(mask)
    return len(xs) >= MIN_SEEN_PX and min(xs.max() - xs.min(), ys.max() - ys.min()) + 1 >= MIN_SEEN_SIDE


def findable(free, total):
    return total > 0 and free >= MIN_FREE_PX and free >= MIN_FREE_SHARE * total


def supports(room):
    """The surfaces things stand on in a painted room: its shelves, sills, tables and floor, and
    its ledges, each wide enough to hold something."""
    return [sf for sf in room.surfaces + room.ledges if sf[1] - sf[0] > 30]


def room_seed(name):
    """The seed a room's visits are made from."""
    return 100 + names.SCENES.index(name)


def layout(name, scale=False):
    """What a room's things rest on, on both visits: its supports and its rows of hooks, and with
    scale how much its floor grows things at its back and its front (Room.scale)."""
    room = Room(np.random.default_rng(room_seed(name)))
    PAINTERS[name](room)
    return (supports(room), room.walls) + ((room.scale,) if scale else ())


def depth_on(scale, sf, by):
    """How much larger than at the room's back a thing stands at by on the surface sf: on the
    floor (x0, x1, y0, y1), nearer is larger (scale: the growth at its back and at its front);
    on a shelf, a sill or a table, 1."""
    if len(sf) < 4:
        return 1.0
    far, near = scale
    return far + (near - far) * min(1.0, max(0.0, (by - sf[2]) / max(1.0, sf[3] - sf[2])))


def depth_at(scale, surfaces, cx, by):
    """depth_on for the floor a thing standing at cx, by is on, 1 off the floor."""
    for sf in surfaces:
        if len(sf) > 3 and sf[0] <= cx <= sf[1] and sf[2] - 1 <= by <= sf[3] + 3:
            return depth_on(scale, sf, by)
    return 1.0


def depths_at(scale, surfaces, cx, by, rests='stand', walls=()):
    """The growths a thing standing at cx, by may have: 1 where a shelf, sill, table or crate top
    holds it, the floor's depth_on where the floor does (a crate's top may lie within the floor's
    band); 1 for a thing hung from a row of hooks (walls)."""
    if rests in ('hang', 'fly') and walls:
        return [1.0]
    got = {depth_on(scale, sf, by) for sf in surfaces
           if len(sf) > 3 and sf[0] <= cx <= sf[1] and sf[2] - 1 <= by <= sf[3] + 3}
    if not got or any(len(sf) == 3 and sf[0] <= cx <= sf[1] and sf[2] - 1 <= by <= sf[2] + 3 for sf in surfaces):
        got.add(1.0)
    return sorted(got)


def extent(key, variant=0):
    """A drawing's longest side and clickable pixels as base_picture draws it."""
    base = base_picture(key, variant)
    return max(base.size), int(click_mask(base).sum())


def least_longest(key, variant=0):
    """The smallest longest side at which a player can click the drawing (sizes.CLICK_PX
    clickable pixels, sizes.CLICK_SIDE across its narrower side)."""
    longest, area = extent(key, variant)
    base = base_picture(key, variant)
    return max(sizes.smallest(area, longest), sizes.CLICK_SIDE * longest / min(base.size))


def drawn_longest(key, variant, picture):
    """The longest side a thing is drawn at, told by its clickable pixels (a turn keeps them):
    first from the drawing's own at its full size, then again from the drawing made that size,
    as a small picture loses clickable pixels along its softened edge."""
    longest, area = extent(key, variant)
    drawn = int(click_mask(picture).sum())
    guess = longest * (drawn / max(1, area)) ** 0.5
    base = base_picture(key, variant)
    k = guess / longest
    near = base.resize((max(1, round(base.width * k * 2)), max(1, round(base.height * k * 2))), Image.LANCZOS)
    near = near.resize((max(1, near.width // 2), max(1, near.height // 2)), Image.LANCZOS)
    return guess * (drawn / max(1, int(click_mask(near).sum()))) ** 0.5


def scale_fault(room, key, variant, picture, depths, listed, over=1.0):
    """Why a thing drawn as picture, standing where the room's floor may grow things by each of
    depths (depths_at), breaks the room's scale at every one of them (sizes.out_of_scale), or
    None; over: how much larger than the thing its clickable pixels may tell it (a shadow's)."""
    drawn, least = drawn_longest(key, variant, picture), least_longest(key, variant) if listed else None
    faults = [sizes.out_of_scale(key, room, size, depth, least) for size in {drawn, drawn / over} for depth in depths]
    return None if None in faults else faults[0]


def holds(rests, sf):
    """Whether a surface may hold a thing that rests so: the floor (x0, x1, y0, y1) a standing or
    a big one ('floor'), a shelf, sill, table or ledge line (x0, x1, y) a standing or a table-top
    one ('raised', and 'hang' where the room has no hooks)."""
    if rests == 'fly':
        return False
    return rests == 'stand' or (rests == 'floor') == (len(sf) > 3)


def rests_on(surfaces, walls, rests, cx, by, top):
    """Whether a thing centred at cx with its bottom at by and its top at top rests on something
    the room declares and may rest on: a hanging thing's top on a row of hooks (walls: x0, x1, y0,
    y1), another's bottom on a surface that holds it (holds), its centre over it."""
    if rests == 'fly' or (rests == 'hang' and walls):
        return any(x0 <= cx <= x1 and y0 - 2 <= top <= y1 + 2 for x0, x1, y0, y1 in walls)
    return any(sf[0] <= cx <= sf[1] and sf[2] - 1 <= by <= sf[-1] + 3 for sf in surfaces if holds(rests, sf))


def lies_over(mask, x0, y0, scenery):
    """Whether a candidate drawn at (x0, y0) would lie over much of a thing drawn before it
    (scenery: each thing's click mask and corner), so that the two read as one."""
    own = np.zeros((H, W), bool)
    paste_mask(own, mask, x0, y0)
    for m, x, y in scenery:
        h, w = m.shape
        cx0, cy0, cx1, cy1 = max(0, x), max(0, y), min(W, x + w), min(H, y + h)
        if cx0 >= cx1 or cy0 >= cy1:
            continue
        part = m[cy0 - y:cy1 - y, cx0 - x:cx1 - x]
        if (part & own[cy0:cy1, cx0:cx1]).sum() > 0.2 * max(1, m.sum()):
            return True
    return False


def uncover_candidates(entries, fg, drawn, stands_out, replace):
    """A candidate must show enough of itself to be clicked: the pictures drawn after it
    (decoys standing in front, the foreground props) take the clicks where they are opaque.
    One hidden too well is placed anew where it shows by replace(key, accept), or else drawn
    over what hid it (the things it then stands on are not chosen to lie under it); one that
    can never be clicked (a picture too transparent) is left out. A candidate that does not stand
    out from the room (stands_out(picture, x, y) false: lit, it differs too little from what is
    behind it) is placed anew too, and left out after a few tries. drawn(entry) gives the picture
    as the room draws it (shadow and light included) and its corner."""
    fg_mask = np.zeros((H, W), bool) if fg is None else click_mask(fg)[:H, :W]
    entries = list(entries)
    dull = {}   # a candidate: how often, placed, it did not stand out
    for _ in range(4 * len(entries)):
        above = fg_mask.copy()
        bad = None
        for i in range(len(entries) - 1, -1, -1):
            sp, x0, y0 = drawn(entries[i])
            if entries[i][1] and not (findable(*free_pixels(click_mask(sp), x0, y0, above)) and stands_out(sp, x0, y0)
                                      and telling_shown(entries[i][0], sp, x0, y0, above)):
                bad = i
                break
            paste_mask(above, click_mask(sp), x0, y0)
        if bad is None:
            return entries
        entry = entries.pop(bad)
        plain = not stands_out(*drawn(entry))
        dull[entry[0]] = dull.get(entry[0], 0) + plain
        if dull[entry[0]] > DULL_TRIES:
            continue
        others = fg_mask.copy()
        for e in entries:
            paste_mask(others, click_mask(drawn(e)[0]), *drawn(e)[1:])
        scenery = [(click_mask(drawn(e)[0]),) + tuple(drawn(e)[1:]) for e in entries if not e[1]]

        def shows(im2, x2, y2):
            free, total = free_pixels(click_mask(im2), x2, y2, others)
            return (findable(free, total) and free >= 0.75 * total and not lies_over(click_mask(im2), x2, y2, scenery)
                    and telling_shown(entry[0], im2, x2, y2, others))
        got = replace(entry[0], shows)
        if got:
            entries.append((entry[0], True) + got)
            continue
        sp, x0, y0 = drawn(entry)     # drawn over what hid it, if the foreground lets it show and
        if (not plain and findable(*free_pixels(click_mask(sp), x0, y0, fg_mask)) and not lies_over(click_mask(sp), x0, y0, scenery)
                and telling_shown(entry[0], sp, x0, y0, fg_mask)):
            entries.append(entry)     # nothing ends up under it; else it is left out (as scenery
                                      # it would answer to its name)
    raise RuntimeError('the candidates could not all be uncovered')


# ---------------------------------------------------------------- foreground props
def foreground(name, rng, light, fin=None, daylight=True):
    s, c = surface()
    if name in ('Study', 'Greenhouse'):
        leafy_plant(c, 60 if name == 'Study' else 740, 600, 1.0 if name == 'Study' else -1.0)
    elif name == 'Kitchen':
        # a hanging dish towel on the right counter edge
        c.move_to(700, 318); c.line_to(760, 318); c.line_to(756, 420); c.line_to(704, 420); c.close_path()
        fill_stroke(c, lin(700, 0, 760, 0, [(i / 8, rgb('#e8e0d0' if i % 2 else '#c0463a')) for i in range(9)]), INK, 1.4)
    elif name == 'Attic':
        dust_sheet(c)
    elif name == 'Workshop':
        c.move_to(800, 250); c.line_to(730, 600); c.line_to(800, 600); c.close_path()
        fill_stroke(c, lin(730, 0, 800, 0, [(0, rgb('#4a3a2a')), (1, rgb('#2a1a0e'))]), INK, 1.6)
    elif name == 'Harbour':
        near_pier(c)
    im = to_pil(s)
    a = np.asarray(im).astype(np.float32)
    a[..., :3] *= light * 0.85
    im = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')
    if fin is not None:
        im = fin.paint(fin.soften_outline(Finish.brushed(im), toward=0.35), front=True)
    glow = beams(name, rng) if daylight else None
    if glow is not None:
        glow.alpha_composite(im)
        im = glow
    if im.getchannel('A').getbbox() is None:
        return None
    return im


def near_pier(c):
    """What stands nearest on the pier, in front of the things on it: a coil of rope in the left
    corner, a heap of net with its cork floats in the middle, a mooring post at the right with
    a rope made fast round it. Each rises a little into the pier's near boards, so what lies
    there is partly behind it."""
    for k in range(6):                                   # the coil, seen from above and in front
        c.save(); c.translate(100, 490); c.scale(1, 0.42); c.arc(0, 0, 78 - k * 11, 0, 2 * math.pi); c.restore()
        c.set_source_rgba(*rgb('#c8a868')); c.set_line_width(9); c.stroke_preserve()
        c.set_source_rgba(*INK); c.set_line_width(1.2); c.stroke()

    def heap():
        c.move_to(286, 516); c.curve_to(294, 476, 326, 458, 358, 460)
        c.curve_to(394, 452, 436, 464, 452, 482); c.curve_to(462, 494, 464, 506, 466, 516); c.close_path()
    heap(); c.set_source(lin(0, 470, 0, 520, [(0, rgb('#a89668')), (0.5, rgb('#7a6a46')), (1, rgb('#4a3e2a'))])); c.fill()
    c.save(); heap(); c.clip()
    for k in range(-14, 16):                             # the mesh, crossing both ways, and its folds
        for sgn in (1, -1):
            c.move_to(370 + k * 9, 450); c.line_to(370 + k * 9 + sgn * 66, 518)
    c.set_source_rgba(0.2, 0.14, 0.07, 0.6); c.set_line_width(1.2); c.stroke()
    for x0, bend in ((320, 10), (362, -8), (410, 12)):
        c.move_to(x0, 460); c.curve_to(x0 + bend, 478, x0 - bend, 498, x0 + 4, 518)
        c.set_source_rgba(0.15, 0.1, 0.05, 0.45); c.set_line_width(4); c.stroke()
        c.move_to(x0 + 5, 460); c.curve_to(x0 + 5 + bend, 478, x0 + 5 - bend, 498, x0 + 9, 518)
        c.set_source_rgba(1, 0.95, 0.8, 0.25); c.set_line_width(2); c.stroke()
    c.restore()
    heap(); c.set_source_rgba(*INK); c.set_line_width(1.4); c.stroke()
    for fx, fy in ((316, 484), (352, 468), (404, 470), (436, 488)):
        c.save(); c.translate(fx, fy); c.scale(9, 6); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
        fill_stroke(c, rad(fx - 3, fy - 2, 1, 10, [(0, rgb('#f0c878')), (1, rgb('#b0662a'))]), INK, 1.1)

    def post():
        c.move_to(722, 600); c.line_to(726, 392); c.line_to(764, 392); c.line_to(768, 600); c.close_path()
    post(); c.set_source(lin(722, 0, 768, 0, [(0, rgb('#3a2818')), (0.35, rgb('#7a5a3c')), (1, rgb('#24160c'))])); c.fill()
    c.save(); post(); c.clip()
    for gx in (734, 748, 757):                           # weathered grain
        c.move_to(gx, 396); c.curve_to(gx - 2, 470, gx + 3, 530, gx, 600)
        c.set_source_rgba(0.1, 0.06, 0.03, 0.45); c.set_line_width(1.2); c.stroke()
    c.restore()
    post(); c.set_source_rgba(*INK); c.set_line_width(1.6); c.stroke()
    c.save(); c.translate(745, 392); c.scale(19, 6); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    fill_stroke(c, rgb('#8a6a4a'), INK, 1.3)
    for k in range(3):                                   # the rope's turns round the post, and its end
        y = 432 + k * 9
        c.move_to(724, y); c.curve_to(734, y + 6, 756, y + 6, 767, y)
        c.set_source_rgba(*INK); c.set_line_width(6.5); c.stroke_preserve()
        c.set_source_rgba(*rgb('#d0b47a')); c.set_line_width(4.5); c.stroke()
    c.move_to(724, 450); c.curve_to(704, 470, 690, 500, 662, 520)
    c.set_source_rgba(*INK); c.set_line_width(6.5); c.stroke_preserve()
    c.set_source_rgba(*rgb('#d0b47a')); c.set_line_width(4.5); c.stroke()


def dust_sheet(c):
    """A dust sheet over an armchair in the Attic's near corner: the chair's high back and its
    arm show through, the cloth falls in folds from them, lit from the round window."""
    def outline():
        c.move_to(0, 392)
        c.curve_to(12, 364, 44, 352, 76, 356)          # over the chair's back
        c.curve_to(104, 360, 114, 378, 112, 400)
        c.curve_to(134, 400, 164, 408, 172, 426)       # over its arm
        c.curve_to(180, 444, 174, 456, 170, 472)
        c.curve_to(164, 520, 160, 560, 154, 600)
        c.line_to(0, 600); c.close_path()
    outline()
    c.set_source(lin(0, 0, 180, 0, [(0, rgb('#9a8e76')), (0.55, rgb('#c8bca0')), (1, rgb('#ddd2b6'))])); c.fill()
    c.save(); outline(); c.clip()
    c.move_to(0, 436); c.curve_to(50, 446, 96, 426, 116, 404); c.line_to(116, 600); c.line_to(0, 600); c.close_path()
    c.set_source_rgba(0.25, 0.18, 0.1, 0.22); c.fill()   # the seat's shadow under the back
    # folds: each a shadow with a lit ridge beside it, falling from the back and the arm
    for (x0, y0, x1, bend) in ((20, 376, 8, -14), (48, 356, 40, 16), (84, 358, 92, -12), (108, 384, 118, 14),
                               (138, 404, 132, -16), (162, 418, 150, 10)):
        for dx, col in ((0, (0.22, 0.16, 0.09, 0.36)), (3.5, (1.0, 0.96, 0.86, 0.3))):
            c.move_to(x0 + dx, y0); c.curve_to(x0 + bend + dx, y0 + 70, x1 - bend + dx, 520, x1 + dx, 600)
            c.set_source_rgba(*col); c.set_line_width(2.6 if dx == 0 else 1.6); c.stroke()
    c.restore()
    outline(); c.set_source_rgba(*INK); c.set_line_width(1.6); c.stroke()


# Shafts of light over everything: soft, pale and faint (polygon, colour and, where it is not
# 135, the shaft's opacity at its brightest). Their alpha stays far below the
# scene's hit threshold (150), so clicks pass through them to the objects beneath.
BEAMS = {
    'Study': ([(70, 40), (260, 40), (560, 500), (300, 500)], (255, 236, 190)),
    'Kitchen': ([(300, 140), (500, 140), (560, 480), (240, 480)], (255, 236, 196), 80),
    'Attic': ([(350, 70), (450, 70), (600, 480), (300, 480)], (255, 226, 170)),
    'Workshop': ([(380, 96), (420, 96), (520, 320), (280, 320)], (255, 214, 150)),
    'Greenhouse': ([(0, 0), (140, 0), (420, 500), (240, 500)], (250, 255, 230), 75),
}


def beams(name, rng):
    if name not in BEAMS:
        return None
    poly, col = BEAMS[name][:2]
    mask = Image.new('L', (W, H), 0)
    ImageDraw.Draw(mask).polygon(poly, fill=BEAMS[name][2] if len(BEAMS[name]) > 2 else 135)
    # fade along the shaft, soft edges
    ys = np.linspace(1.0, 0.35, H, dtype=np.float32)[:, None]
    m = np.asarray(mask.filter(ImageFilter.GaussianBlur(18)), np.float32) * ys
    motes = np.zeros((H, W), np.float32)
    for _ in range(70):
        x, y = int(rng.uniform(0, W)), int(rng.uniform(0, H))
        if m[y, x] > 20:
            motes[max(0, y - 1):y + 2, max(0, x - 1):x + 2] = 90
    alpha = np.clip(m + motes, 0, 140).astype(np.uint8)
    im = Image.new('RGBA', (W, H), col + (0,))
    im.putalpha(Image.fromarray(alpha, 'L'))
    return im


def leafy_plant(c, px, py, side):
    leaves = [(-150, 150), (-128, 165), (-110, 180), (-95, 140), (-75, 170), (-60, 150), (-40, 175), (-25, 140),
              (-140, 130), (-85, 190), (-165, 110), (-20, 110), (-5, 100), (-180, 100)]
    for i, (ang, ln) in enumerate(leaves):
        a = math.radians(ang if side > 0 else -180 - ang)
        tipx, tipy = px + ln * math.cos(a), py - 110 + ln * math.sin(a)
        nx, ny = -math.sin(a), math.cos(a)
        wdt = ln * 0.2
        bx, by = px, py - 110
        c.move_to(bx, by)
        c.curve_to(bx + (tipx - bx) * 0.3 + nx * wdt, by + (tipy - by) * 0.3 + ny * wdt,
                   bx + (tipx - bx) * 0.8 + nx * wdt * 0.6, by + (tipy - by) * 0.8 + ny * wdt * 0.6, tipx, tipy)
        c.curve_to(bx + (tipx - bx) * 0.8 - nx * wdt * 0.6, by + (tipy - by) * 0.8 - ny * wdt * 0.6,
                   bx + (tipx - bx) * 0.3 - nx * wdt, by + (tipy - by) * 0.3 - ny * wdt, bx, by)
        k = 0.75 + 0.25 * (i % 3) / 2
        fill_stroke(c, lin(bx + nx * wdt, by + ny * wdt, bx - nx * wdt, by - ny * wdt,
                           [(0, (0.18 * k, 0.42 * k, 0.16 * k, 1)), (1, (0.36 * k, 0.62 * k, 0.25 * k, 1))]), INK, 1.3)
    c.move_to(px - 50, py - 112); c.line_to(px + 50, py - 112); c.line_to(px + 38, py); c.line_to(px - 38, py); c.close_path()
    fill_stroke(c, lin(px - 50, 0, px + 50, 0, [(0, rgb('#8a3f1f')), (0.4, rgb('#d0743d')), (1, rgb('#7a3518'))]), INK, 1.6)


def main():
    check_rooms()
    out = sys.argv[1]
    todo = sys.argv[2:] or names.SCENES
    for name in todo:
        for visit in (0, 1):
            build(name, out, room_seed(name), visit)


if __name__ == '__main__':
    main()

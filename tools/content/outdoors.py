"""The story's outdoor views, painted the way the rooms are (scenes.py): shapes with gradient
fills and an ink line, a light map and a grain over all. 800 x 600, opaque.

    house(rng, lit)      the old house on its hill at dusk, its windows dark or lit
    lighthouse(rng, lit) the lighthouse on its headland over the evening sea
    night_sea(rng)       a small boat with a lantern on the sea at night, the lighthouse's beam
    boat(c, ...)         the rowing boat, for other frames
"""
import math

import cairo
import numpy as np
from PIL import Image

from paint import W, H, to_pil, to_cairo, rgb, fbm, texture_multiply, rrect, lin, rad, fill_stroke
from scenes import INK, shade, sky_layer, light_map, finish, bricks

THIN = (0.17, 0.10, 0.06, 0.7)


def backdrop(rng, top, mid, low, sea=None, sun=None):
    """The sky (and sea) stretched over the frame, as a room's parallax layer is shown."""
    return sky_layer(rng, top, mid, low, sea=sea, sun=sun).resize((W, H), Image.LANCZOS).convert('RGBA')


def textured(im, rng, box, strength=0.22, base=24):
    x0, y0, x1, y1 = box
    return texture_multiply(im, fbm(y1 - y0, x1 - x0, rng, base=base, octaves=4), strength, box)


def hillside(c, pts, top, bottom, edge=THIN):
    c.move_to(*pts[0])
    for i in range(1, len(pts) - 2, 3):
        c.curve_to(*pts[i], *pts[i + 1], *pts[i + 2])
    c.line_to(W, H); c.line_to(0, H); c.close_path()
    fill_stroke(c, lin(0, min(p[1] for p in pts), 0, H, [(0, rgb(top)), (1, rgb(bottom))]), edge, 1.2)


def tree(c, x, by, h, rng, tones=('#1f3a22', '#3f6a34', '#6a8a48')):
    """A broad-leaved tree: a trunk and a crown of overlapping rounded clumps, lit from the left."""
    c.move_to(x - h * 0.05, by); c.line_to(x - h * 0.025, by - h * 0.45); c.line_to(x + h * 0.025, by - h * 0.45)
    c.line_to(x + h * 0.05, by); c.close_path()
    fill_stroke(c, lin(x - 10, 0, x + 10, 0, [(0, rgb('#5a4030')), (1, rgb('#2a1a10'))]), INK, 1.2)
    for k in range(11):
        a = float(rng.uniform(0, 2 * math.pi)); d = float(rng.uniform(0, 0.28)) * h
        cx, cy = x + d * math.cos(a) * 1.1, by - h * 0.68 + d * math.sin(a) * 0.8
        r = h * float(rng.uniform(0.16, 0.24))
        c.arc(cx, cy, r, 0, 2 * math.pi)
        fill_stroke(c, rad(cx - r * 0.4, cy - r * 0.4, r * 0.1, r * 1.1,
                           [(0, rgb(tones[2])), (0.5, rgb(tones[1])), (1, rgb(tones[0]))]), THIN, 1.0)


def pane(c, x, y, w, h, lit):
    """A house window seen from outside: a frame, four panes, dark or lamp-lit."""
    if lit:
        c.rectangle(x - w, y - h * 0.6, w * 3, h * 2.2)
        c.set_source(rad(x + w / 2, y + h / 2, 2, w * 1.6, [(0, (1, 0.85, 0.45, 0.45)), (1, (1, 0.8, 0.4, 0))])); c.fill()
        fill = lin(0, y, 0, y + h, [(0, rgb('#ffe9a8')), (1, rgb('#e8a040'))])
    else:
        fill = lin(0, y, 0, y + h, [(0, rgb('#3a4660')), (0.5, rgb('#1c2236')), (1, rgb('#12141e'))])
    c.rectangle(x, y, w, h); fill_stroke(c, fill, INK, 1.4)
    c.set_source_rgba(*rgb('#e6dcc6')); c.set_line_width(2.2)
    c.move_to(x + w / 2, y); c.line_to(x + w / 2, y + h); c.move_to(x, y + h / 2); c.line_to(x + w, y + h / 2); c.stroke()
    c.rectangle(x - 3, y - 3, w + 6, h + 6); c.set_source_rgba(*rgb('#e6dcc6')); c.set_line_width(3); c.stroke()
    c.rectangle(x - 6, y + h + 2, w + 12, 5); fill_stroke(c, rgb('#d8ccb0'), INK, 1)


def the_house(c, rng, lit):
    """The two-storey house with its tower room, centred on x 400, standing on y 392."""
    wall = [(0, rgb('#d8c6a6')), (1, rgb('#a08a6c'))]
    # side wing
    c.rectangle(480, 300, 110, 92); fill_stroke(c, lin(480, 0, 590, 0, wall), INK, 1.6)
    for y in range(306, 392, 9):
        c.move_to(481, y); c.line_to(589, y)
    c.set_source_rgba(0.3, 0.2, 0.12, 0.25); c.set_line_width(1); c.stroke()
    c.move_to(470, 304); c.line_to(535, 262); c.line_to(600, 304); c.close_path()
    fill_stroke(c, lin(0, 262, 0, 304, [(0, rgb('#5a4a52')), (1, rgb('#2e242c'))]), INK, 1.6)
    # main block
    c.rectangle(250, 250, 230, 142); fill_stroke(c, lin(250, 0, 480, 0, wall), INK, 1.8)
    for y in range(257, 392, 9):
        c.move_to(251, y); c.line_to(479, y)
    c.set_source_rgba(0.3, 0.2, 0.12, 0.25); c.set_line_width(1); c.stroke()
    # roof with rows of slates
    c.move_to(234, 254); c.line_to(300, 180); c.line_to(430, 180); c.line_to(496, 254); c.close_path()
    fill_stroke(c, lin(0, 180, 0, 254, [(0, rgb('#6a5a62')), (1, rgb('#342a32'))]), INK, 1.8)
    c.save(); c.move_to(234, 254); c.line_to(300, 180); c.line_to(430, 180); c.line_to(496, 254); c.close_path(); c.clip()
    for k, y in enumerate(range(188, 254, 10)):
        c.move_to(220, y); c.line_to(510, y)
        for x in range(220 + (k % 2) * 9, 510, 18):
            c.move_to(x, y); c.line_to(x, y - 10)
    c.set_source_rgba(0.1, 0.07, 0.08, 0.45); c.set_line_width(1); c.stroke(); c.restore()
    # chimney of bricks
    c.save(); c.rectangle(410, 150, 26, 50); c.clip(); bricks(c, 410, 150, 436, 200, rng, ['#8a4a32', '#7a3e2a', '#9a5a3e'], bw=13, bh=7); c.restore()
    c.rectangle(410, 150, 26, 50); c.set_source_rgba(*INK); c.set_line_width(1.4); c.stroke()
    c.rectangle(405, 144, 36, 8); fill_stroke(c, rgb('#6a5a52'), INK, 1.2)
    # the tower room on the left, with its pointed cap
    c.rectangle(262, 160, 60, 92); fill_stroke(c, lin(262, 0, 322, 0, wall), INK, 1.6)
    c.move_to(254, 164); c.line_to(292, 104); c.line_to(330, 164); c.close_path()
    fill_stroke(c, lin(254, 0, 330, 0, [(0, rgb('#7a6a72')), (1, rgb('#2e242c'))]), INK, 1.6)
    c.move_to(292, 104); c.line_to(292, 88); c.set_source_rgba(*INK); c.set_line_width(2); c.stroke()
    pane(c, 279, 186, 26, 36, lit)
    # windows, door and steps
    for x in (340, 420):
        pane(c, x, 270, 30, 40, lit)
    for x in (270, 340, 420):
        pane(c, x, 330, 30, 40, lit and x != 340)
    pane(c, 505, 320, 26, 34, lit); pane(c, 548, 320, 26, 34, False)
    c.move_to(372, 392); c.line_to(372, 344); c.curve_to(372, 326, 404, 326, 404, 344); c.line_to(404, 392); c.close_path()
    fill_stroke(c, lin(372, 0, 404, 0, [(0, rgb('#3a6a4a')), (1, rgb('#1a3a26'))]), INK, 1.4)
    c.arc(398, 366, 2, 0, 2 * math.pi); c.set_source_rgba(*rgb('#e8c060')); c.fill()
    for k in range(3):
        c.rectangle(362 - k * 6, 392 + k * 6, 52 + k * 12, 6); fill_stroke(c, rgb('#a89a88'), INK, 1.1)
    # porch roof
    c.move_to(356, 330); c.line_to(420, 330); c.line_to(428, 340); c.line_to(348, 340); c.close_path()
    fill_stroke(c, rgb('#4a3a42'), INK, 1.2)


def house(rng, lit):
    """The old house on the hill at dusk; lit: warm light in its windows."""
    im = backdrop(rng, '#18204a', '#7a4a6a', '#f0a060', sun=(300, 640, 46, '#ffd890'))
    s = to_cairo(im); c = cairo.Context(s)
    hillside(c, [(0, 350), (160, 320), (260, 340), (420, 326), (560, 312), (680, 330), (800, 318)], '#4a5a58', '#26302a')
    the_house(c, rng, lit)
    hillside(c, [(0, 430), (150, 396), (300, 392), (420, 392), (540, 392), (660, 404), (800, 420)], '#5a7a44', '#1e2e16')
    # a path winding up to the steps
    c.move_to(360, 410); c.curve_to(330, 470, 250, 520, 230, 600); c.line_to(330, 600); c.curve_to(350, 520, 410, 470, 420, 410)
    c.close_path(); fill_stroke(c, lin(0, 410, 0, 600, [(0, rgb('#a89478')), (1, rgb('#6a5a46'))]), THIN, 1)
    # a picket fence along the brow
    for x in range(40, 330, 16):
        c.move_to(x, 440 - (x - 40) * 0.08); c.line_to(x, 412 - (x - 40) * 0.08); c.line_to(x + 4, 406 - (x - 40) * 0.08)
        c.line_to(x + 8, 412 - (x - 40) * 0.08); c.line_to(x + 8, 440 - (x - 40) * 0.08); c.close_path()
        fill_stroke(c, rgb('#d6cab4'), INK, 1)
    for x in range(440, 770, 16):
        c.move_to(x, 416 + (x - 440) * 0.06); c.line_to(x, 388 + (x - 440) * 0.06); c.line_to(x + 4, 382 + (x - 440) * 0.06)
        c.line_to(x + 8, 388 + (x - 440) * 0.06); c.line_to(x + 8, 416 + (x - 440) * 0.06); c.close_path()
        fill_stroke(c, rgb('#d6cab4'), INK, 1)
    for (x, by, h) in ((110, 410, 190), (650, 402, 170), (740, 430, 220), (40, 460, 240)):
        tree(c, x, by, h, rng)
    im = textured(to_pil(s), rng, (0, 300, W, H), 0.18)
    light = light_map([(300, 420, 320, 220, 0.35)] + ([(400, 320, 140, 100, 0.3)] if lit else []),
                      0.72, (1.05, 0.92, 0.9))
    return finish(im, light, rng)


def lighthouse_tower(c, x, by, h, glow=True):
    """The striped tower, its gallery and lamp room, standing on (x, by)."""
    w0, w1 = h * 0.2, h * 0.12
    c.save()
    c.move_to(x - w0 / 2, by); c.line_to(x - w1 / 2, by - h); c.line_to(x + w1 / 2, by - h); c.line_to(x + w0 / 2, by); c.close_path()
    c.clip_preserve()
    c.set_source(lin(x - w0 / 2, 0, x + w0 / 2, 0, [(0, rgb('#f4eee0')), (0.6, rgb('#d8d0c0')), (1, rgb('#8a8478'))])); c.fill()
    for k in range(1, 5, 2):
        c.rectangle(x - w0, by - h * (k + 1) / 5, w0 * 2, h / 5)
        c.set_source(lin(x - w0 / 2, 0, x + w0 / 2, 0, [(0, rgb('#c84a34')), (0.6, rgb('#a03424')), (1, rgb('#5a1a12'))])); c.fill()
    c.restore()
    c.move_to(x - w0 / 2, by); c.line_to(x - w1 / 2, by - h); c.line_to(x + w1 / 2, by - h); c.line_to(x + w0 / 2, by); c.close_path()
    c.set_source_rgba(*INK); c.set_line_width(1.6); c.stroke()
    g = by - h
    c.rectangle(x - w1 * 0.8, g - 6, w1 * 1.6, 6); fill_stroke(c, rgb('#3a3430'), INK, 1.2)
    if glow:
        lx, ly = lamp_room(x, by, h)
        c.arc(lx, ly, h * 0.5, 0, 2 * math.pi)
        c.set_source(rad(lx, ly, 4, h * 0.5, [(0, (1, 0.95, 0.7, 0.8)), (0.3, (1, 0.85, 0.5, 0.3)), (1, (1, 0.8, 0.4, 0))])); c.fill()
    c.rectangle(x - w1 * 0.45, g - 30, w1 * 0.9, 24)
    fill_stroke(c, rgb('#fff2b0') if glow else rgb('#3a4050'), INK, 1.4)
    c.move_to(x - w1 * 0.6, g - 30); c.line_to(x, g - 46); c.line_to(x + w1 * 0.6, g - 30); c.close_path()
    fill_stroke(c, rgb('#a03424'), INK, 1.4)


def lamp_room(x, by, h):
    """The middle of the lamp room of the tower lighthouse_tower(c, x, by, h) draws: where its
    glow and its beam start."""
    return x, by - h - 18


def beam(c, lamp, to_x, spread, alpha=0.5):
    """The lamp's beam from lamp (x, y), widening out to to_x."""
    x, y = lamp
    c.move_to(x, y); c.line_to(to_x, y - spread); c.line_to(to_x, y + spread * 0.7); c.close_path()
    c.set_source(lin(x, 0, to_x, 0, [(0, (1, 0.95, 0.7, alpha)), (1, (1, 0.95, 0.7, 0))])); c.fill()


def lighthouse(rng, lit):
    """The lighthouse on its headland, the evening sea below; lit: its lamp burns."""
    im = backdrop(rng, '#1a2450', '#6a5a8a', '#f0a070', sea=(470, '#3a5a7a', '#0e1e30'), sun=(720, 470, 30, '#ffe0a0'))
    s = to_cairo(im); c = cairo.Context(s)
    if lit:
        beam(c, lamp_room(250, 236, 110), 800, 90, 0.35)
    # the headland, a grassy top over rock, painted on its own layer so its grain stays on it
    im = to_pil(s)
    s2 = to_cairo(Image.new('RGBA', (W, H), (0, 0, 0, 0))); c = cairo.Context(s2)
    c.move_to(0, 240); c.curve_to(80, 220, 320, 214, 400, 250); c.curve_to(450, 300, 470, 420, 520, 480)
    c.curve_to(560, 520, 600, 560, 640, 600); c.line_to(0, 600); c.close_path()
    fill_stroke(c, lin(0, 240, 500, 600, [(0, rgb('#7a7060')), (0.5, rgb('#4a4238')), (1, rgb('#241e18'))]), INK, 1.6)
    for k in range(22):        # strata of the rock, lit from the sunset on the right
        x0 = 390 + k * 11 + float(rng.uniform(-6, 6)); y0 = 262 + k * 16
        ln = float(rng.uniform(90, 260))
        c.move_to(x0, y0); c.curve_to(x0 - ln * 0.3, y0 + 14, x0 - ln * 0.6, y0 + 4, x0 - ln, y0 + 22)
        c.set_source_rgba(0.08, 0.05, 0.04, 0.4); c.set_line_width(1.6); c.stroke_preserve()
        c.set_source_rgba(0.95, 0.7, 0.5, 0.12); c.set_line_width(5); c.stroke()
    c.move_to(0, 236); c.curve_to(80, 216, 320, 210, 402, 252); c.curve_to(330, 262, 200, 250, 0, 272); c.close_path()
    fill_stroke(c, lin(0, 210, 0, 272, [(0, rgb('#7a9a5a')), (1, rgb('#3a5a2a'))]), THIN, 1)
    im.alpha_composite(textured(to_pil(s2), rng, (0, 200, 640, H), 0.32, base=12))
    s = to_cairo(im); c = cairo.Context(s)
    lighthouse_tower(c, 250, 236, 110, glow=lit)
    # the keeper's cottage
    c.rectangle(120, 204, 70, 36); fill_stroke(c, lin(120, 0, 190, 0, [(0, rgb('#e8e0cc')), (1, rgb('#a09884'))]), INK, 1.3)
    c.move_to(114, 206); c.line_to(155, 184); c.line_to(196, 206); c.close_path(); fill_stroke(c, rgb('#5a3a32'), INK, 1.3)
    pane(c, 134, 214, 14, 16, True)
    # surf on the rocks
    for k in range(14):
        x = 470 + k * 14 + float(rng.uniform(-8, 8)); y = 470 + k * 9
        c.move_to(x, y); c.curve_to(x + 10, y - 6, x + 24, y - 4, x + 34, y + 2)
    c.set_source_rgba(1, 0.97, 0.9, 0.6); c.set_line_width(2); c.stroke()
    return finish(to_pil(s), light_map([(720, 440, 300, 180, 0.35)], 0.75, (1.05, 0.93, 0.9)), rng)


def boat(c, cx, wy, L, lantern=True, hull=('#3a6a8a', '#2a4a62', '#102030')):
    """A clinker-built rowing boat floating on the water line wy, lantern on a pole at the stern."""
    h = L * 0.2
    c.move_to(cx - L / 2, wy - h); c.curve_to(cx - L * 0.3, wy + h * 0.4, cx + L * 0.3, wy + h * 0.4, cx + L / 2, wy - h * 1.2)
    c.line_to(cx + L * 0.46, wy - h * 0.9); c.curve_to(cx + L * 0.2, wy - h * 0.55, cx - L * 0.2, wy - h * 0.55, cx - L * 0.48, wy - h * 0.75)
    c.close_path()
    fill_stroke(c, lin(0, wy - h, 0, wy + h * 0.4, [(0, rgb(hull[0])), (0.5, rgb(hull[1])), (1, rgb(hull[2]))]), INK, 1.6)
    for k in (0.35, 0.65):
        c.move_to(cx - L / 2 + 4, wy - h + h * k); c.curve_to(cx - L * 0.3, wy - h * 0.4 + h * k, cx + L * 0.3, wy - h * 0.4 + h * k,
                                                       cx + L / 2 - 4, wy - h * 1.2 + h * k)
    c.set_source_rgba(0.05, 0.05, 0.08, 0.5); c.set_line_width(1); c.stroke()
    c.move_to(cx - L / 2, wy - h); c.curve_to(cx - L * 0.2, wy - h * 0.6, cx + L * 0.2, wy - h * 0.6, cx + L / 2, wy - h * 1.2)
    c.set_source_rgba(*rgb('#c89a5a')); c.set_line_width(3); c.stroke()
    # oars
    c.move_to(cx - L * 0.1, wy - h * 0.8); c.line_to(cx - L * 0.45, wy + h * 0.6)
    c.move_to(cx + L * 0.05, wy - h * 0.8); c.line_to(cx + L * 0.4, wy + h * 0.5)
    c.set_source_rgba(*rgb('#8a6a40')); c.set_line_width(3); c.stroke()
    if lantern:
        px, py = cx + L * 0.42, wy - h * 2.8
        c.move_to(cx + L * 0.42, wy - h * 1.1); c.line_to(px, py); c.set_source_rgba(*INK); c.set_line_width(2.5); c.stroke()
        c.arc(px, py + 14, L * 0.5, 0, 2 * math.pi)
        c.set_source(rad(px, py + 14, 2, L * 0.5, [(0, (1, 0.9, 0.55, 0.7)), (0.25, (1, 0.8, 0.4, 0.25)), (1, (1, 0.8, 0.4, 0))])); c.fill()
        rrect(c, px - 6, py + 6, 12, 18, 3); fill_stroke(c, rgb('#fff0b0'), INK, 1.2)


def night_sea(rng):
    """Far out on the dark water a small boat, its lantern lit, turns towards the lighthouse."""
    im = backdrop(rng, '#070c24', '#1a2a58', '#4a5a8a', sea=(380, '#1a3050', '#040a16'), sun=(200, 180, 22, '#f4f0dc'))
    s = to_cairo(im); c = cairo.Context(s)
    # the far headland and its light
    c.move_to(540, 306); c.curve_to(620, 284, 720, 280, 800, 290); c.line_to(800, 310); c.line_to(540, 310); c.close_path()
    c.set_source_rgba(*rgb('#141a2c')); c.fill()
    lighthouse_tower(c, 700, 292, 60)
    beam(c, lamp_room(700, 292, 60), 0, 70, 0.4)
    # the moon's and the lantern's paths on the water
    for k in range(40):
        y = 312 + k * 7 + float(rng.uniform(-2, 2)); w = 10 + k * 2.2
        x = 260 + float(rng.uniform(-18, 18))
        c.move_to(x - w / 2, y); c.line_to(x + w / 2, y)
    c.set_source_rgba(1, 0.95, 0.8, 0.35); c.set_line_width(1.6); c.stroke()
    boat(c, 340, 404, 180)
    for k in range(5):
        c.move_to(240 - k * 26, 412 + k * 6); c.curve_to(270, 418 + k * 6, 420, 418 + k * 6, 450 + k * 26, 410 + k * 6)
    c.set_source_rgba(0.7, 0.8, 0.95, 0.25); c.set_line_width(1.4); c.stroke()
    im = textured(to_pil(s), rng, (0, 300, W, H), 0.16)
    return finish(im, light_map([(460, 340, 200, 160, 0.35), (200, 180, 200, 200, 0.2)], 0.78, (0.92, 0.95, 1.08)), rng)

"""The rooms as the player finds them on coming back: the same room at another hour. Each
revisit has its own light (lamplight in the study, dusk in the kitchen, a storm over the
greenhouse, moonlight in the attic, the bench lamp in the workshop, night on the pier): the
day's light map is dimmed and tinted, lamps glow, painted windows turn to the night sky and a
room open to the sky gets a sky of its own.

    relight(name, room, s)     s: the painted room's cairo surface (painted over in place)
"""
import math

import cairo
import numpy as np
from PIL import Image

from paint import H, W, rgb, lin, rad


# dim, tint: the day's light scaled and coloured; glows: (x, y, rx, ry, strength) of lamp light
# in glow colour; lamp: where the room's light now comes from (shading and shadows); palette:
# the finish's dark and light colours; panes: painted windows turned to night (('rect', x, y,
# w, h, columns, rows) or ('round', cx, cy, r): the glass and its glazing bars as scenes.py
# paints them), moon: (x, y, r) on the screen; sky: (top, middle, low) for a room open to the
# sky, rain: streaks over it; haze and sun for the pier.
EVENINGS = {
    'Study': dict(dim=0.9, tint=(0.95, 0.88, 0.8), glows=[(440, 320, 190, 130, 0.55), (650, 250, 150, 200, 0.12)],
                  glow=(1.15, 0.86, 0.52), lamp=(440, 320), lanterns=[(440, 354)], palette=('#161018', '#ffd49a'),
                  sky=('#0a1028', '#1e2a4e', '#3c3a5c'), cloud=(92, 100, 132), moon=(150, 96, 16)),
    'Kitchen': dict(dim=0.74, tint=(0.92, 0.84, 0.86), glows=[(300, 370, 260, 140, 0.5), (150, 250, 140, 160, 0.28),
                                                              (650, 250, 140, 160, 0.28)],
                    glow=(1.15, 0.82, 0.5), lamp=(300, 370), lanterns=[(300, 398)], palette=('#1a1018', '#ffcf94'),
                    panes=[('rect', 300, 140, 200, 150, 2, 2)], moon=(452, 176, 14)),
    'Greenhouse': dict(dim=0.92, tint=(0.85, 0.91, 1.02), glows=[(400, 380, 320, 160, 0.26)], glow=(1.0, 0.95, 0.8),
                       lamp=(400, 40), palette=('#222c38', '#e8f0f6'),
                       sky=('#3a4450', '#6a7580', '#939ba0'), cloud=(150, 156, 166), rain=True),
    'Attic': dict(dim=1.3, tint=(0.82, 0.88, 1.05), glows=[(400, 110, 110, 110, 0.4, (0.8, 0.9, 1.15)), (360, 340, 300, 180, 0.55),
                                                           (130, 320, 180, 220, 0.18, (0.75, 0.85, 1.1)), (680, 320, 180, 220, 0.18, (0.75, 0.85, 1.1))],
                  glow=(1.1, 0.84, 0.56), lamp=(330, 330), lanterns=[(330, 352)], palette=('#120c14', '#ffd8a4'),
                  panes=[('round', 400, 110, 56)], moon=(424, 90, 13)),
    'Workshop': dict(dim=0.5, tint=(0.9, 0.86, 0.9), glows=[(400, 180, 280, 200, 0.7), (400, 360, 320, 110, 0.3),
                                                    (720, 250, 90, 230, 0.4)],
                     glow=(1.2, 0.9, 0.55), lamp=(400, 110), palette=('#160e0c', '#ffd69c'),
                     panes=[('rect', 30, 50, 110, 150, 2, 3)], moon=(62, 82, 11)),
    'Harbour': dict(dim=0.94, tint=(0.82, 0.88, 1.08), glows=[(770, 240, 140, 160, 0.45), (240, 420, 200, 90, 0.2),
                                                             (204, 186, 34, 34, 0.5),
                                                             (420, 400, 380, 150, 0.14, (0.75, 0.85, 1.1))],
                    panes=[('rect', 58, 258, 60, 44, 2, 2)],
                    glow=(1.2, 0.9, 0.55), lamp=(700, 240), lanterns=[(770, 248)], palette=('#101830', '#ffe0b0'),
                    sky=('#060c24', '#1c2a52', '#3a4a72'), cloud=(70, 82, 116), sea=(392, '#1a2a4a', '#0a1428'),
                    sun=(300, 130, 20, '#f4f0dc'), haze=('#3a4a72', 0.16)),
}


def glow_map(spots, colour):
    """Light added by lamps (and the moon): (x, y, rx, ry, strength[, colour]) each."""
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    g = np.zeros((H, W, 3), np.float32)
    for x, y, rx, ry, k, *own in spots:
        g += k * np.exp(-(((xx - x) / rx) ** 2 + ((yy - y) / ry) ** 2))[..., None] * np.array(own[0] if own else colour, np.float32)
    return g


def night_panes(c, panes, moon):
    """Painted window panes turned to the night sky: the day's glass (its sky, the glints across
    it) painted over, a few stars and the moon in it, and the glazing bars drawn again, dark."""
    bar, ink = (0.2, 0.17, 0.16, 1), (0.08, 0.05, 0.04, 0.95)
    for kind, *shape in panes:
        c.save()
        if kind == 'rect':
            x, y, w, h, cols, rows = shape
            c.rectangle(x, y, w, h)
            top, bottom = y, y + h
        else:
            cx, cy, r = shape
            c.arc(cx, cy, r, 0, 2 * math.pi)
            top, bottom = cy - r, cy + r
        c.clip()
        c.set_source(lin(0, top, 0, bottom, [(0, (0.05, 0.07, 0.16, 1)), (1, (0.13, 0.13, 0.24, 1))]))
        c.paint()
        rng = np.random.default_rng(int(top) * 7 + len(panes))
        for _ in range(14):
            sx, sy = c.clip_extents()[0], c.clip_extents()[1]
            ex, ey = c.clip_extents()[2], c.clip_extents()[3]
            c.arc(float(rng.uniform(sx, ex)), float(rng.uniform(sy, ey)), float(rng.uniform(0.6, 1.3)), 0, 2 * math.pi)
            c.set_source_rgba(1, 0.97, 0.85, float(rng.uniform(0.4, 0.85))); c.fill()
        if moon:
            mx, my, mr = moon
            c.arc(mx, my, mr * 2.6, 0, 2 * math.pi)
            c.set_source(rad(mx, my, mr * 0.6, mr * 2.6, [(0, rgb('#f4f0d8', 0.45)), (1, rgb('#f4f0d8', 0))])); c.fill()
            c.arc(mx, my, mr, 0, 2 * math.pi); c.set_source_rgba(*rgb('#f6f2de')); c.fill()
            c.arc(mx - mr * 0.3, my + mr * 0.2, mr * 0.22, 0, 2 * math.pi); c.set_source_rgba(0.7, 0.7, 0.66, 0.5); c.fill()
        if kind == 'rect':
            for i in range(1, cols):
                c.rectangle(x + w * i / cols - 3, y, 6, h)
            for j in range(1, rows):
                c.rectangle(x, y + h * j / rows - 3, w, 6)
            c.set_source_rgba(*bar); c.fill_preserve(); c.set_source_rgba(*ink); c.set_line_width(1.1); c.stroke()
        else:
            c.move_to(cx - r, cy); c.line_to(cx + r, cy); c.move_to(cx, cy - r); c.line_to(cx, cy + r)
            c.set_source_rgba(*bar); c.set_line_width(5); c.stroke()
        c.restore()


def lantern(c, x, by):
    """A small lit lantern standing at (x, by): its base and cap, the glass and the flame, and
    the glow round it."""
    c.arc(x, by - 22, 60, 0, 2 * math.pi)
    c.set_source(rad(x, by - 22, 4, 60, [(0, rgb('#ffe6a0', 0.55)), (1, rgb('#ffc070', 0))])); c.fill()
    ink = (0.17, 0.10, 0.06, 0.95)
    c.rectangle(x - 10, by - 6, 20, 6); c.set_source_rgba(*rgb('#3a2a1c')); c.fill_preserve()
    c.set_source_rgba(*ink); c.set_line_width(1.2); c.stroke()
    c.move_to(x - 8, by - 6); c.curve_to(x - 13, by - 20, x - 10, by - 32, x - 6, by - 36)
    c.line_to(x + 6, by - 36); c.curve_to(x + 10, by - 32, x + 13, by - 20, x + 8, by - 6); c.close_path()
    c.set_source(rad(x, by - 20, 2, 14, [(0, rgb('#fff8d8')), (1, rgb('#f0b860', 0.85))])); c.fill_preserve()
    c.set_source_rgba(*ink); c.set_line_width(1.1); c.stroke()
    c.move_to(x, by - 27); c.curve_to(x + 3, by - 22, x + 3, by - 17, x, by - 15); c.curve_to(x - 3, by - 17, x - 3, by - 22, x, by - 27)
    c.set_source_rgba(*rgb('#fff4c0')); c.fill()
    c.rectangle(x - 7, by - 40, 14, 4); c.set_source_rgba(*rgb('#3a2a1c')); c.fill()
    c.arc(x, by - 44, 4, math.pi, 2 * math.pi); c.set_source_rgba(*ink); c.set_line_width(1.4); c.stroke()


def rain(im, rng):
    """Rain streaks over a sky layer (RGB, wraps horizontally)."""
    a = np.asarray(im).astype(np.float32)
    h, w = a.shape[:2]
    streaks = np.zeros((h, w), np.float32)
    for _ in range(1400):
        x, y, n = int(rng.integers(w)), int(rng.integers(h)), int(rng.integers(10, 26))
        for k in range(n):
            streaks[min(h - 1, y + k), (x + k // 4) % w] = 1.0
    a = a * (1 - 0.35 * streaks[..., None]) + 220 * 0.35 * streaks[..., None]
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), im.mode)


def relight(name, room, s, sky_layer):
    """Turns the painted room (surface s, its Room) to the revisit's hour."""
    e = EVENINGS[name]
    c = cairo.Context(s)
    if 'panes' in e:
        night_panes(c, e['panes'], e.get('moon'))
    for x, by in e.get('lanterns', ()):
        lantern(c, x, by)
    g = glow_map(e['glows'], e['glow'])
    room.light = np.clip(room.light * e['dim'] * np.array(e['tint'], np.float32) + g, 0, 1.2)
    room.lamp = e['lamp']
    room.palette = e['palette']
    if 'sky' in e and room.sky is not None:
        room.sky = sky_layer(room.rng, *e['sky'], sea=e.get('sea'), cloud=e.get('cloud', (255, 244, 230)))
        if e.get('rain'):
            room.sky = rain(room.sky, room.rng)
    room.sun = None
    if 'sun' in e:
        room.sun = e['sun']
    elif 'moon' in e and 'panes' not in e and room.sky is not None:
        mx, my, mr = e['moon']
        room.sun = (mx * 1024.0 / W, my * 768.0 / H, mr * 1024.0 / W, '#f4f0dc')
    if 'haze' in e:
        room.haze = e['haze']

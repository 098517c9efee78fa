"""The papers of the story pictures, drawn flat with their words on them: a letter or note
card, an envelope, Aunt Wren's map of the grounds, an open book. A frame lays them on a table
in perspective (stilllife.View.flat), so the words lie and lean with their paper.
"""
import math

import cairo
import numpy as np
from PIL import Image

from paint import surface, to_pil, to_cairo, rgb, fbm, texture_multiply, rrect, lin, rad, fill_stroke
import ui

INK = (0.17, 0.10, 0.06, 0.95)
HAND = ui.FONTDIR + 'LinLibertine_RI.otf'      # the handwriting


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


def envelope(w, h):
    """The envelope the letter came in, its flap open and the green wax broken."""
    s, c = surface(w + 4, h + 4)
    c.rectangle(2, 2, w, h)
    fill_stroke(c, lin(0, 2, 0, h, [(0, rgb('#efe4c8')), (1, rgb('#d2c098'))]), (0.35, 0.25, 0.15, 0.8), 1.0)
    c.move_to(2, 2); c.line_to(w / 2 + 2, h * 0.55); c.line_to(w + 2, 2)
    c.move_to(2, h + 2); c.line_to(w * 0.42, h * 0.5); c.move_to(w + 2, h + 2); c.line_to(w * 0.58, h * 0.5)
    c.set_source_rgba(0.4, 0.3, 0.18, 0.45); c.set_line_width(1.2); c.stroke()
    for k, (dx, dy) in enumerate(((-9, -4), (8, 3))):        # the two halves of the broken seal
        c.arc(w / 2 + 2 + dx, h * 0.55 + dy, 14, k * math.pi + 0.3, k * math.pi + math.pi + 0.1); c.close_path()
        fill_stroke(c, rad(w / 2 + dx - 3, h * 0.55 + dy - 4, 1, 16, [(0, rgb('#5aa06a')), (1, rgb('#1a5a2a'))]), INK, 1.0)
    return texture_multiply(to_pil(s), fbm(h + 4, w + 4, np.random.default_rng(h), base=20, octaves=3), 0.06)


def grounds_map(tilt=-3):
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
    return paper.rotate(tilt, expand=True, resample=Image.BICUBIC)


def open_book(w, h, left, right, rng, cover='#5a2a1a'):
    """An open book seen from above: its cover, two pages of writing, the gutter's shade.
    left, right: what each page holds, (y, text, size, font, colour, angle) rows."""
    s, c = surface(w, h)
    rrect(c, 0, 0, w, h, 10); fill_stroke(c, lin(0, 0, 0, h, [(0, rgb(cover)), (1, tuple(v * 0.6 for v in rgb(cover)[:3]) + (1,))]), INK, 1.5)
    for side, (x0, x1) in enumerate(((10, w / 2), (w / 2, w - 10))):
        c.move_to(x0, 14); c.curve_to(x0 + (x1 - x0) * 0.3, 6, x0 + (x1 - x0) * 0.7, 6, x1, 14)
        c.line_to(x1, h - 10); c.curve_to(x0 + (x1 - x0) * 0.7, h - 18, x0 + (x1 - x0) * 0.3, h - 18, x0, h - 10); c.close_path()
        gut = [(0, rgb('#f4ead2')), (0.8, rgb('#e8dab8')), (1, rgb('#a89470'))]
        fill_stroke(c, lin(x0, 0, x1, 0, gut if side == 0 else [(0, rgb('#a89470')), (0.2, rgb('#e8dab8')), (1, rgb('#f4ead2'))]),
                    (0.35, 0.25, 0.15, 0.7), 1.0)
    im = texture_multiply(to_pil(s), fbm(h, w, rng, base=24, octaves=4), 0.07)
    for x_mid, rows in ((w * 0.27, left), (w * 0.73, right)):
        for (y, words, size, face, fill, angle) in rows:
            if angle:
                f = ui.font(face, size)
                tw = int(f.getlength(max(words.split('\n'), key=len))) + 20
                t = Image.new('RGBA', (tw, int(size * 1.4 * (words.count('\n') + 1)) + 10), (0, 0, 0, 0))
                ui.text(t, (t.width / 2, t.height / 2), words, f, fill=fill)
                t = t.rotate(angle, expand=True, resample=Image.BICUBIC)
                im.alpha_composite(t, (int(x_mid - t.width / 2), int(y - t.height / 2)))
            else:
                ui.text(im, (x_mid, y), words, ui.font(face, size), fill=fill)
    return im


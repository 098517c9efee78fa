#!/usr/bin/python3
"""Interface pictures: the scene's head-up display and hint button, dialogs and their backdrops,
the load screen, menus, buttons, cursors, the mini-games' boards, cards, pegs and bells, the result
panels, the cross-sell window and the particle textures.

    ui.py OUT        writes the pictures under OUT (the asset folder)

Every text painted into a picture uses the Linux Libertine / Biolinum faces named below.
"""
import math
import os
import sys

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import W, H, surface, to_pil, to_cairo, rgb, fbm, texture_multiply, rrect, lin, rad, fill_stroke  # noqa
from svgr import render, trim  # noqa: E402
from objects import POOL, OC, drawing  # noqa: E402
import names  # noqa: E402

FONTDIR = '/usr/share/fonts/opentype/linux-libertine/'
SERIF = FONTDIR + 'LinLibertine_R.otf'
SERIF_B = FONTDIR + 'LinLibertine_RB.otf'
SERIF_SB = FONTDIR + 'LinLibertine_RZ.otf'
SANS_B = FONTDIR + 'LinBiolinum_RB.otf'
INK = (0.17, 0.10, 0.06, 0.95)
INK8 = (52, 30, 16, 255)
GOLD = [(0, rgb('#f4d98a')), (0.5, rgb('#a87a2a')), (1, rgb('#e6c060'))]
OUT = 'assets'
rng = np.random.default_rng(11)


def font(path, size):
    return ImageFont.truetype(path, size)


def save(im, rel, jpeg=False):
    path = os.path.join(OUT, rel + ('.jpg' if jpeg else '' if rel.endswith('.png') else '.png'))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if jpeg:
        im.convert('RGB').save(path, quality=87, optimize=True)
    else:
        im.save(path, optimize=True)
    return im


def text(im, xy, s, f, fill=INK8, anchor='mm', shadow=None, stroke=0, stroke_fill=None, align='center'):
    d = ImageDraw.Draw(im)
    if shadow:
        d.text((xy[0] + 1, xy[1] + 2), s, font=f, fill=shadow, anchor=anchor, align=align)
    d.text(xy, s, font=f, fill=fill, anchor=anchor, align=align, stroke_width=stroke, stroke_fill=stroke_fill)


# ====================================================================== frames and panels
def grain(w, h, base, noise):
    """The paper or leather grain of a panel of w x h. noise: the size the panel was first made
    at; a panel made larger later draws its grain at that size from the shared random stream
    and stretches it, so every picture made after it stays as it was."""
    nw, nh = noise or (w, h)
    tex = fbm(nh + 12, nw + 12, rng, base=base, octaves=4)
    if (nw, nh) != (w, h):
        tex = np.asarray(Image.fromarray(tex, 'F').resize((w + 12, h + 12), Image.BICUBIC))
    return tex


def parchment_panel(w, h, corner=18, border=True, dashed=True, noise=None):
    s, c = surface(w + 12, h + 12)
    rrect(c, 8, 10, w, h, corner); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
    rrect(c, 2, 2, w, h, corner); fill_stroke(c, lin(0, 0, w, h, GOLD), INK, 1.6)
    rrect(c, 12, 12, w - 20, h - 20, corner - 6)
    fill_stroke(c, rad(w / 2, h / 2, 10, max(w, h) * 0.7, [(0, rgb('#fbf3de')), (1, rgb('#dcc59a'))]), INK, 1.2)
    if dashed:
        rrect(c, 22, 22, w - 40, h - 40, corner - 10); c.set_source_rgba(*rgb('#8c6420', 0.55)); c.set_dash([6, 3])
        c.set_line_width(1.2); c.stroke(); c.set_dash([])
    for (x, y) in [(14, 14), (w - 10, 14), (14, h - 10), (w - 10, h - 10)]:
        c.arc(x, y, 7, 0, 2 * math.pi); fill_stroke(c, rad(x - 2, y - 2, 1, 8, [(0, rgb('#fff0b0')), (1, rgb('#a87a2a'))]), INK, 1)
    im = to_pil(s)
    return texture_multiply(im, grain(w, h, 24, noise), 0.07, (12, 12, w - 8, h - 8))


def dark_panel(w, h, corner=18, tone=('#2e3b44', '#151c22'), noise=None):
    """A dark leather panel with a gold rim: for light texts (statistics, messages)."""
    s, c = surface(w + 12, h + 12)
    rrect(c, 8, 10, w, h, corner); c.set_source_rgba(0, 0, 0, 0.5); c.fill()
    rrect(c, 2, 2, w, h, corner); fill_stroke(c, lin(0, 0, w, h, GOLD), INK, 1.6)
    rrect(c, 11, 11, w - 18, h - 18, corner - 6)
    fill_stroke(c, rad(w / 2, h * 0.35, 10, max(w, h) * 0.75, [(0, rgb(tone[0])), (1, rgb(tone[1]))]), INK, 1.2)
    rrect(c, 20, 20, w - 36, h - 36, corner - 10); c.set_source_rgba(*rgb('#c9a85a', 0.5)); c.set_line_width(1.2); c.stroke()
    for (x, y) in [(14, 14), (w - 10, 14), (14, h - 10), (w - 10, h - 10)]:
        c.arc(x, y, 7, 0, 2 * math.pi); fill_stroke(c, rad(x - 2, y - 2, 1, 8, [(0, rgb('#fff0b0')), (1, rgb('#a87a2a'))]), INK, 1)
    im = to_pil(s)
    return texture_multiply(im, grain(w, h, 16, noise), 0.12, (11, 11, w - 7, h - 7))


def button(state, w=180, h=46, label=None, size=24):
    s, c = surface(w + 8, h + 8)
    dy = 2 if state == 'pressed' else 0
    rrect(c, 4, 6, w, h, 12); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
    rrect(c, 2, 2 + dy, w, h, 12); fill_stroke(c, lin(0, 0, 0, h, GOLD), INK, 1.4)
    inner = {'normal': ('#b0453a', '#6a1e18'), 'hover': ('#cc5a4a', '#84281e'), 'pressed': ('#8a3028', '#4a1410'),
             'disabled': ('#8a7e74', '#5a524c')}[state]
    rrect(c, 6, 6 + dy, w - 8, h - 8, 9)
    fill_stroke(c, lin(0, 6 + dy, 0, h - 2 + dy, [(0, rgb(inner[0])), (1, rgb(inner[1]))]), INK, 1)
    rrect(c, 10, 8 + dy, w - 16, (h - 8) * 0.4, 7); c.set_source_rgba(1, 1, 1, 0.12); c.fill()
    im = to_pil(s)
    if label:
        text(im, (2 + w / 2, 2 + h / 2 + dy), label, font(SANS_B, size), fill=(255, 236, 190, 255) if state != 'disabled' else (200, 192, 180, 255),
             shadow=(40, 16, 8, 200))
    return im


# ====================================================================== the scene's HUD
TOP = 506


def main_frame():
    s, c = surface(W, H)
    c.rectangle(0, TOP - 10, W, 14); c.set_source(lin(0, TOP - 10, 0, TOP + 4, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.5))])); c.fill()

    def band():
        c.move_to(0, TOP); c.line_to(290, TOP); c.curve_to(298, TOP, 296, 508, 308, 508)
        c.line_to(494, 508); c.curve_to(506, 508, 504, TOP, 512, TOP); c.line_to(W, TOP); c.line_to(W, H); c.line_to(0, H); c.close_path()
    band(); c.set_source(lin(0, TOP, 0, H, [(0, rgb('#6b4022')), (0.5, rgb('#4b2a14')), (1, rgb('#2e180a'))])); c.fill()
    im = texture_multiply(to_pil(s), fbm(H, W, rng, base=5, octaves=3, aspect=0.08), 0.18, (0, TOP - 2, W, H))
    s = to_cairo(im); c = cairo.Context(s)
    band(); c.set_source_rgba(*INK); c.set_line_width(1.5); c.stroke()
    c.move_to(0, TOP + 3); c.line_to(W, TOP + 3); c.set_source(lin(0, TOP, 0, TOP + 6, GOLD)); c.set_line_width(4); c.stroke()
    # score and time plaques (dark text goes on them)
    rrect(c, 305, 513, 202, 38, 8); fill_stroke(c, lin(305, 513, 507, 551, GOLD), INK, 1.4)
    for x, w in ((310, 110), (423, 79)):       # the texts start at x 320 and 428
        rrect(c, x, 517, w, 30, 5); fill_stroke(c, rad(x + w / 2, 530, 4, 80, [(0, rgb('#f8edd0')), (1, rgb('#dcc28e'))]), INK, 1)
    # names parchment: rows at y 560 and 580, x 140..680
    rrect(c, 126, 555, 566, 44, 7); c.set_source_rgba(0, 0, 0, 0.4); c.fill()
    rrect(c, 124, 553, 566, 44, 7)
    fill_stroke(c, rad(408, 575, 20, 330, [(0, rgb('#f8edcf')), (1, rgb('#d8bd86'))]), INK, 1.5)
    rrect(c, 128, 556, 558, 38, 5); c.set_source_rgba(*rgb('#8c6420', 0.55)); c.set_line_width(1); c.stroke()
    # hint count bubble at (685, 560): the number is drawn dark, 18 pixels high
    c.arc(694, 569, 15, 0, 2 * math.pi); fill_stroke(c, rad(690, 565, 2, 16, [(0, rgb('#fbf3de')), (1, rgb('#d8bd86'))]), INK, 1.3)
    # left recess behind the scene's pause and reset buttons (12..122, 528..598)
    rrect(c, 6, 522, 112, 76, 8); fill_stroke(c, lin(0, 522, 0, 598, [(0, rgb('#2a160a')), (1, rgb('#4a2a14'))]), INK, 1.3)
    rrect(c, 6, 522, 112, 76, 8); c.set_source(lin(0, 0, 118, 0, GOLD)); c.set_line_width(1.2); c.stroke()
    return to_pil(s)


def hint_button(state):
    """Centred at (725, 567); the caption "Hint" is drawn by the game at (720, 555) in light
    blue-grey, so the plaque keeps a dark recess there and the glass sits to its right."""
    w, h = 160, 84            # image spans x 645..805, y 525..609: its visible part starts at x 706
    s, c = surface(w, h)
    ox, oy = 645, 525
    dy = 2 if state == 'mousedown' else 0
    # plaque
    rrect(c, 708 - ox + 2, 533 - oy + 4, 92, 66, 12); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
    rrect(c, 706 - ox, 531 - oy + dy, 92, 66, 12); fill_stroke(c, lin(0, 0, 0, h, GOLD), INK, 1.5)
    inner = {'normal': ('#2f4a5a', '#101c24'), 'mouseover': ('#3f6a80', '#173040'), 'mousedown': ('#1c2c36', '#0a1218')}[state]
    rrect(c, 711 - ox, 536 - oy + dy, 82, 56, 9)
    fill_stroke(c, lin(0, 536 - oy, 0, 592 - oy, [(0, rgb(inner[0])), (1, rgb(inner[1]))]), INK, 1.1)
    im = to_pil(s)
    icon = trim(render(OC + 'tools/magnifying_glass_01.svg', height=200))
    icon.thumbnail((30, 30), Image.LANCZOS)
    icon = icon.rotate(-20, resample=Image.BICUBIC, expand=True)
    im.alpha_composite(icon, (int(783 - ox - icon.width / 2), int(566 - oy - icon.height / 2 + dy)))
    if state == 'mouseover':
        glow = im.getchannel('A').filter(ImageFilter.GaussianBlur(5))
        g = Image.new('RGBA', im.size, (170, 220, 255, 0)); g.putalpha(glow.point(lambda v: int(v * 0.6))); g.alpha_composite(im); im = g
    return im


def strike():
    s, c = surface(70, 12)
    c.move_to(3, 7)
    for i in range(1, 7):
        c.line_to(3 + i * 10.5, 6 + 1.8 * math.sin(i * 1.9))
    c.set_source_rgba(0.62, 0.08, 0.05, 0.95); c.set_line_width(3); c.set_line_cap(cairo.LINE_CAP_ROUND); c.stroke()
    return to_pil(s)


# ====================================================================== backdrops and screens
def backdrop(alpha=150, h=720):
    return Image.new('RGBA', (W, h), (12, 8, 4, alpha))


def room_blur(path, dark=0.5, blur=6):
    im = Image.open(path).convert('RGB').filter(ImageFilter.GaussianBlur(blur))
    return Image.blend(im, Image.new('RGB', im.size, (20, 12, 6)), dark)


def logo(w=300, h=120, title='Fernhollow', sub='The Lantern of Fernhollow', backing=False):
    """The game's name over its subtitle. backing: a soft dark ground under the subtitle,
    for a logo laid over a bright picture (the main menu's window)."""
    im = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    size = int(h * 0.5)
    while size > 10 and ImageDraw.Draw(im).textlength(title, font=font(SERIF_B, size)) > w - 36:
        size -= 2
    f = font(SERIF_B, size)
    # soft glow behind the lettering
    g = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    text(g, (w / 2, h * 0.4), title, f, fill=(255, 210, 120, 255))
    g = g.filter(ImageFilter.GaussianBlur(6))
    im.alpha_composite(g)
    text(im, (w / 2, h * 0.4), title, f, fill=(250, 226, 160, 255), stroke=2, stroke_fill=(60, 30, 10, 255))
    sf = font(SERIF, int(h * 0.16))
    if backing:
        half = ImageDraw.Draw(im).textlength(sub, font=sf) / 2 + 14
        g = Image.new('RGBA', (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(g).rounded_rectangle((w / 2 - half, h * 0.72, w / 2 + half, h * 0.93), radius=h * 0.1,
                                            fill=(24, 14, 6, 190))
        im.alpha_composite(g.filter(ImageFilter.GaussianBlur(5)))
    text(im, (w / 2, h * 0.82), sub, sf, fill=(240, 220, 180, 255), stroke=1, stroke_fill=(40, 20, 8, 255))
    return im


def load_screens(study_bg):
    """The load screen. The game writes its line of text centred on the bar's own height
    (bar centre y - 16 .. + 16), so every bar picture is tall and keeps its visible stripe in
    its lower part: the text reads on a dark band above the stripe, never on it."""
    def band(im, y):
        s = to_cairo(im); c = cairo.Context(s)
        rrect(c, 150, y - 34, 500, 96, 20)
        c.set_source(rad(400, y + 4, 20, 300, [(0, (0.05, 0.03, 0.02, 0.9)), (1, (0.05, 0.03, 0.02, 0.78))])); c.fill()
        rrect(c, 154, y - 30, 492, 88, 17); c.set_source_rgba(*rgb('#c9a85a', 0.55)); c.set_line_width(1.4); c.stroke()
        return to_pil(s)
    intro = band(room_blur(study_bg, 0.45, 4).convert('RGBA'), 350)
    save(intro, 'HiddenObject/UI/Background/introscreen', jpeg=True)
    load = band(room_blur(study_bg, 0.6, 10).convert('RGBA'), 250)
    save(load, 'HiddenObject/UI/LoadScreen/loadscreen', jpeg=True)
    save(logo(300, 120), 'HiddenObject/UI/Background/marrowicklogo')
    H2 = 100                     # picture height; the stripe's centre is 36 below the picture's centre
    sy = H2 // 2 + 36
    s, c = surface(460, H2)
    rrect(c, 2, sy - 12, 456, 24, 11); fill_stroke(c, lin(0, sy - 12, 0, sy + 12, GOLD), INK, 1.3)
    rrect(c, 8, sy - 7, 444, 14, 7); fill_stroke(c, lin(0, sy - 7, 0, sy + 7, [(0, rgb('#1a1008')), (1, rgb('#3a2414'))]), INK, 1)
    save(to_pil(s), 'HiddenObject/UI/LoadScreen/backbar')
    s, c = surface(440, H2)
    rrect(c, 0, sy - 6, 440, 12, 6); c.set_source(lin(0, sy - 6, 0, sy + 6, [(0, rgb('#ffe9a8')), (0.5, rgb('#e0a040')), (1, rgb('#a86a1a'))])); c.fill()
    save(to_pil(s), 'HiddenObject/UI/LoadScreen/progress')
    s, c = surface(460, H2)
    rrect(c, 6, sy - 10, 448, 20, 10); c.set_source_rgba(1, 0.85, 0.4, 0.9); c.fill()
    save(to_pil(s).filter(ImageFilter.GaussianBlur(6)), 'HiddenObject/UI/LoadScreen/progressglow')
    s, c = surface(60, H2)
    c.arc(30, sy, 14, 0, 2 * math.pi); fill_stroke(c, rad(26, sy - 4, 2, 16, [(0, rgb('#fff0b0')), (1, rgb('#a87a2a'))]), INK, 1.3)
    c.arc(30, sy, 7, 0, 2 * math.pi); fill_stroke(c, rad(28, sy - 2, 1, 8, [(0, rgb('#ffe9a8')), (1, rgb('#c86a1a'))]), INK, 1)
    save(to_pil(s), 'HiddenObject/UI/LoadScreen/loadbutton')
    s, c = surface(80, H2)
    c.arc(40, sy, 26, 0, 2 * math.pi); c.set_source(rad(40, sy, 3, 26, [(0, (1, 0.9, 0.5, 0.9)), (1, (1, 0.8, 0.3, 0))])); c.fill()
    save(to_pil(s), 'HiddenObject/UI/LoadScreen/loadbuttonglow')


def dialogs():
    save(backdrop(), 'HiddenObject/UI/Background/pausescreen')
    save(parchment_panel(500, 380), 'HiddenObject/UI/Background/dialog')
    save(parchment_panel(420, 240), 'HiddenObject/UI/Background/smalldialog')
    save(parchment_panel(460, 400), 'HiddenObject/UI/Background/pausedialog')
    save(parchment_panel(640, 460), 'HiddenObject/UI/HelpWindow/background')
    save(parchment_panel(560, 420), 'HiddenObject/UI/Background/optionsdialog')
    save(parchment_panel(560, 440), 'HiddenObject/UI/Background/playerdialog')
    save(parchment_panel(460, 300), 'HiddenObject/UI/Background/namedialog')
    # tall enough for the eight rows and the "ok" button under them (y 414..468)
    save(dark_panel(560, 470, noise=(560, 430)), 'GameStatistics/gamestatistics')
    save(dark_panel(520, 380), 'GameStatistics/concentrationstatistics')
    save(dark_panel(520, 380), 'GameStatistics/mastermindstatistics')
    save(dark_panel(520, 380), 'Simon/UI/simonstastics')
    save(parchment_panel(440, 260), 'Simon/UI/dialog')
    # the retry and hurry-up box: its title near the top, two lines of text, the two buttons
    save(dark_panel(480, 280, tone=('#34444e', '#182028'), noise=(440, 220)), 'Mastermind/Image/retryscreen')
    # a black cover the size of the playfield for the screen fader
    save(Image.new('RGB', (W, H), (0, 0, 0)), 'HiddenObject/Image/fader', jpeg=True)
    # buttons, three states each, with and without lettering
    for st, suffix in (('normal', 'normal'), ('hover', 'mouseover'), ('pressed', 'mousedown'), ('disabled', 'disabled')):
        save(button(st), f'HiddenObject/UI/Button/button_{suffix}')
        save(button(st, 120, 40), f'HiddenObject/UI/Button/smallbutton_{suffix}')
    for name, icon in (('pause', 'pause'), ('menu', 'menu')):
        for st, suffix in (('normal', 'normal'), ('hover', 'mouseover'), ('pressed', 'mousedown'), ('disabled', 'disabled')):
            save(round_button(st, icon), f'HiddenObject/UI/Button/{name}_{suffix}')
    for st, suffix in (('normal', 'normal'), ('hover', 'mouseover'), ('pressed', 'mousedown')):
        save(check_box(st, False), f'HiddenObject/UI/Button/check_{suffix}')
        save(check_box(st, True), f'HiddenObject/UI/Button/checked_{suffix}')
    save(slider_track(), 'HiddenObject/UI/Button/slider_track')
    save(slider_thumb(), 'HiddenObject/UI/Button/slider_thumb')
    save(text_field(), 'HiddenObject/UI/Button/textfield')


def round_button(state, icon):
    s, c = surface(70, 70)
    k = {'normal': 1.0, 'hover': 1.25, 'pressed': 0.8, 'disabled': 0.6}[state]
    dy = 2 if state == 'pressed' else 0
    c.arc(36, 38, 31, 0, 2 * math.pi); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
    c.arc(35, 35 + dy, 31, 0, 2 * math.pi); fill_stroke(c, lin(4, 4, 66, 66, GOLD), INK, 1.5)
    base = (0.2 * k, 0.38 * k, 0.28 * k, 1) if state != 'disabled' else (0.35, 0.35, 0.33, 1)
    c.arc(35, 35 + dy, 25, 0, 2 * math.pi); fill_stroke(c, rad(28, 28 + dy, 2, 28, [(0, tuple(min(1, v * 1.6) for v in base[:3]) + (1,)), (1, base)]), INK, 1.2)
    if icon == 'pause':
        for dx in (-7, 7):
            rrect(c, 35 + dx - 4, 23 + dy, 8, 24, 2); fill_stroke(c, rgb('#f4d98a'), INK, 1)
    else:
        for dyy in (-8, 0, 8):
            rrect(c, 22, 33 + dyy + dy, 26, 5, 2); fill_stroke(c, rgb('#f4d98a'), INK, 1)
    return to_pil(s)


def check_box(state, on):
    s, c = surface(34, 34)
    rrect(c, 3, 3, 28, 28, 6); fill_stroke(c, lin(0, 0, 34, 34, GOLD), INK, 1.3)
    rrect(c, 7, 7, 20, 20, 4); fill_stroke(c, rgb('#fbf3de' if state != 'pressed' else '#e0d0b0'), INK, 1)
    if state == 'hover':
        rrect(c, 7, 7, 20, 20, 4); c.set_source_rgba(1, 0.9, 0.5, 0.35); c.fill()
    if on:
        c.move_to(10, 17); c.line_to(15, 23); c.line_to(25, 9); c.set_source_rgba(0.55, 0.1, 0.06, 1); c.set_line_width(3.5)
        c.set_line_cap(cairo.LINE_CAP_ROUND); c.stroke()
    return to_pil(s)


def slider_track():
    s, c = surface(260, 24)
    rrect(c, 4, 7, 252, 10, 5); fill_stroke(c, lin(0, 7, 0, 17, [(0, rgb('#3a2414')), (1, rgb('#6a4a2a'))]), INK, 1.2)
    return to_pil(s)


def slider_thumb():
    s, c = surface(30, 30)
    c.arc(15, 15, 11, 0, 2 * math.pi); fill_stroke(c, rad(11, 11, 1, 13, [(0, rgb('#fff0b0')), (1, rgb('#a87a2a'))]), INK, 1.3)
    return to_pil(s)


def text_field():
    s, c = surface(320, 44)
    rrect(c, 2, 2, 316, 40, 8); fill_stroke(c, lin(0, 0, 0, 44, GOLD), INK, 1.3)
    rrect(c, 7, 7, 306, 30, 5); fill_stroke(c, lin(0, 7, 0, 37, [(0, rgb('#e8dcc0')), (1, rgb('#fbf3de'))]), INK, 1)
    return to_pil(s)


def cursors():
    for name, hot in (('cursor', None), ('thumb', None)):
        s, c = surface(32, 32)
        c.set_antialias(cairo.ANTIALIAS_NONE)
        c.rectangle(0, 0, 32, 32); c.set_source_rgb(1, 0, 1); c.fill()
        if name == 'cursor':
            pts = [(1, 1), (1, 22), (6, 17), (10, 26), (14, 24), (10, 15), (17, 15)]
            c.move_to(*pts[0])
            for p in pts[1:]:
                c.line_to(*p)
            c.close_path(); c.set_source(lin(0, 0, 16, 26, [(0, rgb('#fff4c8')), (1, rgb('#d8a040'))])); c.fill_preserve()
            c.set_source_rgb(0.2, 0.1, 0.04); c.set_line_width(1.6); c.stroke()
        else:
            # a pointing hand: finger up at (12, 2)
            rrect(c, 10, 2, 6, 16, 3); c.set_source_rgb(1, 0.9, 0.75); c.fill_preserve(); c.set_source_rgb(0.2, 0.1, 0.04); c.set_line_width(1.4); c.stroke()
            rrect(c, 6, 13, 18, 15, 5); c.set_source_rgb(1, 0.9, 0.75); c.fill_preserve(); c.set_source_rgb(0.2, 0.1, 0.04); c.stroke()
            for x in (16, 20):
                c.move_to(x, 14); c.line_to(x, 20); c.stroke()
        im = to_pil(s).convert('RGB')
        save(im, f'HiddenObject/UI/Cursor/{name}.png')


# ====================================================================== main menu, credits, high scores, xsell
def script_kit():
    """The pictures the menu and dialog scripts name (their sizes are the scripts' own)."""
    for st, suffix in (('normal', ''), ('pressed', 'down'), ('hover', 'over'), ('disabled', 'disabled')):
        save(button(st, 192, 42), f'HiddenObject/UI/Button/button{suffix}')
        save(button(st, 104, 30), f'HiddenObject/UI/Button/smallbutton{suffix}')
        save(button(st, 114, 38), f'HiddenObject/UI/Button/okbutton{suffix}')
    for st, suffix, on in (('normal', '', False), ('normal', 'on', True), ('hover', 'over', False)):
        im = check_box(st, on).resize((32, 32), Image.LANCZOS)
        save(im, f'HiddenObject/UI/Button/checkbox{suffix}')
    s, c = surface(260, 32)
    rrect(c, 2, 11, 256, 10, 5); fill_stroke(c, lin(0, 11, 0, 21, [(0, rgb('#1a1008')), (1, rgb('#5a3a20'))]), INK, 1.2)
    rail = to_pil(s)
    save(rail.crop((0, 0, 12, 32)), 'HiddenObject/UI/Slider/railleft')
    save(rail.crop((100, 0, 116, 32)), 'HiddenObject/UI/Slider/railmiddle')
    save(rail.crop((248, 0, 260, 32)), 'HiddenObject/UI/Slider/railright')
    for name, k in (('thumb', 1.0), ('thumbover', 1.25)):
        s, c = surface(24, 32)
        rrect(c, 3, 3, 18, 26, 6)
        fill_stroke(c, lin(0, 3, 0, 29, [(0, tuple(min(1, v * k) for v in rgb('#fff0b0')[:3]) + (1,)), (1, rgb('#a87a2a'))]), INK, 1.3)
        for y in (12, 16, 20):
            c.move_to(8, y); c.line_to(16, y); c.set_source_rgba(0.4, 0.25, 0.1, 0.8); c.set_line_width(1); c.stroke()
        save(to_pil(s), f'HiddenObject/UI/Slider/{name}')
    save(text_field().resize((300, 40), Image.LANCZOS), 'HiddenObject/UI/MainMenu/namefield')
    save(logo(420, 150), 'HiddenObject/UI/MainMenu/title')
    save(dark_panel(668, 408), 'HiddenObject/UI/Background/menupanel')


def menus(study_bg):
    # the main menu: the study, a parchment plaque for the buttons (x 470..782, y 150..522),
    # the logo top left
    bg = Image.open(study_bg).convert('RGBA')
    bg = Image.blend(bg, Image.new('RGBA', bg.size, (30, 20, 10, 255)), 0.25)
    bg.alpha_composite(parchment_panel(300, 360, dashed=False), (470, 150))
    bg.alpha_composite(logo(420, 150, backing=True), (20, 20))
    save(bg, 'HiddenObject/UI/MainMenu/background', jpeg=True)
    # four ambient glows that flash up in turn (the menu script places them over the
    # painting, the window, the table and the top of the bookcase)
    for i, (r, col) in enumerate(((90, (255, 200, 110)), (110, (255, 240, 200)), (60, (220, 255, 220)), (50, (255, 255, 230)))):
        im = Image.new('RGBA', (2 * r + 20, 2 * r + 20), (0, 0, 0, 0))
        ImageDraw.Draw(im).ellipse((10, 10, 10 + 2 * r, 10 + 2 * r), fill=col + (150,))
        save(im.filter(ImageFilter.GaussianBlur(r / 3)), f'HiddenObject/UI/MainMenu/layer{i}')
    for st, suffix in (('normal', 'normal'), ('hover', 'mouseover'), ('pressed', 'mousedown'), ('disabled', 'disabled')):
        save(button(st, 240, 50), f'HiddenObject/UI/MainMenu/menubutton_{suffix}')
    bg2 = room_blur(study_bg, 0.7, 12).convert('RGBA')
    save(bg2, 'HiddenObject/UI/Background/creditsscreen', jpeg=True)
    save(room_blur(study_bg, 0.62, 8).convert('RGBA'), 'HiddenObject/UI/Background/menuscreen', jpeg=True)
    hs = room_blur(study_bg, 0.55, 8).convert('RGBA')
    # the parchment holds the whole table (x 90..690) below the title (y 30..78)
    hs.alpha_composite(parchment_panel(680, 440, dashed=False, noise=(560, 480)), (60, 84))
    save(hs, 'HiddenObject/UI/Background/highscorescreen', jpeg=True)
    xs = room_blur(study_bg, 0.6, 10).convert('RGBA')
    xs.alpha_composite(parchment_panel(700, 520, dashed=True), (44, 30))
    save(xs, 'xsell/background', jpeg=True)
    save(logo(260, 100), 'xsell/sitelogo')
    mark = Image.new('RGBA', (200, 60), (0, 0, 0, 0))
    text(mark, (100, 30), 'Kestrelix', font(SERIF_B, 34), fill=(250, 226, 160, 255), stroke=2, stroke_fill=(60, 30, 10, 255))
    save(mark, 'xsell/kestrelixlogo')
    for i in range(1, 4):
        save(button('normal', 200, 44, 'Visit our page', 20), f'xsell/gamesite' if i == 1 else f'xsell/button{i}')
    for i, key in enumerate(['hurricane', 'magnifier', 'lifebuoy'], start=1):
        th = thumb_card(key)
        save(th, f'xsell/game{i}')


def thumb_card(key, w=96, h=96):
    im = parchment_panel(w - 12, h - 12, corner=10, dashed=False)
    art = trim(render(drawing(key), height=300)); art.thumbnail((w - 36, h - 36), Image.LANCZOS)
    im.alpha_composite(art, ((im.width - art.width) // 2, (im.height - art.height) // 2))
    return im


# ====================================================================== Concentration
CARD = 84
FACE_KEYS = ['apple', 'key', 'teapot', 'duck', 'compass', 'cherries', 'globe', 'hourglass', 'anchor', 'violin',
             'sailboat', 'teddy']


def minigame_bar(w, h, bubble):
    """A mini-game's bottom bar: dark, for the light labels the screens draw on it, with a
    parchment bubble behind the hint count, which they draw in black (bubble: x, y inside)."""
    bar = dark_panel(w, h, corner=14, tone=('#3a2a1c', '#1a120a'))
    s = to_cairo(bar); c = cairo.Context(s)
    bx, by = bubble
    rrect(c, bx - 30, by - 19, 60, 38, 12); fill_stroke(c, rad(bx, by, 3, 34, [(0, rgb('#fbf3de')), (1, rgb('#d8bd86'))]), INK, 1.3)
    return to_pil(s)


def card_face(key, wild=False):
    s, c = surface(CARD, CARD)
    rrect(c, 2, 2, CARD - 4, CARD - 4, 9); fill_stroke(c, lin(0, 0, CARD, CARD, GOLD), INK, 1.3)
    rrect(c, 6, 6, CARD - 12, CARD - 12, 6)
    fill_stroke(c, rad(CARD / 2, CARD / 2, 5, CARD * 0.7, [(0, rgb('#fbf3de' if not wild else '#fff4c0')), (1, rgb('#e2cda0' if not wild else '#e8b040'))]), INK, 1)
    im = to_pil(s)
    if wild:
        art = trim(render(drawing('hurricane'), height=300))
    else:
        art = trim(render(drawing(key), height=300))
    art.thumbnail((CARD - 22, CARD - 22), Image.LANCZOS)
    im.alpha_composite(art, ((CARD - art.width) // 2, (CARD - art.height) // 2))
    return im


def concentration(study_bg):
    os.makedirs(os.path.join(OUT, 'Concentration/Image/cells'), exist_ok=True)
    # the card backs: one green baize across the board, with no picture on it (a picture
    # there reads as the one the cards hide)
    big = Image.new('RGBA', (CARD * 5, CARD * 5))
    s, c = surface(CARD * 5, CARD * 5)
    c.rectangle(0, 0, CARD * 5, CARD * 5)
    c.set_source(rad(210, 210, 10, 300, [(0, rgb('#3f7a5a')), (1, rgb('#12301f'))])); c.fill()
    for i in range(-20, 40):
        c.move_to(i * 24, 0); c.line_to(i * 24 + 420, 420); c.move_to(i * 24 + 420, 0); c.line_to(i * 24, 420)
    c.set_source_rgba(*rgb('#c9a85a', 0.22)); c.set_line_width(1); c.stroke()
    big = to_pil(s)
    for k in range(25):
        x, y = (k % 5) * CARD, (k // 5) * CARD
        tile = big.crop((x, y, x + CARD, y + CARD))
        s, c = surface(CARD, CARD)
        rrect(c, 2, 2, CARD - 4, CARD - 4, 9); c.set_source_rgba(1, 1, 1, 1); c.fill()
        mask = to_pil(s).getchannel('A')
        card = Image.new('RGBA', (CARD, CARD), (0, 0, 0, 0)); card.paste(tile, (0, 0), mask)
        s2 = to_cairo(card); c2 = cairo.Context(s2)
        rrect(c2, 2, 2, CARD - 4, CARD - 4, 9); c2.set_source(lin(0, 0, CARD, CARD, GOLD)); c2.set_line_width(3); c2.stroke()
        rrect(c2, 2, 2, CARD - 4, CARD - 4, 9); c2.set_source_rgba(*INK); c2.set_line_width(1); c2.stroke()
        save(to_pil(s2), f'Concentration/Image/cells/cell{k + 1}.png')
    for i, key in enumerate(FACE_KEYS):
        save(card_face(key), f'Concentration/Image/faces/face{i:02d}')
    save(card_face(None, wild=True), 'Concentration/Image/faces/face12')
    # the rebus under the board: Light + House
    s, c = surface(430, 430)
    rrect(c, 2, 2, 426, 426, 16); fill_stroke(c, rad(215, 215, 10, 300, [(0, rgb('#fbf3de')), (1, rgb('#d8bd86'))]), INK, 2)
    reb = to_pil(s)
    bulb = trim(render(OC + 'electronics/bulb/lightbulb_lit_benji_park_.svg', height=400)); bulb.thumbnail((150, 170), Image.LANCZOS)
    house = trim(render(OC + 'buildings/house_gabrielle_nowicki_.svg', height=400)); house.thumbnail((170, 170), Image.LANCZOS)
    reb.alpha_composite(bulb, (110 - bulb.width // 2, 190 - bulb.height // 2))
    reb.alpha_composite(house, (320 - house.width // 2, 190 - house.height // 2))
    text(reb, (215, 190), '+', font(SERIF_B, 80))
    text(reb, (215, 340), '?', font(SERIF_B, 64), fill=(140, 60, 30, 255))
    save(reb, 'Concentration/Image/rebus1')
    for name, good in (('match', True), ('nomatch', False)):
        s, c = surface(56, 56)
        c.arc(28, 28, 24, 0, 2 * math.pi)
        fill_stroke(c, rad(22, 22, 2, 26, [(0, rgb('#8ae08a' if good else '#f08a7a')), (1, rgb('#2a7a2a' if good else '#8a2a1a'))]), INK, 1.5)
        c.set_source_rgba(1, 1, 1, 1); c.set_line_width(6); c.set_line_cap(cairo.LINE_CAP_ROUND)
        if good:
            c.move_to(16, 29); c.line_to(25, 38); c.line_to(40, 18)
        else:
            c.move_to(18, 18); c.line_to(38, 38); c.move_to(38, 18); c.line_to(18, 38)
        c.stroke()
        save(to_pil(s), f'Concentration/Image/{name}.png')
    # the board's surroundings, drawn by the screen's script behind the cards
    bg = room_blur(study_bg, 0.55, 8).convert('RGBA')
    tray = dark_panel(450, 450, tone=('#24402f', '#0e1e14'))
    bg.alpha_composite(tray, (230 - 42 - 17, 110 - 42 - 17))
    bar = minigame_bar(640, 60, (548 - 80, 568 - 532))     # hint count at x 530..541, y 552
    bg.alpha_composite(bar, (80, 532))
    save(bg, 'Concentration/Image/background', jpeg=True)


# ====================================================================== Mastermind
PEG_COLS = ['#d83a2e', '#2f6fd0', '#3da84a', '#e8c230', '#9a4ccf']
# a row's marks (fill, ring): none, right colour in the right place, not the right colour there
MARKS = (('#3a2a1a', '#6a5a4a'), ('#f8e8a0', '#a87a2a'), ('#5a6a7a', '#2a3a4a'))


def peg(col, r=15):
    s, c = surface(2 * r + 8, 2 * r + 8)
    cx = cy = r + 3
    c.arc(cx + 2, cy + 3, r, 0, 2 * math.pi); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
    base = rgb(col)
    c.arc(cx, cy, r, 0, 2 * math.pi)
    fill_stroke(c, rad(cx - r * 0.35, cy - r * 0.4, r * 0.1, r * 1.1,
                       [(0, tuple(min(1, v + 0.45) for v in base[:3]) + (1,)), (0.5, base),
                        (1, tuple(v * 0.45 for v in base[:3]) + (1,))]), INK, 1.2)
    c.save(); c.translate(cx - r * 0.3, cy - r * 0.45); c.scale(r * 0.35, r * 0.2); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    c.set_source_rgba(1, 1, 1, 0.55); c.fill()
    return to_pil(s)


def glow(col, r=26):
    s, c = surface(2 * r, 2 * r)
    c.arc(r, r, r, 0, 2 * math.pi); c.set_source(rad(r, r, 2, r, [(0, rgb(col, 0.9)), (1, rgb(col, 0))])); c.fill()
    return to_pil(s)


def mastermind(study_bg):
    for i, col in enumerate(PEG_COLS):
        save(peg(col), f'Mastermind/Image/color0{i + 1}')
        g = peg(col)
        halo = glow('#fff0a0', 24)
        h2 = Image.new('RGBA', (48, 48), (0, 0, 0, 0)); h2.alpha_composite(halo); h2.alpha_composite(g, ((48 - g.width) // 2, (48 - g.height) // 2))
        save(h2, f'Mastermind/Image/glowcolor{i + 1}')
        save(glow(col, 30), f'Mastermind/Image/glow{i + 1}')
    s, c = surface(52, 46)
    rrect(c, 2, 2, 48, 42, 8); fill_stroke(c, lin(0, 0, 0, 46, [(0, rgb('#5a3a20')), (1, rgb('#2a180a'))]), INK, 1.3)
    c.arc(26, 23, 16, 0, 2 * math.pi); c.set_source(rad(26, 21, 2, 17, [(0, rgb('#0c0603')), (1, rgb('#3a2210'))])); c.fill()
    save(to_pil(s), 'Mastermind/Image/pegblock')
    for i, (col, ring) in enumerate(MARKS):
        s, c = surface(12, 12)
        c.arc(6, 6, 4.5, 0, 2 * math.pi); fill_stroke(c, rgb(col), rgb(ring), 1.2)
        save(to_pil(s), f'Mastermind/Image/hint{i + 1}')
    s, c = surface(392, 46)
    rrect(c, 6, 4, 380, 38, 12); c.set_source_rgba(1, 0.86, 0.45, 0.16); c.fill_preserve()
    c.set_source_rgba(1, 0.86, 0.45, 0.95); c.set_line_width(3); c.stroke()
    for x, d in ((4, 1), (388, -1)):
        c.move_to(x, 12); c.line_to(x + 14 * d, 23); c.line_to(x, 34); c.close_path(); fill_stroke(c, lin(0, 0, 0, 46, GOLD), INK, 1)
    save(to_pil(s), 'Mastermind/Image/arrow')
    s, c = surface(120, 120)
    c.arc(60, 60, 56, 0, 2 * math.pi); c.set_source(rad(60, 60, 6, 56, [(0, (1, 0.95, 0.6, 0.9)), (1, (1, 0.8, 0.3, 0))])); c.fill()
    save(to_pil(s), 'Mastermind/Image/goglow')
    key = trim(render(drawing('key'), height=300)); key.thumbnail((120, 120), Image.LANCZOS)
    kb = Image.new('RGBA', (140, 90), (0, 0, 0, 0))
    left = key.crop((0, 0, key.width // 2, key.height)).rotate(12, expand=True, resample=Image.BICUBIC)
    right = key.crop((key.width // 2, 0, key.width, key.height)).rotate(-12, expand=True, resample=Image.BICUBIC)
    kb.alpha_composite(left, (4, 10)); kb.alpha_composite(right, (70, 16))
    save(kb, 'Mastermind/Image/keybroken.png')
    # the board behind the pegs: nine rows at y = 100 + 44 r, columns at x = 250 + 79 c
    bg = room_blur(study_bg, 0.6, 10).convert('RGBA')
    s, c = surface(W, H)
    # (wide enough for the fifth column's holes, whose right edge is at 581)
    rrect(c, 50, 40, 556, 484, 16); fill_stroke(c, lin(0, 40, 0, 524, [(0, rgb('#6a4022')), (1, rgb('#3a2010'))]), INK, 2)
    rrect(c, 58, 48, 540, 468, 12); c.set_source_rgba(0, 0, 0, 0.2); c.fill()
    # the hidden code's strip (revealed at y 73, the broken key at 105, 68), then rows 1..9
    rrect(c, 66, 54, 524, 38, 8); c.set_source_rgba(*rgb('#120a04', 0.7)); c.fill()
    for k in range(5):
        c.arc(250 + 79 * k, 73, 15, 0, 2 * math.pi); c.set_source_rgba(*rgb('#c9a85a', 0.35)); c.set_line_width(1.5); c.stroke()
    for r in range(1, 10):
        y = 100 + 44 * r
        rrect(c, 66, y - 19, 524, 38, 8)
        c.set_source_rgba(*rgb('#2a1608', 0.55)); c.fill()
        for k in range(5):
            c.arc(250 + 79 * k, y, 15, 0, 2 * math.pi); c.set_source(rad(250 + 79 * k, y - 2, 1, 16, [(0, rgb('#0c0603')), (1, rgb('#3a2210'))])); c.fill()
            c.arc(78 + 13 * k, 99 + 44 * r, 4.5, 0, 2 * math.pi); c.set_source_rgba(0, 0, 0, 0.5); c.fill()
    # palette column and the go area (616..700, 446..525)
    rrect(c, 616, 180, 80, 260, 12); fill_stroke(c, lin(0, 180, 0, 440, [(0, rgb('#6a4022')), (1, rgb('#3a2010'))]), INK, 1.6)
    panel = to_pil(s)
    bg.alpha_composite(panel)
    # the bar ends short of the Reveal button (666..786); hint count at x 533..541, y 555
    bar = minigame_bar(578, 70, (550 - 80, 568 - 528))
    # the legend's marks beside its two lines: the gold mark (right colour in the right
    # place) and the slate one (not the right colour there), as the rows show them
    s, c = surface(578, 70)
    for y, (col, ring) in zip((34, 56), MARKS[1:]):
        c.arc(96, y, 6, 0, 2 * math.pi); fill_stroke(c, rgb(col), rgb(ring), 1.4)
    bar.alpha_composite(to_pil(s))
    bg.alpha_composite(bar, (80, 528))
    save(bg, 'Mastermind/Image/background', jpeg=True)
    for st, suffix in (('normal', 'normal'), ('hover', 'mouseover'), ('pressed', 'mousedown'), ('disabled', 'disabled')):
        save(go_button(st), f'Mastermind/Image/go_{suffix}')


def go_button(state):
    s, c = surface(84, 80)
    k = {'normal': 1.0, 'hover': 1.25, 'pressed': 0.8, 'disabled': 0.55}[state]
    c.arc(43, 43, 34, 0, 2 * math.pi); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
    c.arc(42, 40, 34, 0, 2 * math.pi); fill_stroke(c, lin(8, 6, 76, 74, GOLD), INK, 1.5)
    c.arc(42, 40, 27, 0, 2 * math.pi); fill_stroke(c, rad(34, 32, 2, 30, [(0, (min(1, 0.9 * k), min(1, 0.4 * k), 0.2 * k, 1)), (1, (0.45 * k, 0.1 * k, 0.05 * k, 1))]), INK, 1.2)
    im = to_pil(s)
    text(im, (42, 41), 'Go!', font(SANS_B, 24), fill=(255, 236, 190, 255), shadow=(40, 16, 8, 200))
    return im


# ====================================================================== Simon
BELL_COLS = ['#d8322a', '#2f6ad8', '#e6c228', '#2fae4a']


def shade(base, k, a=1.0):
    """The colour base at brightness k (below 1 toward black, above 1 toward white), alpha a."""
    return tuple(v * k if k <= 1 else v + (1 - v) * (k - 1) for v in base[:3]) + (a,)


def bell(c, cx, cy, base, k=1.0):
    """A hand bell of the colour base hanging in its opening, its lip's centre at (cx, cy):
    the hanging loop, the domed crown, the waist flaring to a rolled lip, and the clapper
    showing beneath; lit from the upper left, brighter as k rises."""
    # the loop it hangs by
    c.arc(cx, cy - 64, 7, 0, 2 * math.pi); c.set_source_rgba(*INK); c.set_line_width(5.5); c.stroke()
    c.arc(cx, cy - 64, 7, 0, 2 * math.pi); c.set_source(lin(cx - 7, 0, cx + 7, 0, GOLD)); c.set_line_width(3); c.stroke()
    # the clapper, under the lip
    c.arc(cx, cy + 5, 7, 0, 2 * math.pi)
    fill_stroke(c, rad(cx - 2, cy + 3, 1, 8, [(0, shade(rgb('#e6c060'), k)), (1, shade(rgb('#5a3a12'), k))]), INK, 1.2)
    # the body: crown, waist, flare to the lip (left side up, right side down)
    c.move_to(cx - 34, cy - 2)
    c.curve_to(cx - 26, cy - 8, cx - 22, cy - 16, cx - 21, cy - 30)
    c.curve_to(cx - 20, cy - 46, cx - 17, cy - 58, cx, cy - 58)
    c.curve_to(cx + 17, cy - 58, cx + 20, cy - 46, cx + 21, cy - 30)
    c.curve_to(cx + 22, cy - 16, cx + 26, cy - 8, cx + 34, cy - 2)
    c.curve_to(cx + 20, cy + 4, cx - 20, cy + 4, cx - 34, cy - 2)
    c.close_path()
    body = lin(cx - 34, 0, cx + 34, 0, [(0, shade(base, 0.45 * k)), (0.3, shade(base, 1.0 + 0.55 * (k - 0.6))),
                                         (0.45, shade(base, 0.95 * k)), (1, shade(base, 0.35 * k))])
    fill_stroke(c, body, INK, 1.6)
    # the rolled lip: a band of light along the flare, and the shoulder's ring
    c.move_to(cx - 31, cy - 5); c.curve_to(cx - 18, cy - 1, cx + 18, cy - 1, cx + 31, cy - 5)
    c.set_source_rgba(1, 1, 1, 0.35 * min(1.0, k)); c.set_line_width(2.2); c.stroke()
    c.move_to(cx - 20, cy - 40); c.curve_to(cx - 8, cy - 37, cx + 8, cy - 37, cx + 20, cy - 40)
    c.set_source_rgba(*INK[:3], 0.55); c.set_line_width(1.3); c.stroke()
    # the gleam down the lit side
    c.move_to(cx - 12, cy - 52); c.curve_to(cx - 16, cy - 40, cx - 16, cy - 22, cx - 22, cy - 8)
    c.set_source_rgba(1, 1, 1, 0.45 * min(1.0, k)); c.set_line_width(3); c.set_line_cap(cairo.LINE_CAP_ROUND); c.stroke()
    c.set_line_cap(cairo.LINE_CAP_BUTT)


def simon(study_bg):
    for i, col in enumerate(BELL_COLS):
        base = rgb(col)
        # the bell at rest, in its round opening of the belfry: a gold ring, a dark ground
        s, c = surface(130, 130)
        c.arc(66, 68, 60, 0, 2 * math.pi); c.set_source_rgba(0, 0, 0, 0.45); c.fill()
        c.arc(65, 65, 60, 0, 2 * math.pi); fill_stroke(c, lin(5, 5, 125, 125, GOLD), INK, 1.6)
        c.arc(65, 65, 50, 0, 2 * math.pi)
        fill_stroke(c, rad(65, 60, 4, 52, [(0, shade(base, 0.42)), (1, shade(base, 0.16))]), INK, 1.4)
        bell(c, 65, 95, base, 0.9)
        save(to_pil(s), f'Simon/Image/pad{i + 1}')
        # the bell ringing: a glow of its colour around the opening, the bell lit up
        s, c = surface(150, 150)
        c.arc(75, 75, 72, 0, 2 * math.pi)
        c.set_source(rad(75, 75, 46, 72, [(0, shade(base, 1.5, 0.95)), (1, shade(base, 1.0, 0))])); c.fill()
        c.arc(75, 75, 50, 0, 2 * math.pi)
        fill_stroke(c, rad(75, 70, 4, 52, [(0, shade(base, 1.55)), (1, shade(base, 0.8))]), INK, 1.4)
        bell(c, 75, 105, base, 1.45)
        save(to_pil(s), f'Simon/Image/pad{i + 1}lit')
        # turning ornaments: a toothed brass ring and a thin dotted ring
        s, c = surface(164, 164)
        n = 22
        for k in range(n):
            a = 2 * math.pi * k / n
            c.save(); c.translate(82, 82); c.rotate(a); rrect(c, -5, -79, 10, 13, 2); c.restore()
        c.set_source(lin(0, 0, 164, 164, GOLD)); c.fill_preserve(); c.set_source_rgba(*INK); c.set_line_width(1); c.stroke()
        c.arc(82, 82, 67, 0, 2 * math.pi); c.set_source(lin(0, 0, 164, 164, GOLD)); c.set_line_width(4); c.stroke()
        save(to_pil(s), f'Simon/Image/gear{i + 1}')
        s, c = surface(180, 180)
        for k in range(36):
            a = 2 * math.pi * k / 36
            c.arc(90 + 85 * math.cos(a), 90 + 85 * math.sin(a), 2.4 if k % 3 else 3.6, 0, 2 * math.pi)
            c.set_source_rgba(*rgb('#f4d98a', 0.95)); c.fill()
        save(to_pil(s), f'Simon/Image/ring{i + 1}')
    # the frame: a belfry panel with four round openings
    bg = room_blur(study_bg, 0.6, 10).convert('RGBA')
    s, c = surface(W, H)
    c.rectangle(0, 0, W, H)
    mask = Image.new('L', (W, H), 255)
    d = ImageDraw.Draw(mask)
    for (x, y) in names.SIMON_PADS:
        d.ellipse((x - 90, y - 90, x + 90, y + 90), fill=0)
    panel = bg.copy()
    s, c = surface(W, H)
    rrect(c, 150, 20, 504, 500, 30); c.set_source(lin(0, 20, 0, 520, [(0, rgb('#5a3a22')), (1, rgb('#2a180a'))])); c.fill_preserve()
    c.set_source_rgba(*INK); c.set_line_width(2); c.stroke()
    for (x, y) in names.SIMON_PADS:
        c.arc(x, y, 91, 0, 2 * math.pi); c.set_source(lin(x - 91, y - 91, x + 91, y + 91, GOLD)); c.set_line_width(4); c.stroke()
    panel.alpha_composite(to_pil(s))
    bar = minigame_bar(640, 70, (556 - 80, 569 - 528))     # hint count "%3d" at x 530, y 556
    panel.alpha_composite(bar, (80, 528))
    panel.putalpha(mask)
    save(panel, 'Simon/UI/frame')
    # the hand at the centre of the ring: a brass compass rose
    s, c = surface(90, 90)
    c.arc(45, 45, 26, 0, 2 * math.pi); fill_stroke(c, rad(40, 40, 2, 28, [(0, rgb('#fff0b0')), (1, rgb('#a87a2a'))]), INK, 1.5)
    for k in range(4):
        c.save(); c.translate(45, 45); c.rotate(k * math.pi / 2)
        c.move_to(0, -42); c.line_to(8, -10); c.line_to(-8, -10); c.close_path(); c.restore()
        fill_stroke(c, lin(0, 0, 90, 90, GOLD), INK, 1.2)
    save(to_pil(s), 'Simon/Image/hand')


# ====================================================================== particles
def particles():
    for name, r, col in (('spark', 16, (1, 0.9, 0.6)), ('glow', 32, (1, 0.95, 0.8)), ('dot', 8, (1, 1, 1))):
        s, c = surface(2 * r, 2 * r)
        c.arc(r, r, r, 0, 2 * math.pi); c.set_source(rad(r, r, 0, r, [(0, col + (1,)), (0.35, col + (0.7,)), (1, col + (0,))])); c.fill()
        save(to_pil(s), f'ParticleEffectsLibrary/{name}.png')
    s, c = surface(32, 32)
    c.move_to(16, 1)
    for k in range(1, 10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = 15 if k % 2 == 0 else 6
        c.line_to(16 + rr * math.cos(a), 16 + rr * math.sin(a))
    c.close_path(); c.set_source(rad(16, 16, 1, 15, [(0, (1, 1, 0.9, 1)), (1, (1, 0.8, 0.3, 1))])); c.fill()
    save(to_pil(s), 'ParticleEffectsLibrary/star.png')
    s, c = surface(64, 64)
    c.arc(32, 32, 26, 0, 2 * math.pi); c.set_source_rgba(1, 0.95, 0.7, 0.9); c.set_line_width(5); c.stroke()
    save(to_pil(s).filter(ImageFilter.GaussianBlur(1.5)), 'ParticleEffectsLibrary/ring.png')


def main():
    global OUT
    OUT = sys.argv[1]
    study_bg = os.path.join(OUT, 'HiddenObject/Levels/Study/room.png')
    if not os.path.exists(study_bg):
        study_bg = os.path.join(OUT, 'HiddenObject/Levels/Study/room.jpg')
    flat = os.path.join(OUT, '.study_flat.png')
    room = Image.open(study_bg).convert('RGBA')
    sky = os.path.join(OUT, 'HiddenObject/Levels/Study/sky.jpg')
    if os.path.exists(sky):
        base = Image.open(sky).convert('RGBA').resize((W, H), Image.LANCZOS); base.alpha_composite(room); room = base
    room.convert('RGB').save(flat)
    save(main_frame(), 'HiddenObject/UI/Background/MainFrame.png')
    save(strike(), 'HiddenObject/Image/strikeoffimage.png')
    for st in ('normal', 'mouseover', 'mousedown'):
        save(hint_button(st), f'HiddenObject/UI/Button/hint{st}')
    dialogs()
    script_kit()
    cursors()
    load_screens(flat)
    menus(flat)
    concentration(flat)
    mastermind(flat)
    simon(flat)
    particles()
    os.remove(flat)


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""The story screens' painted frames (800 x 600, opaque), each with its caption on a parchment
strip. Indoors each frame is a close view of the thing its caption speaks of (the letter on the
study table, the note on the door, the map among the kitchen jars, the moth lock, the lantern
book, the log in the trunk, the clockwork on the bench), composed in depth with stilllife.py
against its room out of focus, its papers and their words drawn by papers.py; outdoors the
views of outdoors.py, painted as the rooms are.

    story.py OUT     needs the rooms under OUT (scenes.py runs first)
"""
import math
import os
import sys

import cairo
import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import W, H, surface, to_pil, to_cairo, rgb, rrect, lin, rad, fill_stroke  # noqa
from data import STORIES, DOOR_NOTE  # noqa: E402
import ui  # noqa: E402
import outdoors  # noqa: E402
import stilllife  # noqa: E402
import papers  # noqa: E402

INK = (0.17, 0.10, 0.06, 0.95)


def room(out, name):
    d = os.path.join(out, 'HiddenObject/Levels', name)
    if os.path.exists(os.path.join(d, 'room.jpg')):
        return Image.open(os.path.join(d, 'room.jpg')).convert('RGBA')
    base = Image.open(os.path.join(d, 'sky.jpg')).convert('RGBA').resize((W, H), Image.LANCZOS)
    base.alpha_composite(Image.open(os.path.join(d, 'room.png')).convert('RGBA'))
    return base


def caption(im, text):
    """The caption sits on a parchment strip in the lower part of the frame; the top of the
    frame darkens a little under the story screen's row of buttons (BUTTON_ROW)."""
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


def study_desk(rng):
    """The far plane of the study's writing table: the window at dusk and the panelled wall,
    out of focus; the table top in front."""
    v = stilllife.View(room(OUT, 'Study'), (10, 40, 330, 280), rng, far_blur=8, far_k=0.55, tint=(0.95, 0.9, 0.95))
    s, c = v.layer()
    stilllife.tabletop(c, 250, rng, ('#7a4a26', '#3a2010'))
    v.paste(stilllife.grained(stilllife.to_pil(s), rng, (0, 250, W, H)))
    return v


def letter(rng):
    v = study_desk(rng)
    lamp = (140, 170)
    s, c = v.layer(); stilllife.oil_lamp(c, 140, 292, 180); v.add(s, 292, lamp=(140, 60), r=1.4)
    v.flat(papers.envelope(300, 180), [(470, 250), (700, 268), (712, 392), (452, 370)])
    paper = papers.card(380, 260, [(100, 'Come to Fernhollow.\nQuickly.', 1.0), (200, '- Aunt Wren', 0.76)], 36, 0, seal=True)
    v.flat(paper, [(262, 246), (584, 226), (642, 424), (214, 440)])
    s, c = v.layer()
    stilllife.quill(c, 716, 262, 772, 104, 18); stilllife.inkwell(c, 716, 290, 38)
    v.add(s, 290, lamp=lamp, r=1.0)
    return v.done(lamp, reach=(400, 320), ambient=0.5, glows=[(140, 196, 70, (255, 190, 110), 0.35)])


def door_note(rng):
    """The study door close to: its panels and brass knob, the note pinned at eye height."""
    v = stilllife.View(room(OUT, 'Study'), (420, 20, 780, 290), rng, far_blur=9, far_k=0.5)
    s, c = v.layer()
    wood = [(0, rgb('#6a3e20')), (0.5, rgb('#8a5430')), (1, rgb('#4a2812'))]
    c.rectangle(130, -10, 560, 640); fill_stroke(c, lin(130, 0, 690, 0, wood), INK, 2)      # the door
    c.rectangle(110, -10, 20, 640); c.rectangle(690, -10, 20, 640)                          # its frame
    fill_stroke(c, lin(0, 0, 40, 0, [(0, rgb('#e6dcc6')), (1, rgb('#a89a80'))]), INK, 1.6)
    for (x, y, w, h) in ((170, 30, 210, 250), (440, 30, 210, 250), (170, 330, 210, 300), (440, 330, 210, 300)):
        c.rectangle(x, y, w, h); c.set_source_rgba(0.1, 0.05, 0.02, 0.55); c.set_line_width(6); c.stroke()
        c.rectangle(x + 4, y + 4, w - 8, h - 8); c.set_source_rgba(1, 0.8, 0.55, 0.18); c.set_line_width(2); c.stroke()
        c.rectangle(x + 14, y + 14, w - 28, h - 28)
        c.set_source(lin(x, y, x + w, y + h, [(0, rgb('#7a4a28')), (1, rgb('#50301a'))])); c.fill()
    door = stilllife.grained(to_pil(s), rng, (130, 0, 690, H), 0.2, base=8, aspect=6)
    v.add(door, None, cast=0.0)
    s, c = v.layer()
    c.arc(620, 330, 30, 0, 2 * math.pi); fill_stroke(c, stilllife.metal(590, 650, '#c8983a'), INK, 1.4)     # rose
    c.arc(614, 324, 20, 0, 2 * math.pi); fill_stroke(c, rad(606, 316, 2, 22, [(0, rgb('#fff0b8')), (0.4, rgb('#d8a848')), (1, rgb('#6a4a14'))]), INK, 1.4)
    rrect(c, 606, 376, 28, 56, 8); fill_stroke(c, stilllife.metal(606, 634, '#c8983a'), INK, 1.2)
    c.move_to(620, 392); c.line_to(620, 408); c.set_source_rgba(0.1, 0.06, 0.02, 1); c.set_line_width(5); c.stroke()
    v.add(s, None, cast=0.5)
    note = papers.card(330, 190, [(70, DOOR_NOTE[0], 1.0), (148, DOOR_NOTE[1], 0.62)], 30, 3)
    im_note = Image.new('RGBA', (W, H), (0, 0, 0, 0)); im_note.alpha_composite(note, (236, 120))
    v.add(im_note, None, cast=0.35)
    s, c = v.layer()
    c.arc(404, 134, 7, 0, 2 * math.pi); fill_stroke(c, rad(401, 131, 1, 8, [(0, rgb('#f0c0a0')), (1, rgb('#8a2a1a'))]), INK, 1)
    v.add(s, None, cast=0.6)
    return v.done((300, 80), reach=(460, 380), ambient=0.55)


def great_lantern(rng):
    """The dark lantern on the study table, a picture of the lighthouse leaning behind it, a
    candle the only light."""
    v = study_desk(rng)
    lamp = (170, 210)
    pic = outdoors.lighthouse(np.random.default_rng(3), lit=False).resize((260, 195), Image.LANCZOS)
    s, c = surface(300, 235)
    c.rectangle(0, 0, 300, 235); fill_stroke(c, stilllife.metal(0, 300, '#a87a2a'), INK, 2)
    c.rectangle(16, 16, 268, 203); c.set_source_rgba(0.2, 0.12, 0.04, 1); c.fill()
    framed = to_pil(s); framed.alpha_composite(pic.convert('RGBA'), (20, 20))
    lay = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    lay.alpha_composite(framed.transform((300, 235), Image.PERSPECTIVE,
                                         stilllife.perspective_coeffs([(0, 0), (300, 6), (300, 229), (0, 235)], 300, 235),
                                         Image.BICUBIC), (420, 70))
    v.add(lay, 300, lamp=lamp, r=1.6, cast=0.3)
    s, c = v.layer(); stilllife.lantern(c, 360, 392, 250, lit=False); v.add(s, 392, lamp=lamp)
    s, c = v.layer()
    rrect(c, 150, 236, 28, 80, 4)
    fill_stroke(c, lin(150, 0, 178, 0, [(0, rgb('#e8dcc0')), (0.4, rgb('#fff8e8')), (1, rgb('#a89878'))]), INK, 1.2)
    stilllife.ellipse(c, 164, 318, 44, 11); fill_stroke(c, stilllife.metal(120, 208, '#c8983a'), INK, 1.2)
    c.move_to(164, 236); c.line_to(164, 228); c.set_source_rgba(0.1, 0.05, 0.02, 1); c.set_line_width(2); c.stroke()
    stilllife.flame(c, 164, 230, 26)
    v.add(s, 322, lamp=(164, 150), r=0.8)
    s, c = v.layer()                                       # a box of matches, two lying beside it
    c.move_to(520, 352); c.line_to(640, 344); c.line_to(656, 376); c.line_to(528, 386); c.close_path()
    fill_stroke(c, lin(520, 0, 660, 0, [(0, rgb('#c8402a')), (1, rgb('#8a2a1a'))]), INK, 1.3)
    c.move_to(528, 386); c.line_to(656, 376); c.line_to(656, 384); c.line_to(528, 394); c.close_path()
    fill_stroke(c, rgb('#4a2010'), INK, 1.1)
    c.move_to(556, 356); c.line_to(620, 352); c.line_to(628, 372); c.line_to(560, 377); c.close_path()
    fill_stroke(c, rgb('#e8d8b0'), (0.3, 0.2, 0.1, 0.6), 1)
    for (x0, y0, x1, y1) in ((670, 360, 742, 350), (676, 376, 744, 384)):
        c.move_to(x0, y0); c.line_to(x1, y1); c.set_source_rgba(*INK); c.set_line_width(5); c.stroke()
        c.move_to(x0, y0); c.line_to(x1, y1); c.set_source_rgba(*rgb('#e8d0a0')); c.set_line_width(3); c.stroke()
        stilllife.ellipse(c, x1, y1, 5, 4); fill_stroke(c, rgb('#8a1a10'), INK, 1)
    v.add(s, None, cast=0.45)
    return v.done(lamp, reach=(330, 280), ambient=0.42, tint=(1.05, 0.92, 0.8), glows=[(164, 216, 60, (255, 180, 90), 0.45)])


def kitchen_map(rng):
    """The map unfolded on the kitchen counter, the jars it lay behind pushed aside."""
    v = stilllife.View(room(OUT, 'Kitchen'), (60, 20, 520, 300), rng, far_blur=7, far_k=0.7, tint=(1.0, 0.97, 0.9))
    lamp = (420, 40)
    s, c = v.layer()
    stilllife.tabletop(c, 236, rng, ('#d9cdb0', '#8a7e62'), boards=5)
    v.paste(stilllife.grained(to_pil(s), rng, (0, 236, W, H), 0.1, base=16, aspect=2))
    jars = [(90, '#b06a2a', '#b8322a', 0.8), (200, '#e8dcc0', '#3a6a4a', 0.6), (650, '#6a8a3a', '#b8322a', 0.7), (740, '#8a3020', '#d8c8a0', 0.5)]
    for x, fill, lid, level in jars:
        s, c = v.layer()
        stilllife.glass_jar(c, x, 300, 90, 150, fill, lid, level, rng)
        v.add(s, 300, lamp=lamp, r=1.2 if x in (90, 740) else 0.6)
    v.flat(papers.grounds_map(0), [(214, 262), (610, 250), (672, 448), (170, 468)], cast=0.5)
    s, c = v.layer()
    stilllife.glass_jar(c, 60, 620, 150, 250, '#c89a4a', '#3a6a4a', 0.7, rng)
    v.add(s, 620, lamp=lamp, r=5)                         # a jar close to the eye, out of focus
    return v.done(lamp, reach=(520, 420), ambient=0.66, tint=(1.04, 0.98, 0.88))


def greenhouse_lock(rng):
    """The greenhouse door close to: white-painted glazing bars, the plants blurred beyond the
    glass, the moth lock hanging from the hasp."""
    v = stilllife.View(room(OUT, 'Greenhouse'), (200, 40, 600, 340), rng, far_blur=6, far_k=0.85, tint=(0.9, 1.0, 0.92))
    s, c = v.layer()
    white = lin(0, 0, 40, 0, [(0, rgb('#f4f2e8')), (1, rgb('#b8b8a8'))])
    for x in (60, 600):
        c.rectangle(x, -10, 36, 620); fill_stroke(c, white, INK, 1.6)
    for y in (110, 330):
        c.rectangle(-10, y, 820, 28); fill_stroke(c, lin(0, y, 0, y + 28, [(0, rgb('#f4f2e8')), (1, rgb('#a8a898'))]), INK, 1.6)
    for x0 in (96, 440, 636):                                      # the glass's sheen
        c.move_to(x0 + 30, 0); c.line_to(x0 + 150, 600); c.line_to(x0 + 190, 600); c.line_to(x0 + 70, 0); c.close_path()
        c.set_source_rgba(1, 1, 1, 0.08); c.fill()
    # the frame's post and the door's stile, painted wood, the gap between them in shadow
    for (x0, x1) in ((170, 302), (328, 440)):
        c.rectangle(x0, -10, x1 - x0, 620)
        fill_stroke(c, lin(x0, 0, x1, 0, [(0, rgb('#ece8da')), (0.3, rgb('#f6f4ea')), (1, rgb('#a8a496'))]), INK, 1.8)
        c.move_to(x0 + 10, -10); c.line_to(x0 + 10, 610); c.set_source_rgba(0.3, 0.3, 0.25, 0.25); c.set_line_width(1.2); c.stroke()
    c.rectangle(302, -10, 26, 620); c.set_source(lin(302, 0, 328, 0, [(0, (0.08, 0.1, 0.06, 0.95)), (1, (0.2, 0.22, 0.16, 0.9))])); c.fill()
    for _ in range(14):                                            # where the paint has flaked to the wood
        x = float(rng.choice([rng.uniform(176, 296), rng.uniform(334, 434)])); y = float(rng.uniform(0, 600))
        c.save(); c.translate(x, y); c.scale(float(rng.uniform(3, 9)), float(rng.uniform(1.5, 4)))
        c.new_sub_path(); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    c.set_source_rgba(*rgb('#8a7a5a', 0.55)); c.fill()
    door = stilllife.grained(to_pil(s), rng, (160, 0, 450, H), 0.08, base=6, aspect=8)
    v.add(door, None, cast=0.3)
    s, c = v.layer()                                               # hasp and staple
    rrect(c, 180, 190, 140, 40, 8); fill_stroke(c, stilllife.metal(180, 320, '#6a6a6a'), INK, 1.5)
    rrect(c, 336, 186, 60, 48, 6); fill_stroke(c, stilllife.metal(336, 396, '#6a6a6a'), INK, 1.5)
    for (x, y) in ((196, 210), (300, 210), (380, 198), (380, 222)):
        c.arc(x, y, 5, 0, 2 * math.pi); fill_stroke(c, rgb('#b8b4a8'), INK, 1)
    c.move_to(330, 196); c.curve_to(348, 196, 352, 228, 330, 228); c.set_source_rgba(*INK); c.set_line_width(9); c.stroke()
    c.set_source_rgba(*rgb('#8a8a88')); c.set_line_width(6); c.move_to(330, 196); c.curve_to(348, 196, 352, 228, 330, 228); c.stroke()
    v.add(s, None, cast=0.5)
    s, c = v.layer(); stilllife.moth_lock(c, 344, 248, 1.25); v.add(s, None, cast=0.55)
    s, c = v.layer()
    c.move_to(640, 40); c.curve_to(700, 80, 760, 100, 820, 90); c.curve_to(760, 130, 700, 120, 640, 40)
    c.move_to(680, 600); c.curve_to(700, 520, 760, 470, 820, 460); c.curve_to(780, 520, 730, 560, 720, 600)
    fill_stroke(c, lin(640, 0, 820, 0, [(0, rgb('#6aa04a')), (1, rgb('#2a5a22'))]), INK, 1.4)
    v.add(s, None, r=5)                                            # leaves near the eye
    return v.done((500, 120), reach=(480, 380), ambient=0.7, tint=(0.96, 1.02, 0.94))


# The left page of the lantern book, line by line as it is set (centred on the page).
LANTERN_PAGE = ['When fog comes in from the north',
                'the keeper climbs the stair,',
                'trims the wick and fills the lamp',
                'with oil, and lights the lantern',
                'high above the hollow. Its glass',
                'was ground in the town below,',
                'its brass was cast at the forge,',
                'and its bell was hung beside it',
                'to ring where the light is lost.',
                'So long as it burns, no ship',
                'will founder on the rocks, and',
                'all who wander will come home.']

# The page of Aunt Wren's log before her last one.
LOG_PAGE = ['13th of October. Fog at dusk.',
            'Trimmed the wick, polished the',
            'brass; the bell rang true. The',
            'chimney glass has cracked: I',
            'must send to town for more.']


def margin_note(rng):
    """Aunt Wren's lantern book open on the attic table: the drawing of the lantern, her words
    written slantwise in the margin under it, the lamp burning beside the book."""
    v = stilllife.View(room(OUT, 'Attic'), (140, 40, 560, 330), rng, far_blur=8, far_k=0.5)
    lamp = (640, 200)
    s, c = v.layer(); stilllife.tabletop(c, 240, rng, ('#6a4426', '#2e1a0c')); v.paste(stilllife.grained(to_pil(s), rng, (0, 240, W, H)))
    ink = (60, 34, 20, 235)
    body = [(64 + k * 24, ln, 15, ui.SERIF, (70, 50, 35, 200), 0) for k, ln in enumerate(LANTERN_PAGE)]
    right = [(62, 'The Lantern', 24, ui.SERIF, ink, 0),
             (322, 'The lantern needs its glass,\nits flame and its song.', 21, papers.HAND, (40, 40, 90, 240), 4)]
    left = body
    page = papers.open_book(640, 400, left, right, rng)
    d, c = surface(640, 400)                                  # the drawing of the lantern
    stilllife.lantern(c, 478, 262, 170, lit=False, paint='#c8b89a')
    sketch = to_pil(d).convert('LA').convert('RGBA')
    a = np.asarray(sketch).astype(np.float32); a[..., 3] *= 0.6; a[..., :3] = a[..., :3] * 0.5 + np.array([110, 80, 50]) * 0.5
    page.alpha_composite(Image.fromarray(a.astype(np.uint8), 'RGBA'))
    v.flat(page, [(120, 250), (610, 238), (690, 452), (56, 468)])
    s, c = v.layer(); stilllife.lantern(c, 690, 330, 200, lit=True); v.add(s, 330, lamp=(690, 120), r=1.4)
    return v.done(lamp, reach=(420, 330), ambient=0.45, glows=[(690, 270, 70, (255, 190, 100), 0.3)])


def trunk_log(rng):
    """The attic trunk opened: its lid lined with faded paper, a folded blanket, and on it Aunt
    Wren's log, open at the last page she wrote."""
    v = stilllife.View(room(OUT, 'Attic'), (60, 200, 460, 500), rng, far_blur=9, far_k=0.45)
    lamp = (200, 60)
    s, c = v.layer()
    wood = [(0, rgb('#6a3e1e')), (1, rgb('#3a200e'))]
    c.move_to(70, 190); c.line_to(730, 190); c.line_to(760, 30); c.line_to(40, 30); c.close_path()           # the lid, open
    fill_stroke(c, lin(0, 30, 0, 190, wood), INK, 2)
    c.move_to(108, 172); c.line_to(692, 172); c.line_to(712, 56); c.line_to(88, 56); c.close_path()         # its paper lining
    fill_stroke(c, lin(0, 56, 0, 172, [(0, rgb('#d8c49a')), (1, rgb('#a08860'))]), INK, 1.4)
    for k in range(7):                                         # the lining's faded sprigs
        for j in range(3):
            x, y = 140 + k * 76 + j * 12, 78 + j * 34
            c.move_to(x, y + 10); c.curve_to(x + 4, y + 2, x + 10, y, x + 14, y - 2)
    c.set_source_rgba(0.45, 0.35, 0.2, 0.35); c.set_line_width(1.6); c.stroke()
    for x in (40, 700):                                        # brass corners on the lid
        c.move_to(x, 30); c.line_to(x + 60, 30); c.line_to(x + 60 - (x == 700) * 0, 30); c.close_path()
    for (x0, sx) in ((40, 1), (760, -1)):
        c.move_to(x0, 30); c.line_to(x0 + sx * 56, 30); c.line_to(x0 + sx * 46, 60); c.close_path()
        fill_stroke(c, stilllife.metal(min(x0, x0 + sx * 56), max(x0, x0 + sx * 56), '#a87a2a'), INK, 1.2)
    c.rectangle(40, 190, 720, 150); c.set_source(lin(0, 190, 0, 340, [(0, rgb('#1a0e06')), (1, rgb('#3a2210'))])); c.fill()  # inside
    c.move_to(40, 340); c.curve_to(200, 300, 600, 300, 760, 340); c.line_to(760, 250); c.curve_to(560, 220, 240, 220, 40, 250); c.close_path()
    fill_stroke(c, lin(0, 220, 0, 340, [(0, rgb('#7a3a3a')), (1, rgb('#4a1e1e'))]), INK, 1.4)           # the blanket
    for k in range(4):
        c.move_to(60, 262 + k * 20); c.curve_to(260, 238 + k * 18, 560, 238 + k * 18, 740, 262 + k * 20)
    c.set_source_rgba(0.9, 0.75, 0.5, 0.25); c.set_line_width(3); c.stroke()
    c.rectangle(20, 330, 760, 280); fill_stroke(c, lin(0, 330, 0, 600, [(0, rgb('#7a4a26')), (1, rgb('#3a200e'))]), INK, 2)   # the front
    for x in (150, 610):                                       # leather straps
        c.rectangle(x, 330, 44, 280); fill_stroke(c, lin(x, 0, x + 44, 0, [(0, rgb('#3a2214')), (0.4, rgb('#5a3a22')), (1, rgb('#24140a'))]), INK, 1.4)
        c.rectangle(x + 6, 372, 32, 26); c.set_source_rgba(*INK); c.set_line_width(5); c.stroke()
        c.rectangle(x + 6, 372, 32, 26); c.set_source(stilllife.metal(x, x + 44, '#a87a2a')); c.set_line_width(3); c.stroke()
    for (x0, sx) in ((20, 1), (780, -1)):                      # brass corner caps
        c.move_to(x0, 330); c.line_to(x0 + sx * 70, 330); c.line_to(x0, 400); c.close_path()
        fill_stroke(c, stilllife.metal(min(x0, x0 + sx * 70), max(x0, x0 + sx * 70), '#a87a2a'), INK, 1.2)
    rrect(c, 370, 326, 60, 74, 8); fill_stroke(c, stilllife.metal(370, 430, '#b88a3a'), INK, 1.4)           # the lock plate
    c.arc(400, 352, 6, 0, 2 * math.pi); c.move_to(397, 354); c.line_to(395, 372); c.line_to(405, 372); c.line_to(403, 354); c.close_path()
    c.set_source_rgba(0.08, 0.04, 0.02, 1); c.fill()
    c.rectangle(20, 330, 760, 6); c.set_source_rgba(1, 0.85, 0.6, 0.3); c.fill()
    v.add(stilllife.grained(to_pil(s), rng, (0, 0, W, H), 0.14, base=10, aspect=0.3), None, cast=0)
    log = [(70 + k * 22, ln, 14, ui.SERIF, (70, 50, 35, 190), 0) for k, ln in enumerate(LOG_PAGE)]
    right = [(60, '14th of October', 18, papers.HAND, (40, 40, 90, 230), 0),
             (150, 'The last piece\nwaits by the sea.', 30, papers.HAND, (40, 40, 90, 245), -2), (250, '- W.', 22, papers.HAND, (40, 40, 90, 230), 0)]
    page = papers.open_book(560, 330, log + [(230, 'Lamp oil, wicks, a\nnew chimney glass.', 17, papers.HAND, (40, 40, 90, 220), 0)], right, rng,
                     cover='#2a4a3a')
    v.flat(page, [(170, 206), (640, 196), (700, 420), (120, 432)], cast=0.6)
    return v.done(lamp, reach=(520, 420), ambient=0.5, tint=(1.05, 0.93, 0.8))


def workbench(rng):
    """The workshop bench: a clockwork half put together, its brass wheels meshing on their
    plate, springs and a spanner beside it, the fogged window beyond."""
    v = stilllife.View(room(OUT, 'Workshop'), (0, 60, 420, 360), rng, far_blur=7, far_k=0.55, tint=(0.92, 0.94, 1.0))
    lamp = (420, 40)
    s, c = v.layer()                                      # fog pressing at the window
    c.rectangle(40, 0, 190, 250); c.set_source(rad(130, 110, 10, 170, [(0, (0.82, 0.86, 0.9, 0.75)), (1, (0.7, 0.75, 0.82, 0.2))])); c.fill()
    v.paste(to_pil(s), 12)
    s, c = v.layer(); stilllife.tabletop(c, 280, rng, ('#9a6a3a', '#4a2e16')); v.paste(stilllife.grained(to_pil(s), rng, (0, 280, W, H)))
    s, c = v.layer()                                      # the movement's back plate on its feet
    rrect(c, 230, 100, 340, 240, 18); fill_stroke(c, lin(230, 100, 570, 340, [(0, rgb('#7a7870')), (0.5, rgb('#4a4840')), (1, rgb('#26241e'))]), INK, 2)
    for (x, y) in ((250, 120), (550, 120), (250, 320), (550, 320)):
        c.arc(x, y, 6, 0, 2 * math.pi); fill_stroke(c, rgb('#6a5a4a'), INK, 1)
    c.rectangle(250, 340, 30, 20); c.rectangle(520, 340, 30, 20); fill_stroke(c, rgb('#6a4a1a'), INK, 1.4)
    v.add(s, 360, lamp=lamp, r=0.6)
    s, c = v.layer()
    # wheels of one tooth size, their pitch circles touching, so their teeth mesh
    stilllife.gear(c, 340, 214, 92, 22, turn=0.0)
    stilllife.gear(c, 340 + 138 * math.cos(-0.45), 214 + 138 * math.sin(-0.45), 56, 13, col='#b8883a', turn=0.2)
    stilllife.gear(c, 340 + 126 * math.cos(0.62), 214 + 126 * math.sin(0.62), 44, 11, col='#d8a850', turn=0.1)
    v.add(s, None, cast=0.45)
    s, c = v.layer()
    stilllife.spring(c, 80, 366, 220, 16, turns=11)
    stilllife.gear(c, 650, 330, 40, 12, col='#c09040', spokes=4)
    v.add(s, 384, lamp=lamp)
    s, c = v.layer()                                       # a spanner lying at the front
    c.move_to(560, 396); c.line_to(700, 358); c.line_to(706, 372); c.line_to(566, 410); c.close_path()
    fill_stroke(c, stilllife.metal(560, 706, '#8a8e94'), INK, 1.3)
    c.arc(716, 358, 18, 0, 2 * math.pi); fill_stroke(c, stilllife.metal(698, 734, '#8a8e94'), INK, 1.3)
    c.arc(724, 350, 9, 0, 2 * math.pi); c.set_source_rgba(*rgb('#6a4426')); c.fill()
    v.add(s, None, cast=0.5)
    return v.done(lamp, reach=(460, 360), ambient=0.55, tint=(1.04, 0.96, 0.86))


def homecoming(rng):
    """The boat tied up at the end of the pier in the last of the evening, the lighthouse
    burning across the water, Aunt Wren's lantern and travelling bag set down on the boards."""
    sky = outdoors.backdrop(rng, '#1a2450', '#6a5a8a', '#f0a070', sea=(400, '#3a5a7a', '#0e1e30'), sun=(860, 400, 26, '#ffe0a0'))
    s = to_cairo(sky); c = cairo.Context(s)
    c.move_to(20, 318); c.curve_to(100, 290, 220, 284, 330, 304); c.line_to(330, 316); c.line_to(20, 316); c.close_path()
    c.set_source_rgba(*rgb('#2a2a3a')); c.fill()
    outdoors.lighthouse_tower(c, 200, 300, 90)
    outdoors.beam(c, outdoors.lamp_room(200, 300, 90), 800, 70, 0.3)
    v = stilllife.View(to_pil(s), (0, 0, W, H), rng, far_blur=2.2, far_k=0.95, tint=(1.0, 0.96, 0.95))
    s, c = v.layer()
    outdoors.boat(c, 250, 420, 300, lantern=False, hull=('#e8e0cc', '#b8ac94', '#4a4438'))
    c.move_to(370, 366); c.curve_to(410, 396, 450, 330, 478, 318); c.set_source_rgba(*rgb('#c8b48a')); c.set_line_width(3); c.stroke()
    for k in range(4):
        c.move_to(110 - k * 20, 430 + k * 8); c.curve_to(180, 440 + k * 8, 330, 440 + k * 8, 400 + k * 20, 430 + k * 8)
    c.set_source_rgba(0.8, 0.85, 0.95, 0.3); c.set_line_width(1.4); c.stroke()
    v.add(s, None, cast=0.0, r=0.6)
    s, c = v.layer()
    c.move_to(440, 360); c.line_to(800, 340); c.line_to(800, 600); c.line_to(330, 600); c.close_path()         # the pier's boards
    fill_stroke(c, lin(0, 340, 0, 600, [(0, rgb('#8a6a4a')), (1, rgb('#4a3220'))]), INK, 1.8)
    for k in range(1, 12):
        t = k / 12.0
        c.move_to(440 + 360 * t, 360 - 20 * t); c.line_to(330 + 470 * t, 600)
    c.set_source_rgba(0.15, 0.08, 0.03, 0.6); c.set_line_width(1.4); c.stroke()
    c.move_to(330, 600); c.line_to(440, 360); c.line_to(430, 360); c.line_to(316, 600); c.close_path(); c.set_source_rgba(*rgb('#2a1a0c')); c.fill()
    c.rectangle(470, 300, 26, 76); fill_stroke(c, stilllife.metal(470, 496, '#6a4a30'), INK, 1.4)            # a bollard post
    v.add(stilllife.grained(to_pil(s), rng, (0, 0, W, H), 0.18, base=10, aspect=0.3), None, cast=0.3)
    s, c = v.layer()                                       # the carpet bag
    c.move_to(630, 430); c.curve_to(626, 370, 650, 350, 690, 350); c.line_to(750, 350); c.curve_to(790, 350, 806, 370, 802, 430); c.close_path()
    fill_stroke(c, lin(630, 350, 802, 430, [(0, rgb('#9a3a2a')), (0.5, rgb('#6a2a3a')), (1, rgb('#3a1420'))]), INK, 1.6)
    for k in range(6):
        c.move_to(640 + k * 28, 362); c.line_to(640 + k * 28, 428)
    c.set_source_rgba(0.9, 0.7, 0.3, 0.35); c.set_line_width(3); c.stroke()
    c.rectangle(650, 344, 132, 12); fill_stroke(c, stilllife.metal(650, 782, '#a87a2a'), INK, 1.2)
    c.move_to(682, 346); c.curve_to(686, 310, 746, 310, 750, 346); c.set_source_rgba(*INK); c.set_line_width(8); c.stroke()
    c.move_to(682, 346); c.curve_to(686, 310, 746, 310, 750, 346); c.set_source_rgba(*rgb('#4a2a14')); c.set_line_width(5); c.stroke()
    v.add(s, 430, lamp=(520, 250))
    s, c = v.layer(); stilllife.lantern(c, 566, 430, 150, lit=True); v.add(s, 430, lamp=(566, 330))
    return v.done((520, 350), reach=(380, 280), ambient=0.78, tint=(1.02, 0.95, 0.94), glows=[(566, 370, 70, (255, 190, 100), 0.35)])


BUTTON_ROW = (10, 64)       # the story screen's buttons cover y 10..64 across the frame's top


def title_card(rng, logo=True):
    """The last picture: the house with every window lit, the game's title in the sky beside
    the tower, clear of the buttons above it."""
    im = outdoors.house(rng, lit=True)
    if logo:
        im.alpha_composite(ui.logo(340, 132), (448, BUTTON_ROW[1] + 6))
    return im


OUT = 'assets'


def frames():
    """Each frame draws from its own seeded generator, so changing one leaves the others be."""
    def r(seed):
        return np.random.default_rng(seed)
    lit_house = title_card(r(18))
    return {
        'Opening': [letter(r(11)), outdoors.house(r(12), lit=False), door_note(r(13)), great_lantern(r(14))],
        'ActOne': [kitchen_map(r(21)), greenhouse_lock(r(22)), margin_note(r(23))],
        'ActTwo': [trunk_log(r(31)), workbench(r(32)), grade(outdoors.lighthouse(r(33), lit=False), 0.95, vignette=False)],
        'Ending': [grade(outdoors.lighthouse(r(15), lit=True), 1.0, vignette=False), grade(outdoors.night_sea(r(16)), 1.0, vignette=False),
                   homecoming(r(17)), lit_house],
    }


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

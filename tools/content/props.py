"""Everyday clutter painted here rather than taken from clip art: jars, books, pots, crates and
the like that fill a room's shelves, walls and floor around the things to find. Each prop is
(shown name, painter, height in pixels, how it rests: 'stand' on a surface, 'raised' on one
that is not the floor, or 'hang' on a wall or rail); a painter draws into a cairo context of the given size with a generator for its
variations."""
import math

from paint import rgb, lin, rad, rrect, fill_stroke

INK = (0.17, 0.10, 0.06, 0.95)


def _shade(col, k):
    return tuple(min(1.0, c * k) for c in col[:3]) + (1.0,)


def _pick(rng, cols):
    return rgb(cols[int(rng.integers(len(cols)))])


def _body(c, x0, x1, col, y0=0, y1=None):
    return lin(x0, 0, x1, 0, [(0, _shade(col, 0.65)), (0.35, _shade(col, 1.15)), (1, _shade(col, 0.55))])


def _box(rng, w, h, lo=0.6):
    """A narrower or lower part of the w x h box, its foot on the bottom edge: the props of one
    kind differ in shape as well as colour."""
    bw = w * float(rng.uniform(lo, 1.0)); bh = h * float(rng.uniform(lo + 0.1, 1.0))
    return (w - bw) / 2, h - bh, bw, bh


def jar(c, w, h, rng):
    col = _pick(rng, ['#c0392b', '#e67e22', '#8e44ad', '#d4ac0d', '#6e2c00', '#27ae60'])
    x, y, w, h = _box(rng, w, h)
    c.translate(x, y)
    neck = float(rng.uniform(0, 0.2)) * w
    rrect(c, 2, h * 0.22, w - 4, h * 0.76, w * float(rng.uniform(0.08, 0.3)))
    fill_stroke(c, _body(c, 2, w - 2, col), INK, 1.2)
    if rng.random() < 0.5:      # a screw lid, or a cloth tied over the mouth
        rrect(c, 1 + neck, h * 0.08, w - 2 - 2 * neck, h * 0.16, 2)
        fill_stroke(c, _body(c, 1, w - 1, _pick(rng, ['#d8c8a0', '#b03a2e', '#e8e0d0', '#5a6a7a'])), INK, 1.1)
    else:
        c.move_to(neck - 2, h * 0.3); c.curve_to(neck, h * 0.02, w - neck, h * 0.02, w - neck + 2, h * 0.3)
        c.line_to(w - neck - 3, h * 0.24); c.line_to(neck + 3, h * 0.24); c.close_path()
        fill_stroke(c, _pick(rng, ['#e8e0d0', '#c0463a', '#d8c090']), INK, 1.0)
    if rng.random() < 0.7:
        c.rectangle(w * 0.22, h * 0.45, w * 0.56, h * 0.24); fill_stroke(c, rgb('#f2ead8'), INK, 0.8)
    c.rectangle(w * 0.2, h * 0.28, w * 0.1, h * 0.6); c.set_source_rgba(1, 1, 1, 0.35); c.fill()


def bottle(c, w, h, rng):
    col = _pick(rng, ['#1e5631', '#2e4053', '#7b241c', '#a04000', '#196f3d'])
    x, y, w, h = _box(rng, w, h, 0.7)
    c.translate(x, y)
    c.move_to(w * 0.38, 1); c.line_to(w * 0.62, 1); c.line_to(w * 0.62, h * 0.3)
    c.curve_to(w - 1, h * 0.36, w - 1, h * 0.42, w - 1, h * 0.5); c.line_to(w - 1, h - 2); c.line_to(1, h - 2)
    c.line_to(1, h * 0.5); c.curve_to(1, h * 0.42, 1, h * 0.36, w * 0.38, h * 0.3); c.close_path()
    fill_stroke(c, _body(c, 1, w - 1, col), INK, 1.1)
    c.rectangle(w * 0.15, h * 0.58, w * 0.7, h * 0.22); fill_stroke(c, rgb('#efe3c2'), INK, 0.8)
    c.rectangle(w * 0.2, h * 0.4, w * 0.08, h * 0.5); c.set_source_rgba(1, 1, 1, 0.3); c.fill()


def books(c, w, h, rng):
    """A pile of books lying flat."""
    y = h
    n = max(2, int(h // 9))
    for i in range(n):
        bh = h / n
        bw = w * float(rng.uniform(0.78, 1.0))
        x = (w - bw) * float(rng.uniform(0, 1))
        col = _pick(rng, ['#7d1f1f', '#1f3b6b', '#2f5a2f', '#8a6a1f', '#5b2e5e', '#6b3a1a', '#234f4f'])
        c.rectangle(x + 1, y - bh, bw - 2, bh - 0.5)
        fill_stroke(c, lin(0, y - bh, 0, y, [(0, _shade(col, 1.2)), (1, _shade(col, 0.6))]), INK, 1.0)
        c.rectangle(x + bw - 6, y - bh + 2, 4, bh - 4); c.set_source_rgba(*rgb('#f2ead8')); c.fill()
        y -= bh


def bookrow(c, w, h, rng):
    """Books standing side by side."""
    x = 1
    while x < w - 5:
        bw = float(rng.uniform(5, 10)); bh = h * float(rng.uniform(0.72, 1.0))
        col = _pick(rng, ['#7d1f1f', '#1f3b6b', '#2f5a2f', '#8a6a1f', '#5b2e5e', '#6b3a1a', '#234f4f', '#3a3a3a'])
        c.rectangle(x, h - bh, min(bw, w - 1 - x), bh - 1)
        fill_stroke(c, lin(x, 0, x + bw, 0, [(0, _shade(col, 0.6)), (0.4, col), (1, _shade(col, 0.5))]), INK, 0.9)
        c.rectangle(x + 1, h - bh + 4, max(1, bw - 2), 2); c.set_source_rgba(*rgb('#d8b860', 0.8)); c.fill()
        x += bw


def vase(c, w, h, rng):
    col = _pick(rng, ['#2e86c1', '#a93226', '#117a65', '#d4ac0d', '#6c3483'])
    x, y, w, h = _box(rng, w, h, 0.55)
    c.translate(x, y)
    c.move_to(w * 0.3, 1); c.line_to(w * 0.7, 1); c.curve_to(w * 0.6, h * 0.25, w, h * 0.45, w * 0.9, h * 0.75)
    c.curve_to(w * 0.85, h - 1, w * 0.15, h - 1, w * 0.1, h * 0.75); c.curve_to(0, h * 0.45, w * 0.4, h * 0.25, w * 0.3, 1)
    c.close_path(); fill_stroke(c, _body(c, 0, w, col), INK, 1.2)
    c.move_to(w * 0.15, h * 0.55); c.curve_to(w * 0.4, h * 0.48, w * 0.6, h * 0.62, w * 0.85, h * 0.55)
    c.set_source_rgba(*rgb('#f4e4b0', 0.8)); c.set_line_width(2); c.stroke()


def pot(c, w, h, rng):
    """A terracotta flower pot with leaves."""
    leaf = _pick(rng, ['#2f6a2a', '#3a7a3a', '#4a8a2a'])
    for k in range(7):
        a = math.radians(-90 + float(rng.uniform(-65, 65)))
        ln = h * float(rng.uniform(0.45, 0.6))
        tx, ty = w / 2 + ln * math.cos(a), h * 0.5 + ln * math.sin(a)
        c.move_to(w / 2, h * 0.5); c.curve_to(w / 2 - 5, h * 0.35, tx - 4, ty + 4, tx, ty)
        c.curve_to(tx + 4, ty + 5, w / 2 + 5, h * 0.35, w / 2, h * 0.5)
        fill_stroke(c, _shade(leaf, float(rng.uniform(0.8, 1.3))), INK, 0.9)
    c.move_to(w * 0.08, h * 0.5); c.line_to(w * 0.92, h * 0.5); c.line_to(w * 0.78, h - 1); c.line_to(w * 0.22, h - 1)
    c.close_path(); fill_stroke(c, _body(c, w * 0.08, w * 0.92, rgb('#c8663a')), INK, 1.2)
    rrect(c, w * 0.04, h * 0.47, w * 0.92, h * 0.1, 2); fill_stroke(c, rgb('#d07a48'), INK, 1)


def tin(c, w, h, rng, fit=True):
    col = _pick(rng, ['#9aa5ad', '#b03a2e', '#2e4053', '#d4ac0d', '#1e8449'])
    if fit:
        x, y, w, h = _box(rng, w, h, 0.55)
        c.translate(x, y)
    c.rectangle(1, h * 0.1, w - 2, h * 0.88); fill_stroke(c, _body(c, 1, w - 1, col), INK, 1.1)
    c.save(); c.translate(w / 2, h * 0.1); c.scale((w - 2) / 2, h * 0.07); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    fill_stroke(c, _shade(rgb('#c8ccd0'), 1.0), INK, 0.9)
    c.rectangle(1, h * 0.38, w - 2, h * 0.3); fill_stroke(c, rgb('#efe3c2'), INK, 0.7)


def plate(c, w, h, rng):
    """A plate standing on its rim."""
    col = _pick(rng, ['#2e86c1', '#1f618d', '#a93226', '#117a65'])
    r = min(w, h) / 2 - 1
    c.arc(w / 2, h / 2, r, 0, 2 * math.pi); fill_stroke(c, rad(w / 2, h / 2, r * 0.2, r, [(0, rgb('#fbf6ea')), (1, rgb('#d8d0c0'))]), INK, 1.1)
    c.arc(w / 2, h / 2, r * 0.82, 0, 2 * math.pi); c.set_source_rgba(*col); c.set_line_width(max(1.5, r * 0.1)); c.stroke()


def bowl(c, w, h, rng):
    col = _pick(rng, ['#f0e6d0', '#c0392b', '#2e86c1', '#d4ac0d'])
    c.move_to(1, h * 0.2); c.curve_to(2, h * 1.05, w - 2, h * 1.05, w - 1, h * 0.2); c.close_path()
    fill_stroke(c, _body(c, 0, w, col), INK, 1.2)
    c.save(); c.translate(w / 2, h * 0.2); c.scale(w / 2 - 1, h * 0.16); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    fill_stroke(c, _shade(col, 0.7), INK, 1)


def sack(c, w, h, rng):
    """A burlap sack tied at the neck with twine, its mouth frilled above the tie, slumped and
    creased below it, a weave over the cloth and a stencilled band across it."""
    col = _pick(rng, ['#b89a6a', '#a8885a', '#c8ac7a'])
    x, y, w, h = _box(rng, w, h, 0.7)
    c.translate(x, y)
    neck = h * float(rng.uniform(0.2, 0.28))
    # the mouth above the tie: the cloth gathered into a short frill
    c.move_to(w * 0.36, neck); c.curve_to(w * 0.22, neck * 0.6, w * 0.24, neck * 0.2, w * 0.34, neck * 0.3)
    c.curve_to(w * 0.4, 0, w * 0.56, 0, w * 0.58, neck * 0.3); c.curve_to(w * 0.7, neck * 0.15, w * 0.8, neck * 0.6, w * 0.64, neck)
    c.close_path()
    fill_stroke(c, _body(c, w * 0.22, w * 0.8, col), INK, 1.1)
    # the body: shoulders from the tie, full straight sides, slumped at the foot
    c.move_to(w * 0.38, neck); c.curve_to(w * 0.1, neck + h * 0.06, w * 0.06, h * 0.3, w * 0.06, h * 0.5)
    c.curve_to(w * 0.05, h * 0.75, 0, h * 0.92, w * 0.08, h * 0.97)
    c.curve_to(w * 0.3, h, w * 0.7, h, w * 0.92, h * 0.97)
    c.curve_to(w, h * 0.92, w * 0.95, h * 0.75, w * 0.94, h * 0.5)
    c.curve_to(w * 0.94, h * 0.3, w * 0.9, neck + h * 0.06, w * 0.62, neck); c.close_path()
    c.save(); c.clip_preserve()
    c.set_source(rad(w * 0.38, h * 0.45, w * 0.05, w * 0.75, [(0, _shade(col, 1.18)), (0.6, col), (1, _shade(col, 0.6))])); c.fill()
    for k in range(int(w / 3) + 1):      # the weave
        c.move_to(k * 3.0, 0); c.line_to(k * 3.0, h)
    for k in range(int(h / 3) + 1):
        c.move_to(0, k * 3.0); c.line_to(w, k * 3.0)
    c.set_source_rgba(*INK[:3], 0.12); c.set_line_width(0.8); c.stroke()
    band = _pick(rng, ['#2e4a7a', '#8a2a22', '#3a5a2a'])
    c.rectangle(0, h * 0.56, w, h * 0.06); c.rectangle(0, h * 0.7, w, h * 0.06)
    c.set_source_rgba(*band[:3], 0.75); c.fill()
    for fx, fy in ((0.3, 0.35), (0.72, 0.42)):   # creases running down from the tie
        c.move_to(w * (fx + 0.1 * (0.5 - fx)), neck + h * 0.06); c.curve_to(w * fx, h * fy, w * fx, h * (fy + 0.2), w * (fx + 0.5 * (fx - 0.5)), h * 0.92)
        c.set_source_rgba(*INK[:3], 0.35); c.set_line_width(1.1); c.stroke()
    c.restore()
    c.set_source_rgba(*INK); c.set_line_width(1.2); c.stroke()
    # the twine round the neck
    rrect(c, w * 0.33, neck - h * 0.03, w * 0.34, h * 0.06, h * 0.03); fill_stroke(c, rgb('#7a5a32'), INK, 1.0)


def crate(c, w, h, rng):
    col = _pick(rng, ['#9a6a3a', '#8a6a4a', '#a8783a'])
    x, y, w, h = _box(rng, w, h, 0.6)
    c.translate(x, y)
    c.rectangle(1, 1, w - 2, h - 2); fill_stroke(c, lin(0, 0, w, h, [(0, _shade(col, 1.15)), (1, _shade(col, 0.75))]), INK, 1.3)
    for k in range(1, 3):
        c.move_to(1, h * k / 3); c.line_to(w - 1, h * k / 3); c.set_source_rgba(*INK[:3], 0.5); c.set_line_width(1); c.stroke()
    c.move_to(4, 4); c.line_to(w - 4, h - 4); c.set_source_rgba(*_shade(col, 0.6)[:3], 1); c.set_line_width(max(2, w / 10)); c.stroke()
    c.rectangle(1, 1, w - 2, h - 2); c.set_source_rgba(*INK); c.set_line_width(1.3); c.stroke()


def paintcan(c, w, h, rng):
    col = _pick(rng, ['#c0392b', '#2874a6', '#f1c40f', '#27ae60', '#f0f0e8'])
    x, y, w, h = _box(rng, w, h, 0.65)
    c.translate(x, y)
    tin(c, w, h, rng, fit=False)
    c.move_to(1, h * 0.1); c.line_to(1, h * 0.3); c.set_source_rgba(*col); c.set_line_width(3); c.stroke()
    c.rectangle(w * 0.3, h * 0.45, w * 0.4, h * 0.14); c.set_source_rgba(*col); c.fill()
    c.arc(w / 2, h * 0.1, w * 0.45, math.pi * 1.1, math.pi * 1.9); c.set_source_rgba(*rgb('#555555')); c.set_line_width(1.2); c.stroke()


def frame(c, w, h, rng):
    """A small picture hanging by its cord from a nail: a landscape, a seascape, a portrait or
    a vase of flowers, in a gilt, mahogany or black frame."""
    subject = int(rng.permutation(4)[0])
    col = _pick(rng, ['#b8860b', '#6e2c00', '#2c2c2c'])
    top = h * 0.16
    c.move_to(w * 0.2, top + 3); c.line_to(w / 2, 2); c.line_to(w * 0.8, top + 3)
    c.set_source_rgba(*INK); c.set_line_width(1.1); c.stroke()
    c.arc(w / 2, 2, 1.6, 0, 2 * math.pi); c.set_source_rgba(*rgb('#8a8a8a')); c.fill()
    c.rectangle(1, top, w - 2, h - top - 1); fill_stroke(c, lin(0, top, w, h, [(0, _shade(col, 1.3)), (1, _shade(col, 0.7))]), INK, 1.1)
    m = max(3, w * 0.12)
    x0, y0, x1, y1 = m, top + m, w - m, h - 1 - m
    iw, ih = x1 - x0, y1 - y0
    c.save(); c.rectangle(x0, y0, iw, ih); c.clip()
    if subject == 0:      # hills under a sky, a tree on them
        sky, land = _pick(rng, ['#9fb7c9', '#d8c8a0', '#a8c0a0']), _pick(rng, ['#4d7688', '#5a7a3a', '#8a5a3a'])
        c.rectangle(x0, y0, iw, ih); c.set_source(lin(0, y0, 0, y1, [(0, sky), (1, _shade(sky, 0.8))])); c.fill()
        c.move_to(x0, y0 + ih * 0.6); c.curve_to(x0 + iw * 0.4, y0 + ih * 0.4, x0 + iw * 0.6, y0 + ih * 0.7, x1, y0 + ih * 0.5)
        c.line_to(x1, y1); c.line_to(x0, y1); c.close_path(); c.set_source_rgba(*land); c.fill()
        tx = x0 + iw * float(rng.uniform(0.25, 0.75))
        c.rectangle(tx - 0.8, y0 + ih * 0.36, 1.6, ih * 0.2); c.set_source_rgba(*rgb('#3a2a1a')); c.fill()
        c.arc(tx, y0 + ih * 0.34, ih * 0.12, 0, 2 * math.pi); c.set_source_rgba(*_shade(land, 0.7)); c.fill()
    elif subject == 1:    # the sea at sunset, a sail on it
        c.rectangle(x0, y0, iw, ih); c.set_source(lin(0, y0, 0, y1, [(0, rgb('#e8a870')), (1, rgb('#f4d8a0'))])); c.fill()
        c.arc(x0 + iw * 0.7, y0 + ih * 0.55, ih * 0.14, 0, 2 * math.pi); c.set_source_rgba(*rgb('#fff0c0')); c.fill()
        c.rectangle(x0, y0 + ih * 0.6, iw, ih * 0.4); c.set_source(lin(0, y0 + ih * 0.6, 0, y1, [(0, rgb('#3a5a7a')), (1, rgb('#1e3448'))])); c.fill()
        sx = x0 + iw * 0.3
        c.move_to(sx, y0 + ih * 0.58); c.line_to(sx, y0 + ih * 0.25); c.line_to(sx + iw * 0.14, y0 + ih * 0.58); c.close_path()
        c.set_source_rgba(*rgb('#f4ecd8')); c.fill()
    elif subject == 2:    # a portrait: head and shoulders on a dark ground
        c.rectangle(x0, y0, iw, ih); c.set_source(rad(x0 + iw / 2, y0 + ih * 0.4, 1, ih, [(0, rgb('#5a4a3a')), (1, rgb('#1e1610'))])); c.fill()
        coat = _pick(rng, ['#2a3a5a', '#5a1e1e', '#1e3a2a'])
        c.move_to(x0 + iw * 0.15, y1); c.curve_to(x0 + iw * 0.2, y0 + ih * 0.62, x0 + iw * 0.8, y0 + ih * 0.62, x0 + iw * 0.85, y1)
        c.close_path(); c.set_source_rgba(*coat); c.fill()
        _ellipse(c, x0 + iw / 2, y0 + ih * 0.42, iw * 0.16, ih * 0.2); c.set_source_rgba(*rgb('#d8a880')); c.fill()
        c.arc(x0 + iw / 2, y0 + ih * 0.36, iw * 0.17, math.pi, 2 * math.pi); c.set_source_rgba(*_pick(rng, ['#3a2414', '#8a6a3a', '#d8d0c0'])); c.fill()
    else:                 # a vase of flowers on a table
        c.rectangle(x0, y0, iw, ih); c.set_source_rgba(*_pick(rng, ['#3a4a3a', '#4a3a2a', '#2a3440'])); c.fill()
        c.rectangle(x0, y0 + ih * 0.78, iw, ih * 0.22); c.set_source_rgba(*rgb('#6a4a2a')); c.fill()
        c.move_to(x0 + iw * 0.4, y0 + ih * 0.8); c.curve_to(x0 + iw * 0.32, y0 + ih * 0.6, x0 + iw * 0.44, y0 + ih * 0.55, x0 + iw * 0.45, y0 + ih * 0.5)
        c.line_to(x0 + iw * 0.55, y0 + ih * 0.5); c.curve_to(x0 + iw * 0.56, y0 + ih * 0.55, x0 + iw * 0.68, y0 + ih * 0.6, x0 + iw * 0.6, y0 + ih * 0.8)
        c.close_path(); c.set_source_rgba(*rgb('#4a6a8a')); c.fill()
        for k in range(5):
            fx = x0 + iw * (0.3 + 0.1 * k); fy = y0 + ih * (0.3 + 0.08 * ((k * 3) % 4))
            c.arc(fx, fy, ih * 0.08, 0, 2 * math.pi); c.set_source_rgba(*_pick(rng, ['#d84a3a', '#f0d060', '#f4f0e8', '#c85a8a'])); c.fill()
    c.restore()
    c.rectangle(x0, y0, iw, ih); c.set_source_rgba(*INK[:3], 0.6); c.set_line_width(0.8); c.stroke()


def buoy(c, w, h, rng):
    col = _pick(rng, ['#e74c3c', '#f39c12', '#f4f1e8'])
    c.move_to(w / 2, 1); c.line_to(w / 2, h * 0.2); c.set_source_rgba(*INK); c.set_line_width(1.5); c.stroke()
    c.save(); c.translate(w / 2, h * 0.6); c.scale(w / 2 - 1, h * 0.4 - 1); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    fill_stroke(c, rad(w * 0.35, h * 0.45, 1, w * 0.7, [(0, _shade(col, 1.2)), (1, _shade(col, 0.6))]), INK, 1.2)
    c.rectangle(1, h * 0.55, w - 2, h * 0.1); c.set_source_rgba(*rgb('#f4f1e8', 0.9)); c.fill()


def net(c, w, h, rng):
    """A fishing net heaped on the ground."""
    c.move_to(1, h - 1); c.curve_to(w * 0.1, h * 0.2, w * 0.9, h * 0.1, w - 1, h - 1); c.close_path()
    c.save(); c.clip_preserve()
    c.set_source_rgba(*rgb('#5a6a5a')); c.fill_preserve()
    for k in range(-4, 16):
        c.move_to(w * k / 10, 0); c.line_to(w * k / 10 + h, h)
        c.move_to(w * k / 10, 0); c.line_to(w * k / 10 - h, h)
    c.set_source_rgba(*rgb('#c8c0a0', 0.6)); c.set_line_width(1); c.stroke()
    c.restore()
    c.set_source_rgba(*INK); c.set_line_width(1.2); c.stroke()
    for k in range(3):
        c.arc(w * (0.25 + 0.25 * k), h * 0.45, 3, 0, 2 * math.pi); c.set_source_rgba(*rgb('#e8a030')); c.fill()


def utensil(c, w, h, rng):
    """A ladle or spoon hanging from a hook."""
    col = _pick(rng, ['#9aa5ad', '#8a5a2a', '#b8b8b0'])
    c.rectangle(w / 2 - 1.5, 4, 3, h * 0.7); fill_stroke(c, col, INK, 0.8)
    c.arc(w / 2, 4, 3, 0, 2 * math.pi); c.set_source_rgba(*INK); c.set_line_width(1); c.stroke()
    c.save(); c.translate(w / 2, h * 0.82); c.scale(w / 2 - 1, h * 0.16); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    fill_stroke(c, _body(c, 0, w, col), INK, 1)


def chest(c, w, h, rng):
    col = _pick(rng, ['#6a3a22', '#5a3a1a', '#7a4a2a'])
    c.rectangle(1, h * 0.3, w - 2, h * 0.7 - 1); fill_stroke(c, lin(0, h * 0.3, 0, h, [(0, col), (1, _shade(col, 0.6))]), INK, 1.3)
    c.move_to(1, h * 0.3); c.curve_to(2, 1, w - 2, 1, w - 1, h * 0.3); c.close_path(); fill_stroke(c, _shade(col, 1.15), INK, 1.3)
    for x in (w * 0.15, w * 0.8):
        c.rectangle(x, h * 0.05, w * 0.06, h * 0.93); fill_stroke(c, rgb('#b08a3a'), INK, 0.8)
    c.rectangle(w * 0.44, h * 0.35, w * 0.12, h * 0.16); fill_stroke(c, rgb('#d8b860'), INK, 0.8)


def seeds(c, w, h, rng):
    """A seed packet."""
    col = _pick(rng, ['#f4e4b0', '#e8d0a0', '#f0f0e0'])
    c.rectangle(1, 1, w - 2, h - 2); fill_stroke(c, col, INK, 1)
    fl = _pick(rng, ['#e74c3c', '#f1c40f', '#8e44ad', '#e67e22'])
    for k in range(5):
        a = k * 2 * math.pi / 5
        c.arc(w / 2 + w * 0.16 * math.cos(a), h * 0.4 + w * 0.16 * math.sin(a), w * 0.12, 0, 2 * math.pi)
        c.set_source_rgba(*fl); c.fill()
    c.rectangle(w * 0.15, h * 0.75, w * 0.7, h * 0.08); c.set_source_rgba(*rgb('#3a6a2a')); c.fill()


def lampshade(c, w, h, rng):
    col = _pick(rng, ['#e8d8a8', '#c8a878', '#a8c0a0'])
    c.move_to(w * 0.25, 1); c.line_to(w * 0.75, 1); c.line_to(w - 1, h * 0.45); c.line_to(1, h * 0.45); c.close_path()
    fill_stroke(c, _body(c, 0, w, col), INK, 1.1)
    c.rectangle(w / 2 - 2, h * 0.45, 4, h * 0.4); fill_stroke(c, rgb('#8a6a3a'), INK, 0.8)
    c.save(); c.translate(w / 2, h * 0.92); c.scale(w * 0.3, h * 0.07); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
    fill_stroke(c, rgb('#6a4a2a'), INK, 1)


def clothrag(c, w, h, rng):
    """A folded cloth or towel."""
    col = _pick(rng, ['#c0463a', '#2e86c1', '#e8e0d0', '#5a7a3a'])
    rrect(c, 1, 1, w - 2, h - 2, 3); fill_stroke(c, lin(0, 0, 0, h, [(0, _shade(col, 1.1)), (1, _shade(col, 0.7))]), INK, 1)
    for k in range(1, 3):
        c.move_to(2, h * k / 3); c.line_to(w - 2, h * k / 3); c.set_source_rgba(*INK[:3], 0.35); c.set_line_width(1); c.stroke()


def towel(c, w, h, rng):
    """A tea towel hung by its loop from a hook: linen with coloured stripes near its ends and
    a fringed hem, its sides drawn in a little where it hangs."""
    col = _pick(rng, ['#efe6d2', '#e4d8bc', '#f2ead8'])
    stripe = _pick(rng, ['#b03a2e', '#2e5a8a', '#3a6a3a', '#c8902a'])
    c.arc(w / 2, h * 0.06, h * 0.05, 0, 2 * math.pi); c.set_source_rgba(*INK); c.set_line_width(1.4); c.stroke()
    c.move_to(w * 0.14, h * 0.1); c.curve_to(w * 0.4, h * 0.14, w * 0.6, h * 0.14, w * 0.86, h * 0.1)
    c.curve_to(w * 0.92, h * 0.4, w * 0.9, h * 0.7, w * 0.96, h * 0.97)
    c.line_to(w * 0.04, h * 0.97); c.curve_to(w * 0.1, h * 0.7, w * 0.08, h * 0.4, w * 0.14, h * 0.1); c.close_path()
    c.save(); c.clip_preserve()
    c.set_source(lin(0, 0, w, 0, [(0, _shade(col, 0.78)), (0.4, col), (0.75, _shade(col, 0.92)), (1, _shade(col, 0.7))])); c.fill()
    for y0 in (0.2, 0.74):
        c.rectangle(0, h * y0, w, h * 0.07); c.rectangle(0, h * (y0 + 0.1), w, h * 0.025)
    c.set_source_rgba(*stripe); c.fill()
    for fx in (0.35, 0.62):              # folds where it hangs
        c.move_to(w * fx, h * 0.14); c.curve_to(w * (fx - 0.04), h * 0.5, w * (fx + 0.04), h * 0.7, w * fx, h * 0.95)
        c.set_source_rgba(*INK[:3], 0.22); c.set_line_width(1.2); c.stroke()
    c.restore()
    c.set_source_rgba(*INK); c.set_line_width(1.1); c.stroke()
    for k in range(9):                   # the fringe
        fx = w * (0.07 + 0.86 * k / 8)
        c.move_to(fx, h * 0.96); c.line_to(fx, h - 0.5)
    c.set_source_rgba(*_shade(col, 0.7)[:3], 1); c.set_line_width(1); c.stroke()


def wire(c, w, h, rng):
    """A coil of wire hanging from a peg."""
    col = _pick(rng, ['#b87333', '#8a8a8a', '#3a6a9a'])
    c.move_to(w / 2, 1); c.line_to(w / 2, h * 0.2); c.set_source_rgba(*INK); c.set_line_width(1.5); c.stroke()
    for k in range(6):
        c.save(); c.translate(w / 2 + (k - 2.5) * 0.8, h * 0.58); c.scale(w / 2 - 3, h * 0.38)
        c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
        c.set_source_rgba(*_shade(col, 0.8 + 0.08 * k)); c.set_line_width(2.2); c.stroke()



def _ellipse(c, cx, cy, rx, ry):
    c.save(); c.translate(cx, cy); c.scale(max(0.1, rx), max(0.1, ry)); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()


def inkwell(c, w, h, rng):
    """A squat glass ink bottle, its pen rest at the front."""
    col = _pick(rng, ['#1f2a44', '#2c1a3a', '#1a3a2a', '#3a2a1a'])
    rrect(c, 1, h * 0.35, w - 2, h * 0.63, w * 0.15); fill_stroke(c, _body(c, 1, w - 1, col), INK, 1.1)
    c.rectangle(w * 0.32, h * 0.12, w * 0.36, h * 0.25); fill_stroke(c, _body(c, w * 0.3, w * 0.7, col), INK, 1)
    rrect(c, w * 0.28, 1, w * 0.44, h * 0.14, 2); fill_stroke(c, rgb('#b8963a'), INK, 1)
    c.rectangle(w * 0.18, h * 0.45, w * 0.1, h * 0.42); c.set_source_rgba(1, 1, 1, 0.3); c.fill()


def scroll(c, w, h, rng):
    """A rolled map or chart lying down, tied with a ribbon."""
    col = _pick(rng, ['#e8d8b0', '#dcc89a', '#f0e4c4'])
    r = h / 2 - 1
    rrect(c, 1, 1, w - 2, h - 2, r); fill_stroke(c, lin(0, 0, 0, h, [(0, _shade(col, 1.05)), (0.5, col), (1, _shade(col, 0.7))]), INK, 1.1)
    _ellipse(c, w - 1 - r * 0.5, h / 2, r * 0.5, r); fill_stroke(c, _shade(col, 0.85), INK, 1)
    _ellipse(c, w - 1 - r * 0.5, h / 2, r * 0.18, r * 0.4); c.set_source_rgba(*INK[:3], 0.6); c.fill()
    x = w * float(rng.uniform(0.35, 0.6))
    c.rectangle(x, 0.5, w * 0.06, h - 1); fill_stroke(c, _pick(rng, ['#a02a2a', '#2a4a8a', '#2a6a3a']), INK, 0.8)


def papers(c, w, h, rng):
    """A stack of loose papers and letters, a little askew."""
    n = max(3, int(h // 3))
    for i in range(n):
        dx = float(rng.uniform(-0.06, 0.06)) * w
        y = h - (i + 1) * h / n
        c.rectangle(w * 0.08 + dx, y, w * 0.84, h / n + 0.5)
        fill_stroke(c, _pick(rng, ['#f4eedc', '#ece2c8', '#f8f4ea', '#e4d8bc']), INK, 0.7)
    c.move_to(w * 0.2, 2); c.line_to(w * 0.8, 2); c.set_source_rgba(*INK[:3], 0.4); c.set_line_width(0.8); c.stroke()


def pencilpot(c, w, h, rng):
    """A pot of pencils and brushes."""
    for k in range(5):
        x = w * (0.25 + 0.12 * k) + float(rng.uniform(-2, 2))
        top = h * float(rng.uniform(0.0, 0.25))
        c.move_to(x, h * 0.5); c.line_to(x + float(rng.uniform(-4, 4)), top)
        c.set_source_rgba(*_pick(rng, ['#d4ac0d', '#c0392b', '#2e86c1', '#27ae60', '#6e2c00'])); c.set_line_width(max(2.0, w * 0.08)); c.stroke()
    col = _pick(rng, ['#7a4a2a', '#2e4053', '#6a6a6a', '#8a2a2a'])
    c.rectangle(w * 0.15, h * 0.42, w * 0.7, h * 0.57); fill_stroke(c, _body(c, w * 0.15, w * 0.85, col), INK, 1.1)


def jug(c, w, h, rng):
    """A pottery jug with a handle."""
    col = _pick(rng, ['#e8dcc0', '#3a5a8a', '#b86a3a', '#6a8a6a'])
    c.arc(w * 0.78, h * 0.45, w * 0.2, -math.pi / 2, math.pi / 2); c.set_source_rgba(*INK); c.set_line_width(max(3, w * 0.09)); c.stroke()
    c.move_to(w * 0.2, h * 0.05); c.line_to(w * 0.7, h * 0.05); c.curve_to(w * 0.62, h * 0.3, w * 0.85, h * 0.5, w * 0.78, h * 0.98)
    c.line_to(w * 0.12, h * 0.98); c.curve_to(w * 0.05, h * 0.5, w * 0.28, h * 0.3, w * 0.2, h * 0.05); c.close_path()
    fill_stroke(c, _body(c, 0, w * 0.85, col), INK, 1.2)
    c.move_to(w * 0.12, h * 0.05); c.line_to(w * 0.22, h * 0.12); c.set_source_rgba(*INK); c.set_line_width(1); c.stroke()
    c.move_to(w * 0.14, h * 0.62); c.curve_to(w * 0.35, h * 0.55, w * 0.55, h * 0.7, w * 0.76, h * 0.62)
    c.set_source_rgba(*_pick(rng, ['#2e4a8a', '#f4e4b0', '#8a2a2a'])); c.set_line_width(2); c.stroke()


def board(c, w, h, rng):
    """A chopping board with a hole to hang it by."""
    col = _pick(rng, ['#c8965a', '#b07a44', '#d8aa6a'])
    rrect(c, 1, h * 0.18, w - 2, h * 0.81, w * 0.2); fill_stroke(c, lin(0, 0, w, 0, [(0, _shade(col, 0.8)), (0.5, col), (1, _shade(col, 0.75))]), INK, 1.2)
    rrect(c, w * 0.3, 1, w * 0.4, h * 0.25, w * 0.15); fill_stroke(c, col, INK, 1.1)
    _ellipse(c, w / 2, h * 0.1, w * 0.08, w * 0.08); c.set_source_rgba(*INK[:3], 0.9); c.fill()
    for k in range(3):
        y = h * (0.4 + 0.18 * k)
        c.move_to(w * 0.2, y); c.curve_to(w * 0.4, y - 3, w * 0.6, y + 3, w * 0.8, y); c.set_source_rgba(*INK[:3], 0.25); c.set_line_width(1); c.stroke()


def rollingpin(c, w, h, rng):
    col = _pick(rng, ['#d8aa6a', '#c8965a', '#e0b880'])
    rrect(c, 1, h * 0.35, w * 0.14, h * 0.3, 2); fill_stroke(c, _shade(col, 0.8), INK, 1)
    rrect(c, w * 0.85, h * 0.35, w * 0.14, h * 0.3, 2); fill_stroke(c, _shade(col, 0.8), INK, 1)
    rrect(c, w * 0.14, 1, w * 0.72, h - 2, h * 0.4); fill_stroke(c, lin(0, 0, 0, h, [(0, _shade(col, 1.1)), (1, _shade(col, 0.7))]), INK, 1.1)


def eggs(c, w, h, rng):
    """A half-open egg box."""
    c.rectangle(1, h * 0.45, w - 2, h * 0.54); fill_stroke(c, rgb('#b8a890'), INK, 1.1)
    n = 3 if w < 2.2 * h else 4
    for k in range(n):
        x = w * (k + 0.5) / n
        _ellipse(c, x, h * 0.42, w / n * 0.38, h * 0.36)
        fill_stroke(c, rad(x - 2, h * 0.32, 1, w / n * 0.5, [(0, rgb('#fbf2e0')), (1, _pick(rng, ['#e8c8a0', '#f4ead8', '#d8a878']))]), INK, 0.9)
    for k in range(n + 1):
        c.move_to(w * k / n, h * 0.5); c.line_to(w * k / n, h - 1); c.set_source_rgba(*INK[:3], 0.3); c.set_line_width(1); c.stroke()


def wateringcan(c, w, h, rng):
    col = _pick(rng, ['#5a8a6a', '#9aa5ad', '#3a6a8a', '#b0502a'])
    c.move_to(w * 0.62, h * 0.7); c.line_to(w * 0.96, h * 0.12); c.set_source_rgba(*INK); c.set_line_width(max(4, w * 0.07)); c.stroke()
    c.move_to(w * 0.62, h * 0.7); c.line_to(w * 0.96, h * 0.12); c.set_source_rgba(*col); c.set_line_width(max(2.5, w * 0.05)); c.stroke()
    rrect(c, w * 0.88, h * 0.04, w * 0.11, h * 0.12, 2); fill_stroke(c, _shade(col, 0.9), INK, 1)
    c.arc(w * 0.36, h * 0.3, w * 0.2, math.pi, 2 * math.pi); c.set_source_rgba(*INK); c.set_line_width(max(3, w * 0.06)); c.stroke()
    rrect(c, w * 0.08, h * 0.32, w * 0.56, h * 0.66, 4); fill_stroke(c, _body(c, w * 0.08, w * 0.64, col), INK, 1.2)
    c.rectangle(w * 0.1, h * 0.42, w * 0.52, h * 0.05); c.set_source_rgba(*INK[:3], 0.3); c.fill()


def seedtray(c, w, h, rng):
    """A shallow tray of seedlings."""
    for k in range(6):
        x = w * (0.1 + 0.16 * k)
        c.move_to(x, h * 0.5); c.curve_to(x - 4, h * 0.3, x - 6, h * 0.2, x - 7, h * 0.1)
        c.move_to(x, h * 0.5); c.curve_to(x + 3, h * 0.3, x + 6, h * 0.2, x + 7, h * 0.12)
        c.set_source_rgba(*_shade(rgb('#4a8a2a'), float(rng.uniform(0.8, 1.2)))); c.set_line_width(2.5); c.stroke()
    c.rectangle(1, h * 0.45, w - 2, h * 0.54); fill_stroke(c, lin(0, h * 0.45, 0, h, [(0, rgb('#6a4a2a')), (1, rgb('#3a2a1a'))]), INK, 1.1)
    c.rectangle(3, h * 0.47, w - 6, h * 0.1); c.set_source_rgba(*rgb('#3a2a1a')); c.fill()


def twine(c, w, h, rng):
    """A ball of garden twine."""
    col = _pick(rng, ['#c8a868', '#b89858', '#a8884a', '#3a7a3a'])
    r = min(w, h) / 2 - 1
    c.arc(w / 2, h / 2, r, 0, 2 * math.pi); fill_stroke(c, rad(w * 0.4, h * 0.4, 1, r * 1.2, [(0, _shade(col, 1.2)), (1, _shade(col, 0.65))]), INK, 1.1)
    c.save(); c.arc(w / 2, h / 2, r, 0, 2 * math.pi); c.clip()
    for k in range(-5, 6):
        c.move_to(w / 2 + k * r * 0.25 - r, 0); c.line_to(w / 2 + k * r * 0.25 + r, h)
    c.set_source_rgba(*INK[:3], 0.3); c.set_line_width(1); c.stroke(); c.restore()
    c.move_to(w / 2 + r * 0.7, h / 2 + r * 0.7); c.curve_to(w, h, w * 0.7, h, w, h * 0.85)
    c.set_source_rgba(*col); c.set_line_width(1.5); c.stroke()


def gloves(c, w, h, rng):
    """A pair of gardening gloves hanging from a nail."""
    col = _pick(rng, ['#c8a060', '#d86a3a', '#5a8a4a', '#b8b0a0'])
    c.move_to(w / 2, 1); c.line_to(w / 2, h * 0.12); c.set_source_rgba(*INK); c.set_line_width(1.5); c.stroke()
    for side, k in ((-1, 0.9), (1, 1.1)):
        cx = w / 2 + side * w * 0.2
        rrect(c, cx - w * 0.2, h * 0.1, w * 0.4, h * 0.48, 4); fill_stroke(c, _shade(col, k), INK, 1.1)
        for f in range(4):
            rrect(c, cx - w * 0.19 + f * w * 0.095, h * 0.5, w * 0.085, h * float(0.36 + 0.1 * (f in (1, 2))), 3)
            fill_stroke(c, _shade(col, k), INK, 0.9)
        c.rectangle(cx - w * 0.2, h * 0.1, w * 0.4, h * 0.1); fill_stroke(c, _shade(col, k * 0.75), INK, 0.9)


def hatbox(c, w, h, rng):
    col = _pick(rng, ['#c86a7a', '#5a8aa8', '#d8c8a0', '#6a8a5a'])
    c.rectangle(w * 0.05, h * 0.25, w * 0.9, h * 0.73); fill_stroke(c, _body(c, 0, w, col), INK, 1.2)
    _ellipse(c, w / 2, h * 0.98, w * 0.45, h * 0.05); c.set_source_rgba(*INK[:3], 0.5); c.fill()
    c.rectangle(1, h * 0.14, w - 2, h * 0.16); fill_stroke(c, _body(c, 0, w, _shade(col, 0.85)), INK, 1.1)
    _ellipse(c, w / 2, h * 0.14, w / 2 - 1, h * 0.07); fill_stroke(c, _shade(col, 1.15), INK, 1)
    c.rectangle(w * 0.45, h * 0.14, w * 0.1, h * 0.84); c.set_source_rgba(*_pick(rng, ['#f4e4b0', '#2a2a4a', '#8a1a2a'])); c.fill()



def letters(c, w, h, rng):
    """A bundle of old letters tied with string."""
    for i in range(4):
        y = h - (i + 1) * h / 4
        dx = float(rng.uniform(-0.05, 0.05)) * w
        c.rectangle(1 + dx + w * 0.04, y, w * 0.92 - 2, h / 4 + 0.5)
        fill_stroke(c, _pick(rng, ['#e8dcc0', '#f0e8d4', '#d8c8a4', '#e4d4b0']), INK, 0.8)
    c.move_to(w * 0.55, 0); c.line_to(w * 0.55, h); c.move_to(0, h * 0.55); c.line_to(w, h * 0.55)
    c.set_source_rgba(*rgb('#8a3a2a')); c.set_line_width(1.6); c.stroke()


def oilcan(c, w, h, rng):
    col = _pick(rng, ['#b03a2e', '#2e6a3a', '#3a4a6a', '#c8a02a'])
    c.move_to(w * 0.5, h * 0.35); c.line_to(w * 0.98, 1); c.set_source_rgba(*INK); c.set_line_width(3); c.stroke()
    c.move_to(w * 0.5, h * 0.35); c.line_to(w * 0.98, 1); c.set_source_rgba(*rgb('#b8b8b0')); c.set_line_width(1.6); c.stroke()
    c.move_to(w * 0.05, h * 0.98); c.line_to(w * 0.85, h * 0.98); c.line_to(w * 0.72, h * 0.4); c.line_to(w * 0.18, h * 0.4); c.close_path()
    fill_stroke(c, _body(c, 0, w * 0.85, col), INK, 1.2)
    _ellipse(c, w * 0.45, h * 0.38, w * 0.25, h * 0.05); fill_stroke(c, rgb('#c8ccd0'), INK, 1)



def bucket(c, w, h, rng):
    col = _pick(rng, ['#9aa5ad', '#7a8a9a', '#b0503a', '#5a7a5a'])
    c.arc(w / 2, h * 0.2, w * 0.45, math.pi, 2 * math.pi); c.set_source_rgba(*INK); c.set_line_width(1.5); c.stroke()
    c.move_to(w * 0.05, h * 0.2); c.line_to(w * 0.95, h * 0.2); c.line_to(w * 0.82, h * 0.98); c.line_to(w * 0.18, h * 0.98); c.close_path()
    fill_stroke(c, _body(c, 0, w, col), INK, 1.2)
    _ellipse(c, w / 2, h * 0.2, w * 0.45, h * 0.06); fill_stroke(c, _shade(col, 0.5), INK, 1)
    for y in (0.45, 0.8):
        c.move_to(w * (0.05 + 0.13 * y), h * y); c.line_to(w * (0.95 - 0.13 * y), h * y); c.set_source_rgba(*INK[:3], 0.4); c.set_line_width(1.2); c.stroke()


def lobsterpot(c, w, h, rng):
    """A creel: a half barrel of netting on a wooden base."""
    col = _pick(rng, ['#7a5a3a', '#6a4a2a', '#8a6a4a'])
    c.rectangle(1, h * 0.86, w - 2, h * 0.13); fill_stroke(c, lin(0, h * 0.86, 0, h, [(0, _shade(col, 1.1)), (1, _shade(col, 0.7))]), INK, 1.1)
    c.move_to(2, h * 0.86); c.curve_to(2, h * 0.1, w - 2, h * 0.1, w - 2, h * 0.86); c.close_path()
    c.save(); c.clip_preserve()
    c.set_source_rgba(*_pick(rng, ['#3a5a5a', '#4a4a3a', '#5a3a2a'])[:3], 0.55); c.fill_preserve()
    for k in range(-6, 14):
        c.move_to(w * k / 8, h); c.line_to(w * k / 8 + h, 0); c.move_to(w * k / 8, h); c.line_to(w * k / 8 - h, 0)
    c.set_source_rgba(*rgb('#c8c0a0', 0.8)); c.set_line_width(1.0); c.stroke(); c.restore()
    for t in (0.25, 0.5, 0.75):
        c.move_to(w * t, h * 0.86); c.curve_to(w * t, h * (0.3 + abs(t - 0.5) * 0.6), w * t, h * 0.3, w * t, h * (0.3 + abs(t - 0.5) * 0.5))
        c.set_source_rgba(*_shade(col, 1.2)); c.set_line_width(2.2); c.stroke()
    c.move_to(2, h * 0.86); c.curve_to(2, h * 0.1, w - 2, h * 0.1, w - 2, h * 0.86)
    c.set_source_rgba(*_shade(col, 1.2)); c.set_line_width(2.5); c.stroke_preserve(); c.set_source_rgba(*INK); c.set_line_width(0.8); c.stroke()
    _ellipse(c, w / 2, h * 0.55, w * 0.14, h * 0.12); c.set_source_rgba(*INK[:3], 0.6); c.fill()


def rope(c, w, h, rng):
    """A coil of rope lying on the boards."""
    col = _pick(rng, ['#c8a868', '#b8985a', '#d8b878', '#9a8a6a'])
    for k in range(5):
        ry = h * (0.42 - 0.05 * k); rx = w * (0.48 - 0.05 * k)
        _ellipse(c, w / 2, h - 1 - ry - k * h * 0.08, rx, ry)
        c.set_source_rgba(*INK); c.set_line_width(max(3.5, h * 0.16)); c.stroke()
        _ellipse(c, w / 2, h - 1 - ry - k * h * 0.08, rx, ry)
        c.set_source_rgba(*_shade(col, 0.85 + 0.06 * k)); c.set_line_width(max(2.5, h * 0.12)); c.stroke()
    c.move_to(w * 0.9, h * 0.6); c.curve_to(w, h * 0.7, w * 0.95, h * 0.9, w - 1, h - 2)
    c.set_source_rgba(*col); c.set_line_width(max(2.5, h * 0.1)); c.stroke()


def drapednet(c, w, h, rng):
    """A fishing net hung over a rail to dry, its floats along the hem."""
    c.move_to(1, 2); c.line_to(w - 1, 2)
    c.curve_to(w * 0.95, h * 0.5, w * 0.85, h * 0.8, w * 0.8, h - 4)
    c.curve_to(w * 0.6, h * 0.85, w * 0.4, h - 2, w * 0.2, h * 0.9)
    c.curve_to(w * 0.12, h * 0.6, w * 0.05, h * 0.3, 1, 2); c.close_path()
    c.save(); c.clip_preserve()
    c.set_source_rgba(*_pick(rng, ['#4a6a5a', '#5a6a4a', '#3a5a6a'])[:3], 0.5); c.fill_preserve()
    for k in range(-10, 20):
        c.move_to(w * k / 10, 0); c.line_to(w * k / 10 + h * 0.6, h); c.move_to(w * k / 10, 0); c.line_to(w * k / 10 - h * 0.6, h)
    c.set_source_rgba(*rgb('#d8d0b0', 0.75)); c.set_line_width(1.1); c.stroke()
    c.restore()
    c.set_source_rgba(*INK[:3], 0.8); c.set_line_width(1.2); c.stroke()
    fl = _pick(rng, ['#e8a030', '#d84a2a', '#f0e0b0'])
    for t in (0.25, 0.5, 0.72):
        c.arc(w * t, h * (0.86 + 0.06 * math.sin(t * 9)), max(2.5, w * 0.05), 0, 2 * math.pi); fill_stroke(c, fl, INK, 0.8)
    c.rectangle(0, 0, w, 4); fill_stroke(c, rgb('#c8b080'), INK, 0.8)


def flatiron(c, w, h, rng):
    """A cast-iron flat iron seen from the side: a polished sole plate with a pointed front, the
    black body rising toward its square back, and a wooden grip on an arched iron handle."""
    sole = h * 0.96
    # the handle first, so the body hides its feet: two iron struts and the grip between them
    for (fx, tx) in ((0.30, 0.24), (0.80, 0.86)):
        c.move_to(w * fx, h * 0.6); c.curve_to(w * fx, h * 0.4, w * tx, h * 0.36, w * tx, h * 0.16)
        c.set_source_rgba(*INK); c.set_line_width(max(3.4, w * 0.09)); c.stroke_preserve()
        c.set_source_rgba(*rgb('#4a4a50')); c.set_line_width(max(2.0, w * 0.06)); c.stroke()
    wood = _pick(rng, ['#8a4a22', '#6e3a1a', '#a0602e'])
    rrect(c, w * 0.18, h * 0.02, w * 0.74, h * 0.22, h * 0.11)
    fill_stroke(c, lin(0, h * 0.02, 0, h * 0.24, [(0, _shade(wood, 1.45)), (0.45, wood), (1, _shade(wood, 0.55))]), INK, 1.2)
    # the body: a wedge, low at the point, tall at the back
    c.move_to(w * 0.02, sole - h * 0.1)
    c.curve_to(w * 0.2, h * 0.62, w * 0.45, h * 0.52, w * 0.82, h * 0.5)
    c.curve_to(w * 0.93, h * 0.5, w * 0.97, h * 0.54, w * 0.97, h * 0.62)
    c.line_to(w * 0.97, sole - h * 0.1); c.close_path()
    fill_stroke(c, lin(0, h * 0.5, 0, sole, [(0, rgb('#6a6a72')), (0.35, rgb('#3a3a40')), (1, rgb('#1e1e22'))]), INK, 1.3)
    # a sheen along the top of the body
    c.move_to(w * 0.12, sole - h * 0.15); c.curve_to(w * 0.3, h * 0.62, w * 0.5, h * 0.56, w * 0.8, h * 0.55)
    c.set_source_rgba(1, 1, 1, 0.35); c.set_line_width(max(1.2, h * 0.04)); c.stroke()
    # the sole plate, bright steel, its point at the front
    c.move_to(0.5, sole - h * 0.06); c.line_to(w * 0.08, sole - h * 0.12); c.line_to(w * 0.985, sole - h * 0.12)
    c.line_to(w * 0.985, sole); c.line_to(w * 0.1, sole); c.close_path()
    fill_stroke(c, lin(0, sole - h * 0.12, 0, sole, [(0, rgb('#e4e6ea')), (0.5, rgb('#a8acb2')), (1, rgb('#6a6e74'))]), INK, 1.1)


# id: (shown name, painter, height, width / height, rests)
PROPS = {
    'jar': ('Jar', jar, 30, 0.75, 'stand'),
    'pbottle': ('Glass Bottle', bottle, 40, 0.38, 'stand'),
    'books': ('Pile of Books', books, 26, 1.5, 'stand'),
    'bookrow': ('Row of Books', bookrow, 40, 1.2, 'stand'),
    'vase': ('Vase', vase, 36, 0.7, 'stand'),
    'flowerpot': ('Flower Pot', pot, 42, 0.8, 'stand'),
    'tin': ('Tin', tin, 26, 0.7, 'stand'),
    'plate': ('Plate', plate, 30, 1.0, 'raised'),
    'bowl': ('Bowl', bowl, 20, 1.6, 'raised'),
    'sack': ('Sack', sack, 50, 0.8, 'stand'),
    'crate': ('Wooden Crate', crate, 46, 1.1, 'stand'),
    'paintcan': ('Paint Tin', paintcan, 30, 0.85, 'stand'),
    'painting': ('Little Painting', frame, 52, 1.1, 'hang'),
    'buoy': ('Float', buoy, 34, 0.8, 'hang'),
    'net': ('Fishing Net', net, 36, 2.0, 'stand'),
    'utensil': ('Ladle', utensil, 50, 0.3, 'hang'),
    'chest': ('Chest', chest, 44, 1.3, 'stand'),
    'seeds': ('Seed Packet', seeds, 30, 0.7, 'hang'),
    'lampshade': ('Table Lamp', lampshade, 56, 0.7, 'raised'),
    'rag': ('Folded Cloth', clothrag, 16, 2.0, 'stand'),
    'towel': ('Tea Towel', towel, 40, 0.6, 'hang'),
    'fern': ('Potted Fern', pot, 80, 0.8, 'stand'),
    'wire': ('Coil of Wire', wire, 40, 0.8, 'hang'),
    'inkwell': ('Inkwell', inkwell, 22, 1.0, 'raised'),
    'scroll': ('Rolled Chart', scroll, 14, 3.2, 'stand'),
    'papers': ('Stack of Papers', papers, 16, 1.6, 'stand'),
    'pencilpot': ('Pencil Pot', pencilpot, 34, 0.6, 'stand'),
    'jug': ('Jug', jug, 36, 0.85, 'stand'),
    'board': ('Chopping Board', board, 50, 0.6, 'hang'),
    'rollingpin': ('Rolling Pin', rollingpin, 12, 4.0, 'stand'),
    'eggs': ('Egg Box', eggs, 18, 2.2, 'raised'),
    'wateringcan': ('Watering Can', wateringcan, 40, 1.3, 'stand'),
    'seedtray': ('Seed Tray', seedtray, 22, 2.0, 'stand'),
    'twine': ('Ball of Twine', twine, 18, 1.1, 'stand'),
    'gloves': ('Gardening Gloves', gloves, 36, 0.9, 'hang'),
    'hatbox': ('Hatbox', hatbox, 34, 1.2, 'stand'),
    'letters': ('Bundle of Letters', letters, 16, 1.5, 'stand'),
    'oilcan': ('Oil Can', oilcan, 32, 1.0, 'stand'),
    'bucket': ('Bucket', bucket, 34, 0.95, 'stand'),
    'lobsterpot': ('Lobster Pot', lobsterpot, 40, 1.3, 'stand'),
    'rope': ('Coil of Rope', rope, 24, 1.8, 'stand'),
    'drapednet': ('Drying Net', drapednet, 60, 0.9, 'hang'),
    'iron': ('Flat Iron', flatiron, 32, 1.45, 'stand'),
}

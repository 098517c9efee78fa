"""Everyday clutter painted here rather than taken from clip art: jars, books, pots, crates and
the like that fill a room's shelves, walls and floor around the things to find. Each prop is
(shown name, painter, height in pixels, how it rests: 'stand' on a surface or 'hang' on a
wall); a painter draws into a cairo context of the given size with a generator for its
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


def jar(c, w, h, rng):
    col = _pick(rng, ['#c0392b', '#e67e22', '#8e44ad', '#d4ac0d', '#6e2c00', '#27ae60'])
    rrect(c, 2, h * 0.22, w - 4, h * 0.76, w * 0.18)
    fill_stroke(c, _body(c, 2, w - 2, col), INK, 1.2)
    rrect(c, 1, h * 0.08, w - 2, h * 0.16, 2); fill_stroke(c, _body(c, 1, w - 1, _pick(rng, ['#d8c8a0', '#b03a2e', '#e8e0d0'])), INK, 1.1)
    c.rectangle(w * 0.22, h * 0.45, w * 0.56, h * 0.24); fill_stroke(c, rgb('#f2ead8'), INK, 0.8)
    c.rectangle(w * 0.2, h * 0.28, w * 0.1, h * 0.6); c.set_source_rgba(1, 1, 1, 0.35); c.fill()


def bottle(c, w, h, rng):
    col = _pick(rng, ['#1e5631', '#2e4053', '#7b241c', '#a04000', '#196f3d'])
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


def tin(c, w, h, rng):
    col = _pick(rng, ['#9aa5ad', '#b03a2e', '#2e4053', '#d4ac0d', '#1e8449'])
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
    col = _pick(rng, ['#c8b088', '#b89a6a', '#d8c8a0'])
    c.move_to(w * 0.25, h * 0.12); c.curve_to(w * 0.02, h * 0.5, 0, h * 0.9, w * 0.12, h - 1)
    c.line_to(w * 0.88, h - 1); c.curve_to(w, h * 0.9, w * 0.98, h * 0.5, w * 0.75, h * 0.12)
    c.curve_to(w * 0.6, h * 0.2, w * 0.4, h * 0.2, w * 0.25, h * 0.12); c.close_path()
    fill_stroke(c, _body(c, 0, w, col), INK, 1.2)
    c.move_to(w * 0.3, h * 0.2); c.line_to(w * 0.7, h * 0.2); c.set_source_rgba(*rgb('#6a4a2a')); c.set_line_width(2); c.stroke()


def crate(c, w, h, rng):
    col = _pick(rng, ['#9a6a3a', '#8a6a4a', '#a8783a'])
    c.rectangle(1, 1, w - 2, h - 2); fill_stroke(c, lin(0, 0, w, h, [(0, _shade(col, 1.15)), (1, _shade(col, 0.75))]), INK, 1.3)
    for k in range(1, 3):
        c.move_to(1, h * k / 3); c.line_to(w - 1, h * k / 3); c.set_source_rgba(*INK[:3], 0.5); c.set_line_width(1); c.stroke()
    c.move_to(4, 4); c.line_to(w - 4, h - 4); c.set_source_rgba(*_shade(col, 0.6)[:3], 1); c.set_line_width(max(2, w / 10)); c.stroke()
    c.rectangle(1, 1, w - 2, h - 2); c.set_source_rgba(*INK); c.set_line_width(1.3); c.stroke()


def paintcan(c, w, h, rng):
    col = _pick(rng, ['#c0392b', '#2874a6', '#f1c40f', '#27ae60', '#f0f0e8'])
    tin(c, w, h, rng)
    c.move_to(1, h * 0.1); c.line_to(1, h * 0.3); c.set_source_rgba(*col); c.set_line_width(3); c.stroke()
    c.rectangle(w * 0.3, h * 0.45, w * 0.4, h * 0.14); c.set_source_rgba(*col); c.fill()
    c.arc(w / 2, h * 0.1, w * 0.45, math.pi * 1.1, math.pi * 1.9); c.set_source_rgba(*rgb('#555555')); c.set_line_width(1.2); c.stroke()


def frame(c, w, h, rng):
    """A small picture hanging on the wall."""
    col = _pick(rng, ['#b8860b', '#6e2c00', '#2c2c2c'])
    c.rectangle(1, 1, w - 2, h - 2); fill_stroke(c, lin(0, 0, w, h, [(0, _shade(col, 1.3)), (1, _shade(col, 0.7))]), INK, 1.1)
    m = max(3, w * 0.12)
    sky, land = _pick(rng, ['#9fb7c9', '#d8c8a0', '#a8c0a0']), _pick(rng, ['#4d7688', '#5a7a3a', '#8a5a3a'])
    c.rectangle(m, m, w - 2 * m, h - 2 * m); c.set_source(lin(0, m, 0, h - m, [(0, sky), (1, _shade(sky, 0.8))])); c.fill()
    c.move_to(m, h * 0.6); c.curve_to(w * 0.4, h * 0.45, w * 0.6, h * 0.7, w - m, h * 0.55); c.line_to(w - m, h - m); c.line_to(m, h - m)
    c.close_path(); c.set_source_rgba(*land); c.fill()


def oar(c, w, h, rng):
    """An oar or a plank leaning on the wall (tall and thin)."""
    col = _pick(rng, ['#a8783a', '#8a5a2a', '#c89a5a'])
    c.rectangle(w / 2 - w * 0.12, 1, w * 0.24, h * 0.7); fill_stroke(c, _body(c, 0, w, col), INK, 1)
    rrect(c, 1, h * 0.66, w - 2, h * 0.33, w * 0.4); fill_stroke(c, _body(c, 0, w, col), INK, 1.1)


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


def wire(c, w, h, rng):
    """A coil of wire hanging from a peg."""
    col = _pick(rng, ['#b87333', '#8a8a8a', '#3a6a9a'])
    c.move_to(w / 2, 1); c.line_to(w / 2, h * 0.2); c.set_source_rgba(*INK); c.set_line_width(1.5); c.stroke()
    for k in range(6):
        c.save(); c.translate(w / 2 + (k - 2.5) * 0.8, h * 0.58); c.scale(w / 2 - 3, h * 0.38)
        c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()
        c.set_source_rgba(*_shade(col, 0.8 + 0.08 * k)); c.set_line_width(2.2); c.stroke()


# id: (shown name, painter, height, width / height, rests)
PROPS = {
    'jar': ('Jar', jar, 30, 0.75, 'stand'),
    'pbottle': ('Glass Bottle', bottle, 40, 0.38, 'stand'),
    'books': ('Pile of Books', books, 26, 1.5, 'stand'),
    'bookrow': ('Row of Books', bookrow, 40, 1.2, 'stand'),
    'vase': ('Vase', vase, 36, 0.7, 'stand'),
    'flowerpot': ('Flower Pot', pot, 42, 0.8, 'stand'),
    'tin': ('Tin', tin, 26, 0.7, 'stand'),
    'plate': ('Plate', plate, 30, 1.0, 'stand'),
    'bowl': ('Bowl', bowl, 20, 1.6, 'stand'),
    'sack': ('Sack', sack, 50, 0.8, 'stand'),
    'crate': ('Wooden Crate', crate, 46, 1.1, 'stand'),
    'paintcan': ('Paint Tin', paintcan, 30, 0.85, 'stand'),
    'painting': ('Little Painting', frame, 46, 1.25, 'hang'),
    'oar': ('Oar', oar, 140, 0.18, 'lean'),
    'buoy': ('Float', buoy, 34, 0.8, 'hang'),
    'net': ('Fishing Net', net, 36, 2.0, 'stand'),
    'utensil': ('Ladle', utensil, 50, 0.3, 'hang'),
    'chest': ('Chest', chest, 44, 1.3, 'stand'),
    'seeds': ('Seed Packet', seeds, 30, 0.7, 'hang'),
    'lampshade': ('Table Lamp', lampshade, 56, 0.7, 'stand'),
    'rag': ('Folded Cloth', clothrag, 16, 2.0, 'stand'),
    'towel': ('Tea Towel', clothrag, 40, 0.65, 'hang'),
    'fern': ('Potted Fern', pot, 80, 0.8, 'stand'),
    'wire': ('Coil of Wire', wire, 40, 0.8, 'hang'),
}

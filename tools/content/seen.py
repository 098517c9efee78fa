"""Whether a visit's finds stand out in the shipped room, as a player at 800 x 600 sees them:
each differs enough in luminance from what lies behind it (the room and everything drawn before
it), on the whole and locally along its outline, and a dark one keeps off the screen's dark edges. The placer (scenes.py) keeps the same rule
against the bare room; the content test counts the clickable pixels left uncovered.

    seen.py ASSETS        prints the finds of the twelve visits that do not show
"""
import os
import re
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import names  # noqa: E402
from preview import level_objects, load  # noqa: E402

W, H = 800, 600
CLICK_ALPHA = 150
LUMA = np.array([0.3, 0.59, 0.11], np.float32)


def luma(rgb):
    return np.asarray(rgb, np.float32)[..., :3] @ LUMA


MIN_CONTRAST = 14  # a find's mean luminance difference from what lies behind it (0..255)
DARK_FIND = 40     # a find this dark (median luminance of its clickable pixels) is a dark find,
EDGE = 24          # and keeps this far from the screen's sides and top, where the room darkens
MIN_OUTLINE = 15   # a find's mean luminance difference from what lies just outside it, along its
                   # outline: lit like a dark room, a find still needs an edge to be told by
NEAR = 7           # how far around an outline pixel its surroundings are taken (pixels, a square)


def contrast(picture, behind):
    """How far a picture (RGBA, its clickable pixels) stands out from what lies behind it (the
    luminance of the same area): the mean luminance difference, pixel by pixel, on a 0..255
    scale. A dark thing on a dark shelf, or a pale one on pale tiles, scores low whatever its own
    detail."""
    a = np.asarray(picture)
    click = a[..., 3] >= CLICK_ALPHA
    if not click.any():
        return 0.0
    return float(np.abs(luma(a) - behind)[click].mean())


def box_sum(v, k=NEAR):
    """The sum of v over the k x k square around each pixel."""
    c = np.pad(v, ((k // 2 + 1, k // 2), (k // 2 + 1, k // 2))).cumsum(0).cumsum(1)
    return c[k:, k:] - c[:-k, k:] - c[k:, :-k] + c[:-k, :-k]


def outline_contrast(picture, behind):
    """How far a picture stands out where its outline meets its surroundings, locally: each of
    its clickable pixels next to the outside is compared with the mean luminance of what lies
    outside within NEAR pixels of it, and the differences averaged. A green case on a dark green
    net at night differs from the net nowhere along its edge, though its own bright buckles lift
    its mean contrast; behind is the luminance under the picture and around it, NEAR // 2 + 1
    pixels wider on each side."""
    p = NEAR // 2 + 1
    a = np.asarray(picture)
    click = np.pad(a[..., 3] >= CLICK_ALPHA, p)
    own = np.pad(luma(a), p)
    out = (~click).astype(np.float32)
    n = box_sum(out)
    edge = click & (n > 0)
    if not edge.any():
        return 0.0
    return float(np.abs(own - box_sum(behind * out) / np.maximum(n, 1))[edge].mean())


def behind_of(room_luma, x, y, size):
    """The luminance under a picture of size at (x, y), the screen's outside counted as black."""
    out = np.zeros((size[1], size[0]), np.float32)
    x0, y0, x1, y1 = max(0, x), max(0, y), min(W, x + size[0]), min(H, y + size[1])
    if x0 < x1 and y0 < y1:
        out[y0 - y:y1 - y, x0 - x:x1 - x] = room_luma[y0:y1, x0:x1]
    return out


def unseen(picture, x, y, room_luma, margin=0.0):
    """Why a find drawn at (x, y) over a room of luminance room_luma does not stand out (None:
    it does): too little luminance difference from what lies behind it, or a dark find at the
    screen's edge. margin raises the bar (the placer keeps clear of it)."""
    c = contrast(picture, behind_of(room_luma, x, y, picture.size))
    if c < MIN_CONTRAST + margin:
        return f'stands out by only {c:.1f} of luminance from what lies behind it (at least {MIN_CONTRAST})'
    p = NEAR // 2 + 1
    e = outline_contrast(picture, behind_of(room_luma, x - p, y - p, (picture.width + 2 * p, picture.height + 2 * p)))
    if e < MIN_OUTLINE + margin:
        return f'is told from what surrounds it by only {e:.1f} of luminance along its outline (at least {MIN_OUTLINE})'
    a = np.asarray(picture)
    click = a[..., 3] >= CLICK_ALPHA
    ys, xs = np.nonzero(click)
    if np.median(luma(a)[click]) < DARK_FIND and (x + xs.min() < EDGE or y + ys.min() < EDGE or x + xs.max() >= W - EDGE):
        return f'is dark and lies at the screen\'s edge'
    return None


def visit(assets, room, place='Levels'):
    """The faults of one visit's finds as the shipped files draw them: (label, fault)."""
    folder = os.path.join(assets, 'HiddenObject', place, room)
    text = open(os.path.join(folder, 'Level.xml')).read()
    canvas = Image.new('RGBA', (W, H), (0, 0, 0, 255))
    for t in re.findall(r'<Texture>(.*?)</Texture>', text):
        layer = load(assets, t)
        canvas.alpha_composite(layer if layer.size == (W, H) else layer.resize((W, H), Image.LANCZOS))
    objs = []
    for label, cand, x, y, f in level_objects(os.path.join(folder, 'Level.xml')):
        sp = load(assets, f)
        objs.append((label, cand, int(x - sp.width / 2), int(y - sp.height / 2), sp))
    faults = []
    for label, cand, x, y, sp in objs:
        if cand:
            why = unseen(sp, x, y, luma(canvas.convert('RGB')))
            if why:
                faults.append((label, why))
        paste(canvas, sp, x, y)
    return faults


def paste(canvas, sp, x, y):
    if x >= 0 and y >= 0:
        canvas.alpha_composite(sp, (x, y))
    else:
        canvas.paste(sp, (x, y), sp)


def faults(assets):
    """Every visit's unfair finds, as lines."""
    return [f'{room}{" revisited" if place == "Revisits" else ""}: {label} {why}'
            for room in names.SCENES for place in ('Levels', 'Revisits') for label, why in visit(assets, room, place)]


def main():
    for line in faults(sys.argv[1]):
        print(line)


if __name__ == '__main__':
    main()

"""Whether a visit's finds stand out in the shipped room, as a player at 800 x 600 sees them:
each differs enough in luminance from what lies behind it (the room and everything drawn before
it), on the whole and locally along its outline, enough of its outline differs in colour from
what lies just outside it (a brown onion on a brown shelf of the same light is not seen by its
light either), and a dark one keeps off the screen's dark edges. The placer (scenes.py) keeps the same rule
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
APART = 15         # an outline pixel stands apart in colour from what lies just outside it by this
                   # much (CIE76 colour difference: 2 is the least a trained eye tells, 15 plainly)
MIN_APART = 0.3    # and at least this share of a find's outline stands apart so
APART_SLACK = 0.02 # the placer asks it against the bare room, the shipped visit is checked against the
                   # room with what is drawn before the find, whose clutter moves the share this much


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


def lab(rgb):
    """CIE L*a*b* of sRGB colours (0..255, the last axis), white point D65."""
    c = np.asarray(rgb, np.float32)[..., :3] / 255.0
    c = np.where(c > 0.04045, ((c + 0.055) / 1.055) ** 2.4, c / 12.92)
    m = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]], np.float32)
    xyz = c @ m.T / np.array([0.9505, 1.0, 1.089], np.float32)
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def outline_apart(picture, behind):
    """The share of a picture's outline that stands apart in colour from what lies just outside
    it: each clickable pixel next to the outside against the mean colour (L*a*b*) of what lies
    outside within NEAR pixels of it, by at least APART. behind: the room's colours (RGB) under
    the picture and NEAR // 2 + 1 pixels around it."""
    p = NEAR // 2 + 1
    a = np.asarray(picture)
    click = np.pad(a[..., 3] >= CLICK_ALPHA, p)
    own = np.pad(lab(a), ((p, p), (p, p), (0, 0)))
    out = (~click).astype(np.float32)
    n = box_sum(out)
    edge = click & (n > 0)
    if not edge.any():
        return 0.0
    around = lab(behind)
    mean = np.stack([box_sum(around[..., i] * out) for i in range(3)], -1) / np.maximum(n, 1)[..., None]
    return float((np.sqrt(((own - mean) ** 2).sum(-1))[edge] >= APART).mean())


def behind_of(room, x, y, size):
    """What lies under a picture of size at (x, y) in room (luminance, or RGB on a last axis),
    the screen's outside counted as black."""
    out = np.zeros((size[1], size[0]) + room.shape[2:], np.float32)
    x0, y0, x1, y1 = max(0, x), max(0, y), min(W, x + size[0]), min(H, y + size[1])
    if x0 < x1 and y0 < y1:
        out[y0 - y:y1 - y, x0 - x:x1 - x] = room[y0:y1, x0:x1]
    return out


def unseen(picture, x, y, room, margin=0.0, slack=0.0):
    """Why a find drawn at (x, y) over a room (RGB, 0..255) does not stand out (None: it does):
    too little luminance difference from what lies behind it, too little of its outline apart
    in colour from what surrounds it, or a dark find at the screen's edge. margin raises the bar
    (the placer keeps clear of it); slack lowers the colour rule's (APART_SLACK, for a shipped visit)."""
    c = contrast(picture, luma(behind_of(room, x, y, picture.size)))
    if c < MIN_CONTRAST + margin:
        return f'stands out by only {c:.1f} of luminance from what lies behind it (at least {MIN_CONTRAST})'
    p = NEAR // 2 + 1
    around = behind_of(room, x - p, y - p, (picture.width + 2 * p, picture.height + 2 * p))
    e = outline_contrast(picture, luma(around))
    if e < MIN_OUTLINE + margin:
        return f'is told from what surrounds it by only {e:.1f} of luminance along its outline (at least {MIN_OUTLINE})'
    s = outline_apart(picture, around)
    if s < MIN_APART + margin / 100 - slack:
        return f'has only {100 * s:.0f} % of its outline apart in colour from what surrounds it (at least' \
               f' {100 * MIN_APART:.0f} %)'
    a = np.asarray(picture)
    click = a[..., 3] >= CLICK_ALPHA
    ys, xs = np.nonzero(click)
    if np.median(luma(a)[click]) < DARK_FIND and (x + xs.min() < EDGE or y + ys.min() < EDGE or x + xs.max() >= W - EDGE):
        return f'is dark and lies at the screen\'s edge'
    return None


def backdrop(assets, folder):
    """A shipped visit's background layers (sky, room) at 800 x 600, before its objects."""
    canvas = Image.new('RGBA', (W, H), (0, 0, 0, 255))
    for t in re.findall(r'<Texture>(.*?)</Texture>', open(os.path.join(folder, 'Level.xml')).read()):
        layer = load(assets, t)
        canvas.alpha_composite(layer if layer.size == (W, H) else layer.resize((W, H), Image.LANCZOS))
    return canvas


def visit(assets, room, place='Levels'):
    """The faults of one visit's finds as the shipped files draw them: (label, fault)."""
    folder = os.path.join(assets, 'HiddenObject', place, room)
    canvas = backdrop(assets, folder)
    objs = []
    for label, cand, x, y, f in level_objects(os.path.join(folder, 'Level.xml')):
        sp = load(assets, f)
        objs.append((label, cand, int(x - sp.width / 2), int(y - sp.height / 2), sp))
    faults = []
    for label, cand, x, y, sp in objs:
        if cand:
            why = unseen(sp, x, y, np.asarray(canvas.convert('RGB'), np.float32), slack=APART_SLACK)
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

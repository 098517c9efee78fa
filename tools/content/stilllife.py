"""Close views for the story pictures: a still life composed in depth, painted the way the
rooms are (gradient shapes with an ink line) and then lit as one picture.

A view is built from planes, far to near. The far plane is the room itself, seen close and out
of focus; the table or floor the things stand on comes next, then each thing on its own layer
with the shadow it casts away from the lamp and a dark contact line where it touches; a thing
nearer than the focus is blurred too. The lamp's light falls over everything at the end, with a
warm glow around a flame, and the rooms' grain over all.

    View(room, box, rng)     the far plane: the part `box` of a room picture, enlarged, blurred
    view.layer()             a clear 800 x 600 layer and its cairo context
    view.add(layer, ...)     puts a painted layer into the view (shadow, contact, blur)
    view.flat(im, quad)      lays a flat picture (a letter, a map, a page) on the table in
                             perspective, its words with it
    view.done(...)           lights the view and returns it
"""
import math

import cairo
import numpy as np
from PIL import Image, ImageFilter

from paint import W, H, surface, to_pil, rgb, fbm, texture_multiply, lin, rad, rrect, fill_stroke

INK = (0.17, 0.10, 0.06, 0.95)


def blur(im, r):
    return im.filter(ImageFilter.GaussianBlur(r)) if r > 0 else im


def tinted(im, k, tint=(1.0, 1.0, 1.0)):
    a = np.asarray(im.convert('RGBA')).astype(np.float32)
    a[..., :3] *= np.array(tint, np.float32) * k
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')


def perspective_coeffs(quad, w, h):
    """The coefficients PIL's perspective transform needs to show a w x h picture on quad
    (four corners of the output, clockwise from the top left)."""
    src = [(0, 0), (w, 0), (w, h), (0, h)]
    rows, rhs = [], []
    for (X, Y), (x, y) in zip(quad, src):
        rows.append([X, Y, 1, 0, 0, 0, -x * X, -x * Y]); rhs.append(x)
        rows.append([0, 0, 0, X, Y, 1, -y * X, -y * Y]); rhs.append(y)
    return np.linalg.solve(np.array(rows, np.float64), np.array(rhs, np.float64)).tolist()


class View:
    """A close view being composed: the picture so far, far plane first."""

    def __init__(self, room, box, rng, far_blur=7, far_k=0.62, tint=(1.0, 0.95, 0.86)):
        self.rng = rng
        far = room.convert('RGBA').crop(box).resize((W, H), Image.LANCZOS)
        self.im = tinted(blur(far, far_blur), far_k, tint)

    @staticmethod
    def layer():
        return surface()

    def paste(self, im, r=0):
        self.im.alpha_composite(blur(im, r))

    def add(self, s, base=None, lamp=(400, 0), cast=0.5, reach=0.45, r=0, contact=0.55):
        """Puts a painted layer into the view. base: the y where the thing meets the surface
        it stands on (None for a thing lying flat: only a soft shadow just under it). Its cast
        shadow falls away from the lamp, back across the surface, flattened and soft; r blurs
        the thing (nearer or farther than the focus)."""
        im = to_pil(s) if isinstance(s, cairo.ImageSurface) else s
        a = im.getchannel('A')
        if base is None:
            sh = a.transform(a.size, Image.AFFINE, (1, 0, -4, 0, 1, -6), Image.BILINEAR)
            self._shade(blur(sh, 5), cast)
        else:
            bx, by = self.bbox_centre(a)
            dx = (bx - lamp[0]) / max(60.0, abs(by - lamp[1]))
            sy = -reach                                    # shadows run back over the table
            sx = dx * reach * 1.6
            coeffs = (1, -sx / sy, sx / sy * base, 0, -1 / sy, base * (1 + 1 / sy))
            sh = a.transform(a.size, Image.AFFINE, coeffs, Image.BILINEAR)
            self._shade(blur(sh, 6), cast)
            # the contact line: the lowest rows of the thing, spread a little and darkened
            m = np.asarray(a, np.float32) / 255
            rows = np.zeros_like(m)
            rows[max(0, base - 6):base + 1] = m[max(0, base - 6):base + 1]
            rows = np.roll(rows, 3, axis=0)
            cl = Image.fromarray((np.clip(rows, 0, 1) * 255).astype(np.uint8), 'L')
            self._shade(blur(cl.filter(ImageFilter.MaxFilter(5)), 3), contact)
        self.im.alpha_composite(blur(im, r))

    @staticmethod
    def bbox_centre(a):
        x0, y0, x1, y1 = a.getbbox() or (0, 0, W, H)
        return (x0 + x1) / 2, (y0 + y1) / 2

    def _shade(self, mask, k):
        m = np.asarray(mask, np.float32)[..., None] / 255 * k
        a = np.asarray(self.im).astype(np.float32)
        a[..., :3] *= 1 - m
        self.im = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')

    def flat(self, im, quad, cast=0.45, r=0):
        """Lays a flat picture on the table: its corners go to quad (clockwise from top left)."""
        lay = im.transform((W, H), Image.PERSPECTIVE, perspective_coeffs(quad, im.width, im.height), Image.BICUBIC)
        self.add(lay, None, cast=cast, r=r)

    def done(self, lamp, reach=(420, 320), ambient=0.55, tint=(1.06, 0.94, 0.8), glows=(), grain=0.05):
        """Lights the view: the lamp's pool of light over a dim room, and the glow of each
        flame (x, y, radius, colour, strength) added on top."""
        yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
        L = ambient + (1.25 - ambient) * np.exp(-(((xx - lamp[0]) / reach[0]) ** 2 + ((yy - lamp[1]) / reach[1]) ** 2))
        d = np.sqrt(((xx - 400) / 520) ** 2 + ((yy - 300) / 400) ** 2)
        L *= np.clip(1.12 - 0.5 * d ** 2, 0.45, 1.1)
        a = np.asarray(self.im).astype(np.float32)
        a[..., :3] *= L[..., None] * np.array(tint, np.float32)
        for (x, y, r, col, k) in glows:
            g = np.exp(-(((xx - x) ** 2 + (yy - y) ** 2) / (r * r)))[..., None] * k
            a[..., :3] += g * np.array(col, np.float32)
        im = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), 'RGBA')
        return texture_multiply(im, fbm(H, W, self.rng, base=32, octaves=4), grain)


# ------------------------------------------------------------------ surfaces
def tabletop(c, y_back, rng, tones=('#8a5a30', '#5a3418'), vp=(400, -420), boards=9):
    """A wooden table top from its far edge at y_back to the bottom of the frame, its boards
    running away from the viewer towards the vanishing point."""
    c.rectangle(0, y_back, W, H - y_back)
    c.set_source(lin(0, y_back, 0, H, [(0, rgb(tones[1])), (0.4, rgb(tones[0])), (1, rgb(tones[1]))])); c.fill()
    for k in range(-boards, boards * 2):
        x = W / 2 + (k - boards / 2) * (W / boards) * 1.6
        t = (y_back - vp[1]) / (H - vp[1])
        c.move_to(vp[0] + (x - vp[0]) * t, y_back); c.line_to(x, H)
    c.set_source_rgba(0.12, 0.06, 0.02, 0.5); c.set_line_width(1.4); c.stroke()
    # the far edge catches the light
    c.move_to(0, y_back); c.line_to(W, y_back); c.set_source_rgba(1, 0.85, 0.6, 0.35); c.set_line_width(2); c.stroke()
    for _ in range(70):                       # streaks of grain along the boards
        x = float(rng.uniform(-200, W + 200)); y = float(rng.uniform(y_back + 4, H))
        t = (y - vp[1]) / (H - vp[1]); ln = float(rng.uniform(20, 70)) * t
        dx = (x - vp[0]) / (H - vp[1])
        c.move_to(x, y); c.line_to(x + dx * ln, y + ln)
    c.set_source_rgba(0.2, 0.1, 0.04, 0.28); c.set_line_width(1.1); c.stroke()


def grained(im, rng, box, k=0.16, base=10, aspect=3.0):
    x0, y0, x1, y1 = box
    return texture_multiply(im, fbm(y1 - y0, x1 - x0, rng, base=base, octaves=4, aspect=aspect), k, box)


# ------------------------------------------------------------------ things
def flame(c, x, y, h):
    """A flame whose base is at (x, y), with its halo."""
    c.arc(x, y - h * 0.45, h * 1.4, 0, 2 * math.pi)
    c.set_source(cairo.RadialGradient(x, y - h * 0.45, 1, x, y - h * 0.45, h * 1.4))
    g = c.get_source()
    g.add_color_stop_rgba(0, 1, 0.9, 0.6, 0.55); g.add_color_stop_rgba(1, 1, 0.7, 0.3, 0); c.fill()
    c.move_to(x, y - h); c.curve_to(x + h * 0.35, y - h * 0.5, x + h * 0.3, y, x, y)
    c.curve_to(x - h * 0.3, y, x - h * 0.35, y - h * 0.5, x, y - h); c.close_path()
    g = cairo.RadialGradient(x, y - h * 0.25, 1, x, y - h * 0.35, h * 0.7)
    g.add_color_stop_rgba(0, 1, 1, 0.92, 1); g.add_color_stop_rgba(0.45, 1, 0.86, 0.4, 1); g.add_color_stop_rgba(1, 0.95, 0.45, 0.1, 0.9)
    c.set_source(g); c.fill()


def ellipse(c, cx, cy, rx, ry):
    c.save(); c.translate(cx, cy); c.scale(rx, ry); c.arc(0, 0, 1, 0, 2 * math.pi); c.restore()


def metal(x0, x1, col, k=(0.45, 1.35, 0.8, 0.4)):
    """A horizontal gradient that reads as a rounded metal surface lit from the left."""
    r, g, b = rgb(col)[:3]
    def tone(f): return (min(1, r * f), min(1, g * f), min(1, b * f), 1)
    return lin(x0, 0, x1, 0, [(0, tone(k[0])), (0.28, tone(k[1])), (0.55, tone(k[2])), (1, tone(k[3]))])


def lantern(c, x, by, h, lit=True, paint='#b8322a'):
    """A hurricane lantern standing on (x, by): its fuel tank, the glass globe between wire
    guards, the cap and the bail; a flame in the globe when lit."""
    w = h * 0.42
    dark = tuple(v * 0.6 for v in rgb(paint)[:3]) + (1,)
    # tank
    c.move_to(x - w * 0.5, by - h * 0.03); c.curve_to(x - w * 0.56, by - h * 0.12, x - w * 0.5, by - h * 0.17, x - w * 0.34, by - h * 0.19)
    c.line_to(x + w * 0.34, by - h * 0.19); c.curve_to(x + w * 0.5, by - h * 0.17, x + w * 0.56, by - h * 0.12, x + w * 0.5, by - h * 0.03)
    c.curve_to(x + w * 0.3, by + h * 0.01, x - w * 0.3, by + h * 0.01, x - w * 0.5, by - h * 0.03); c.close_path()
    fill_stroke(c, metal(x - w * 0.56, x + w * 0.56, paint), INK, 1.4)
    c.rectangle(x - w * 0.3, by - h * 0.23, w * 0.6, h * 0.04); fill_stroke(c, metal(x - w * 0.3, x + w * 0.3, '#a8782a'), INK, 1.1)
    # globe
    gy0, gy1 = by - h * 0.7, by - h * 0.23
    c.move_to(x - w * 0.24, gy1); c.curve_to(x - w * 0.5, gy1 - h * 0.1, x - w * 0.5, gy0 + h * 0.1, x - w * 0.2, gy0)
    c.line_to(x + w * 0.2, gy0); c.curve_to(x + w * 0.5, gy0 + h * 0.1, x + w * 0.5, gy1 - h * 0.1, x + w * 0.24, gy1); c.close_path()
    if lit:
        g = cairo.RadialGradient(x, by - h * 0.42, 2, x, by - h * 0.46, w * 0.55)
        g.add_color_stop_rgba(0, 1, 0.95, 0.75, 0.9); g.add_color_stop_rgba(0.55, 1, 0.8, 0.45, 0.6); g.add_color_stop_rgba(1, 0.7, 0.45, 0.25, 0.55)
    else:
        g = lin(x - w * 0.5, 0, x + w * 0.5, 0, [(0, (0.35, 0.38, 0.38, 0.6)), (0.3, (0.8, 0.82, 0.8, 0.5)), (1, (0.15, 0.17, 0.2, 0.7))])
    fill_stroke(c, g, (0.2, 0.15, 0.1, 0.7), 1.1)
    c.rectangle(x - w * 0.1, by - h * 0.3, w * 0.2, h * 0.07); fill_stroke(c, metal(x - w * 0.1, x + w * 0.1, '#a8782a'), INK, 1)
    if lit:
        flame(c, x, by - h * 0.3, h * 0.17)
    c.move_to(x - w * 0.3, gy0 + h * 0.08); c.curve_to(x - w * 0.4, gy0 + h * 0.16, x - w * 0.4, gy1 - h * 0.14, x - w * 0.3, gy1 - h * 0.06)
    c.set_source_rgba(1, 1, 1, 0.55); c.set_line_width(h * 0.018); c.stroke()        # the glass's gleam
    # wire guards
    for dx in (-0.5, -0.18, 0.18, 0.5):
        c.move_to(x + w * dx * 0.6, by - h * 0.21); c.curve_to(x + w * dx * 1.25, by - h * 0.34, x + w * dx * 1.25, by - h * 0.6, x + w * dx * 0.55, by - h * 0.72)
    c.set_source_rgba(*dark); c.set_line_width(h * 0.014); c.stroke()
    c.move_to(x - w * 0.56, by - h * 0.47); c.line_to(x + w * 0.56, by - h * 0.47); c.stroke()
    # cap, vents and bail
    c.move_to(x - w * 0.34, by - h * 0.7); c.curve_to(x - w * 0.32, by - h * 0.82, x + w * 0.32, by - h * 0.82, x + w * 0.34, by - h * 0.7); c.close_path()
    fill_stroke(c, metal(x - w * 0.34, x + w * 0.34, paint), INK, 1.3)
    c.rectangle(x - w * 0.1, by - h * 0.86, w * 0.2, h * 0.07); fill_stroke(c, metal(x - w * 0.1, x + w * 0.1, paint), INK, 1.2)
    c.move_to(x - w * 0.52, by - h * 0.14); c.curve_to(x - w * 0.7, by - h * 1.02, x + w * 0.7, by - h * 1.02, x + w * 0.52, by - h * 0.14)
    c.set_source_rgba(0.22, 0.2, 0.18, 1); c.set_line_width(h * 0.012); c.stroke()


def oil_lamp(c, x, by, h):
    """A brass table lamp, lit: a round foot, the fuel bowl, the burner, a tall glass chimney."""
    w = h * 0.42
    c.move_to(x - w * 0.5, by); c.curve_to(x - w * 0.45, by - h * 0.06, x - w * 0.12, by - h * 0.06, x - w * 0.1, by - h * 0.16)
    c.line_to(x + w * 0.1, by - h * 0.16); c.curve_to(x + w * 0.12, by - h * 0.06, x + w * 0.45, by - h * 0.06, x + w * 0.5, by)
    c.close_path(); fill_stroke(c, metal(x - w * 0.5, x + w * 0.5, '#a8782a'), INK, 1.3)
    ellipse(c, x, by - h * 0.3, w * 0.5, h * 0.16)
    fill_stroke(c, metal(x - w * 0.5, x + w * 0.5, '#a8782a', (0.4, 1.15, 0.7, 0.3)), INK, 1.4)
    c.rectangle(x - w * 0.2, by - h * 0.5, w * 0.4, h * 0.06); fill_stroke(c, metal(x - w * 0.2, x + w * 0.2, '#a87a2a'), INK, 1.2)
    c.move_to(x - w * 0.18, by - h * 0.5); c.curve_to(x - w * 0.34, by - h * 0.6, x - w * 0.3, by - h * 0.7, x - w * 0.12, by - h * 0.76)
    c.line_to(x - w * 0.1, by - h); c.line_to(x + w * 0.1, by - h); c.line_to(x + w * 0.12, by - h * 0.76)
    c.curve_to(x + w * 0.3, by - h * 0.7, x + w * 0.34, by - h * 0.6, x + w * 0.18, by - h * 0.5); c.close_path()
    fill_stroke(c, lin(x - w * 0.3, 0, x + w * 0.3, 0, [(0, (1, 0.9, 0.7, 0.35)), (0.5, (1, 0.95, 0.8, 0.2)), (1, (0.8, 0.6, 0.4, 0.35))]),
                (0.3, 0.2, 0.1, 0.5), 1.0)
    flame(c, x, by - h * 0.55, h * 0.16)
    c.move_to(x - w * 0.2, by - h * 0.56); c.curve_to(x - w * 0.26, by - h * 0.64, x - w * 0.14, by - h * 0.74, x - w * 0.07, by - h * 0.96)
    c.set_source_rgba(1, 1, 1, 0.5); c.set_line_width(2); c.stroke()


def inkwell(c, x, by, h):
    w = h * 1.2
    c.move_to(x - w * 0.5, by); c.line_to(x - w * 0.42, by - h * 0.7); c.line_to(x + w * 0.42, by - h * 0.7); c.line_to(x + w * 0.5, by); c.close_path()
    fill_stroke(c, lin(x - w * 0.5, 0, x + w * 0.5, 0, [(0, (0.1, 0.14, 0.2, 1)), (0.3, (0.35, 0.45, 0.55, 1)), (1, (0.05, 0.06, 0.1, 1))]), INK, 1.3)
    c.rectangle(x - w * 0.2, by - h, w * 0.4, h * 0.3); fill_stroke(c, metal(x - w * 0.2, x + w * 0.2, '#c8983a'), INK, 1.2)
    c.move_to(x - w * 0.32, by - h * 0.62); c.line_to(x - w * 0.36, by - h * 0.08); c.set_source_rgba(1, 1, 1, 0.35); c.set_line_width(2.5); c.stroke()


def quill(c, x0, y0, x1, y1, width=22, col='#efe6d4'):
    """A quill feather from its nib (x0, y0) to its tip (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy); ux, uy = dx / L, dy / L; nx, ny = -uy, ux
    def p(t, s): return x0 + ux * L * t + nx * s, y0 + uy * L * t + ny * s
    c.move_to(*p(0.25, 0))
    c.curve_to(*p(0.45, width * 0.9), *p(0.85, width * 0.8), *p(1.0, 0))
    c.curve_to(*p(0.8, -width * 0.5), *p(0.45, -width * 0.6), *p(0.25, 0)); c.close_path()
    fill_stroke(c, lin(*p(0.5, width), *p(0.5, -width), [(0, rgb(col)), (0.6, rgb('#d8ccb4')), (1, rgb('#a89880'))]), (0.3, 0.25, 0.2, 0.7), 1.0)
    for k in range(14):                               # the barbs
        t = 0.3 + k * 0.05
        c.move_to(*p(t, 0)); c.line_to(*p(t + 0.06, width * 0.6 * math.sin(math.pi * (t - 0.25) / 0.75)))
    c.set_source_rgba(0.45, 0.4, 0.35, 0.35); c.set_line_width(0.8); c.stroke()
    c.move_to(*p(0, 0)); c.line_to(*p(1.0, 0)); c.set_source_rgba(0.5, 0.45, 0.38, 0.9); c.set_line_width(2); c.stroke()
    c.move_to(*p(0, 0)); c.line_to(*p(0.08, 0)); c.set_source_rgba(0.1, 0.08, 0.12, 1); c.set_line_width(2.6); c.stroke()


def glass_jar(c, x, by, w, h, fill, lid='#b8322a', level=0.7, rng=None):
    """A kitchen storage jar of glass, its contents (beans, lentils, flour) seen through it."""
    body_top = by - h * 0.84
    # contents first, then the glass over them
    c.save()
    c.rectangle(x - w * 0.44, by - h * 0.78 * level - 2, w * 0.88, h * 0.78 * level)
    c.clip()
    c.rectangle(x - w * 0.5, by - h, w, h)
    c.set_source(lin(x - w / 2, 0, x + w / 2, 0, [(0, rgb(fill, 1)), (0.35, tuple(min(1, v * 1.25) for v in rgb(fill)[:3]) + (1,)), (1, tuple(v * 0.5 for v in rgb(fill)[:3]) + (1,))]))
    c.fill()
    if rng is not None:
        for _ in range(int(w * h / 60)):
            bx = x + float(rng.uniform(-w * 0.44, w * 0.44)); bb = by - float(rng.uniform(2, h * 0.78 * level))
            k = float(rng.uniform(0.6, 1.1))
            ellipse(c, bx, bb, 3.2, 2.2); c.set_source_rgba(*[min(1.0, v * k) for v in rgb(fill)[:3]], 0.9); c.fill()
    c.restore()
    rrect(c, x - w * 0.48, body_top, w * 0.96, h * 0.84, w * 0.14)
    fill_stroke(c, lin(x - w / 2, 0, x + w / 2, 0, [(0, (0.7, 0.8, 0.8, 0.35)), (0.25, (1, 1, 1, 0.18)), (0.7, (0.6, 0.7, 0.7, 0.1)), (1, (0.2, 0.25, 0.25, 0.4))]),
                (0.2, 0.22, 0.2, 0.8), 1.3)
    c.move_to(x - w * 0.32, body_top + h * 0.1); c.line_to(x - w * 0.32, by - h * 0.12)
    c.set_source_rgba(1, 1, 1, 0.6); c.set_line_width(w * 0.06); c.stroke()
    rrect(c, x - w * 0.44, by - h, w * 0.88, h * 0.18, 4)
    fill_stroke(c, metal(x - w * 0.44, x + w * 0.44, lid), INK, 1.3)


def gear(c, cx, cy, r, teeth, col='#c8983a', hole=0.25, spokes=5, turn=0.0):
    """A toothed wheel of cast brass with its spokes, lit from the upper left."""
    n = teeth * 4
    for i in range(n + 1):
        a = turn + 2 * math.pi * i / n
        rr = r if (i % 4) in (1, 2) else r * 0.86
        (c.line_to if i else c.move_to)(cx + rr * math.cos(a), cy + rr * math.sin(a))
    c.close_path()
    c.new_sub_path(); c.arc_negative(cx, cy, r * 0.68, 2 * math.pi, 0)
    base = rgb(col)[:3]
    g = cairo.LinearGradient(cx - r, cy - r, cx + r, cy + r)
    for off, f in ((0, 1.35), (0.45, 1.0), (1, 0.45)):
        g.add_color_stop_rgba(off, *[min(1, v * f) for v in base], 1)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_stroke(c, g, INK, 1.4)
    # spokes and hub
    for k in range(spokes):
        a = turn + 2 * math.pi * k / spokes
        c.move_to(cx + r * 0.2 * math.cos(a), cy + r * 0.2 * math.sin(a)); c.line_to(cx + r * 0.7 * math.cos(a), cy + r * 0.7 * math.sin(a))
    c.set_source_rgba(*INK); c.set_line_width(r * 0.16 + 2.8); c.stroke()
    for k in range(spokes):
        a = turn + 2 * math.pi * k / spokes
        c.move_to(cx + r * 0.2 * math.cos(a), cy + r * 0.2 * math.sin(a)); c.line_to(cx + r * 0.7 * math.cos(a), cy + r * 0.7 * math.sin(a))
    c.set_source(g); c.set_line_width(r * 0.16); c.stroke()
    c.arc(cx, cy, r * 0.26, 0, 2 * math.pi); c.new_sub_path(); c.arc_negative(cx, cy, r * 0.26 * hole * 2.4, 2 * math.pi, 0)
    fill_stroke(c, g, INK, 1.2)
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    c.arc(cx, cy, r * 0.77, math.pi * 1.05, math.pi * 1.45); c.set_source_rgba(1, 0.95, 0.8, 0.45); c.set_line_width(2); c.stroke()


def spring(c, x0, y, x1, r, turns=12, col='#8a8e94'):
    """A coil spring lying along the table from x0 to x1."""
    step = (x1 - x0) / turns
    for k in range(turns):
        x = x0 + k * step
        c.move_to(x, y + r); c.curve_to(x - r * 0.2, y + r * 0.2, x - r * 0.2, y - r * 0.6, x + step * 0.5, y - r)
        c.set_source_rgba(0.2, 0.2, 0.22, 1); c.set_line_width(r * 0.3 + 1.6); c.stroke_preserve()
        c.set_source_rgba(*rgb(col)); c.set_line_width(r * 0.3); c.stroke()
        c.move_to(x + step * 0.5, y - r); c.curve_to(x + step * 0.7, y - r * 0.6, x + step * 0.8, y + r * 0.2, x + step, y + r)
        c.set_source_rgba(0.25, 0.25, 0.28, 1); c.set_line_width(r * 0.28); c.stroke()
    c.move_to(x0, y - r * 0.85); c.line_to(x1, y - r * 0.85); c.set_source_rgba(1, 1, 1, 0.25); c.set_line_width(1.5); c.stroke()


def moth_lock(c, x, y, s):
    """A padlock of brass cast as a moth, its wings spread, the keyhole in its body; (x, y) is
    the top of the body, where the shackle enters."""
    c.save(); c.translate(x, y); c.scale(s, s)
    c.move_to(-22, 6); c.line_to(-22, -34); c.curve_to(-22, -70, 22, -70, 22, -34); c.line_to(22, 6)   # the shackle
    c.set_source_rgba(*INK); c.set_line_width(14); c.stroke_preserve()
    c.set_source(metal(-26, 26, '#b8b4a8')); c.set_line_width(10); c.stroke()

    def fore(k):                 # the forewing's outline, k < 1 for the engraved line inside it
        c.move_to(12, 12); c.curve_to(46, -24 * k, 112 * k, -26 * k, 118 * k, 6 * k)
        c.curve_to(120 * k, 30 * k, 100 * k, 46 * k, 70 * k, 46 * k); c.curve_to(46, 48 * k, 26, 46, 12, 38); c.close_path()

    def hind():
        c.move_to(12, 44); c.curve_to(50, 54, 90, 70, 86, 100)
        c.curve_to(80, 122, 44, 118, 12, 76); c.close_path()

    for side in (-1, 1):
        c.save(); c.scale(side, 1)
        hind()
        fill_stroke(c, lin(0, 40, 90, 120, [(0, rgb('#c89a3a')), (0.5, rgb('#8a5e1a')), (1, rgb('#3a2408'))]), INK, 2)
        fore(1)
        fill_stroke(c, lin(0, -30, 110, 50, [(0, rgb('#d8b060')), (0.3, rgb('#8a6020')), (0.65, rgb('#a87a2a')), (1, rgb('#3a2408'))]), INK, 2)
        fore(0.88); c.set_source_rgba(0.3, 0.18, 0.04, 0.55); c.set_line_width(1.4); c.stroke()
        for (a, b) in (((16, 18), (96, -6)), ((16, 26), (108, 14)), ((16, 34), (100, 38)), ((16, 56), (76, 96))):
            c.move_to(*a); c.line_to(*b)
        c.set_source_rgba(0.35, 0.22, 0.05, 0.5); c.set_line_width(1.4); c.stroke()
        c.move_to(20, 8); c.curve_to(50, -16, 96, -20, 112, 0)                          # the leading edge catches the light
        c.set_source_rgba(1, 0.93, 0.7, 0.55); c.set_line_width(2.2); c.stroke()
        c.arc(76, 14, 13, 0, 2 * math.pi)                                                 # eye spot, a boss with a ring
        c.set_source(rad(72, 10, 1, 14, [(0, rgb('#f4dc98')), (0.6, rgb('#a87a2a')), (1, rgb('#5a3a10'))])); c.fill_preserve()
        c.set_source_rgba(*INK); c.set_line_width(1.2); c.stroke()
        c.arc(76, 14, 19, 0, 2 * math.pi); c.set_source_rgba(0.3, 0.18, 0.04, 0.6); c.set_line_width(1.6); c.stroke()
        c.move_to(6, -2); c.curve_to(16, -22, 30, -34, 48, -34)                         # feathered feelers
        c.set_source_rgba(*INK); c.set_line_width(2.4); c.stroke()
        for k in range(6):
            t = 0.3 + k * 0.12
            px, py = 6 + 42 * t, -2 - 32 * t
            c.move_to(px, py); c.line_to(px + 6, py - 4); c.move_to(px, py); c.line_to(px + 2, py + 6)
        c.set_line_width(1); c.stroke()
        c.restore()
    c.move_to(0, 0); c.curve_to(18, 2, 18, 100, 0, 130); c.curve_to(-18, 100, -18, 2, 0, 0); c.close_path()
    fill_stroke(c, metal(-18, 18, '#b0822a'), INK, 2)
    ellipse(c, 0, 6, 12, 9); fill_stroke(c, rad(-3, 3, 1, 12, [(0, rgb('#e8c878')), (1, rgb('#6a4a14'))]), INK, 1.4)   # the head
    for k in range(5):
        c.move_to(-13, 44 + k * 16); c.curve_to(-5, 48 + k * 16, 5, 48 + k * 16, 13, 44 + k * 16)
    c.set_source_rgba(0.3, 0.18, 0.05, 0.6); c.set_line_width(1.5); c.stroke()
    c.arc(0, 28, 6, 0, 2 * math.pi); c.move_to(-3, 30); c.line_to(-4, 44); c.line_to(4, 44); c.line_to(3, 30); c.close_path()
    c.set_source_rgba(0.08, 0.04, 0.02, 1); c.fill()
    c.move_to(-6, 20); c.line_to(-7, 110); c.set_source_rgba(1, 0.93, 0.7, 0.45); c.set_line_width(2); c.stroke()
    c.restore()

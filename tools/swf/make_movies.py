#!/usr/bin/env python3
"""Makes the movie loader compiled into the engine, the three splash movies of the game and
the test movie of the movie window's tests.

    python3 tools/swf/make_movies.py           writes them
    python3 tools/swf/make_movies.py --check   fails when the committed loader differs

The splash movies draw their texts with the game's fonts (assets/**/*.mvec): after a font
changes, run this again to bring them up to date.

The loader plays another movie in a clip: it loads the strings file named by its "strings"
parameter, then the movie named by "swf", scales the clip to the 800 pixel stage in steps of
25 percent, hands it the strings as variables, and once the clip has shown the same frame
for ten passes it asks for the page named by "endurl"."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from swfwriter import *  # noqa: E402
from mvecfont import MvecFont  # noqa: E402

W, H = 800 * TWIPS, 600 * TWIPS
SEPARATOR = "@@~~@@~~"


# --- The loader ----------------------------------------------------------------------------

def loader_frame1():
    a = Asm()
    # Which step: undefined, 2, 3 or 4 (1 waits for the strings).
    a.get("_root.step").push(UNDEFINED).op(EQUALS2).branch(IF, "s0")
    for n in (2, 3, 4):
        a.get("_root.step").push(n).op(EQUALS2).branch(IF, "s%d" % n)
    a.branch(JUMP, "end")

    # Step 0: the strings file goes into an XML object whose data handler keeps the text.
    a.label("s0")
    a.set("_root.stringFile", lambda a: a.push(0, "XML").op(NEW_OBJECT))
    on_data = Asm()
    on_data.push("this").op(GET_VARIABLE).push("rawData", "src").op(GET_VARIABLE) \
        .push(1, "String").op(NEW_OBJECT).op(SET_MEMBER)
    on_data.set("_root.step", lambda a: a.push(2))
    a.get("_root.stringFile").push("onData").function(["src"], on_data).op(SET_MEMBER)
    a.set("_root.step", lambda a: a.push(1))
    a.get("_root.strings").push(1).get("_root.stringFile").push("load").op(CALL_METHOD).op(POP)
    a.branch(JUMP, "end")

    # Step 2: an empty clip at depth 1 that loads the movie.
    a.label("s2")
    a.push(1, "mc", 2).get("_root").push("createEmptyMovieClip").op(CALL_METHOD).op(POP)
    a.set("_root.mc._lockroot", lambda a: a.push(True))
    a.push(0).get("_root.mc").push("play").op(CALL_METHOD).op(POP)
    a.get("_root.swf").push(1).get("_root.mc").push("loadMovie").op(CALL_METHOD).op(POP)
    a.set("_root.step", lambda a: a.push(3))
    a.branch(JUMP, "end")

    # Step 3: once the movie has a width, scale it and hand it the strings.
    a.label("s3")
    a.push(0).get("_root.mc._width").op(LESS2).op(NOT).branch(IF, "end")
    a.set("useWidth", lambda a: a.get("_root.mc._width"))
    a.push(800).get("useWidth").op(LESS2).op(NOT).branch(IF, "narrow")
    a.set("useWidth", lambda a: a.push(800))
    a.label("narrow")
    a.set("s", lambda a: a.push(800).get("useWidth").op(DIVIDE).push(100).op(MULTIPLY))
    a.set("s2", lambda a: a.push(25).get("s").push(24).op(ADD2).push(25).op(DIVIDE).op(TO_INTEGER).op(MULTIPLY))
    a.set("_root.mc._xscale", lambda a: a.get("s2"))
    a.set("_root.mc._yscale", lambda a: a.get("s2"))
    a.set("parts", lambda a: a.push(SEPARATOR, 1).get("_root.stringFile.rawData").push("split").op(CALL_METHOD))
    a.set("i", lambda a: a.push(0))
    a.label("loop")
    a.get("i").get("parts.length").push(1).op(SUBTRACT).op(LESS2).op(NOT).branch(IF, "loopend")
    a.get("_root.mc").get("parts").get("i").op(GET_MEMBER)
    a.get("parts").get("i").push(1).op(ADD2).op(GET_MEMBER).push(1, "unescape").op(CALL_FUNCTION)
    a.op(SET_MEMBER)
    a.set("i", lambda a: a.get("i").push(2).op(ADD2))
    a.branch(JUMP, "loop")
    a.label("loopend")
    a.set("_root.step", lambda a: a.push(4))
    on_enter = Asm()
    on_enter.get("this._currentframe").get("_global.lastframe").op(EQUALS2).branch(IF, "same")
    on_enter.set("_global.lastframe", lambda a: a.get("this._currentframe"))
    on_enter.set("_global.sameCount", lambda a: a.push(0))
    on_enter.label("same")
    a.get("_root.mc").push("onEnterFrame").function([], on_enter).op(SET_MEMBER)
    a.branch(JUMP, "end")

    # Step 4: count the passes on which the movie showed the same frame.
    a.label("s4")
    a.get("_root.mc._currentframe").get("_global.lastframe").op(EQUALS2).branch(IF, "unchanged")
    a.set("_global.lastframe", lambda a: a.get("_root.mc._currentframe"))
    a.set("_global.sameCount", lambda a: a.push(0))
    a.branch(JUMP, "counted")
    a.label("unchanged")
    a.get("_global.lastframe").push(1).op(EQUALS2).branch(IF, "counted")
    a.set("_global.sameCount", lambda a: a.get("_global.sameCount").push(1).op(ADD2))
    a.label("counted")
    a.get("_global.sameCount").push(10).op(EQUALS2).op(NOT).branch(IF, "end")
    a.push(3).op(GOTO_FRAME2, b"\x01")
    a.get("_root.endurl").push(NULL).op(EQUALS2).branch(IF, "end")
    a.get("_root.endurl").push("").op(GET_URL2, b"\x00")
    a.label("end")
    return a


def loader():
    frame2 = Asm().op(GOTO_FRAME, struct.pack("<H", 0)).op(PLAY)
    frame3 = Asm().op(STOP)
    tags = [background(0, 0, 0), do_action(loader_frame1()), SHOW_FRAME,
            do_action(frame2), SHOW_FRAME, do_action(frame3), SHOW_FRAME]
    return movie(800, 600, 30.0, 3, tags)


# --- Helpers for the splash movies ---------------------------------------------------------

def ease(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def rgba(hexcode, a=255):
    return (int(hexcode[0:2], 16), int(hexcode[2:4], 16), int(hexcode[4:6], 16), a)


class Timeline:
    """Frames of a movie: the shapes are defined and placed at frame 0; frame functions
    give each depth its matrix and alpha per frame."""

    def __init__(self, frames):
        self.frames = frames
        self.defs = []
        self.layers = []  # (depth, char, fn(frame) -> (matrix bytes, alpha) or None)
        self.next_id = 1

    def shape(self, shape):
        cid = self.next_id
        self.next_id += 1
        self.defs.append(shape.define(cid))
        return cid

    def layer(self, char, fn):
        self.layers.append((len(self.layers) + 1, char, fn))

    def tags(self, bg):
        out = [background(*bg)] + self.defs
        placed, last = {}, {}
        for f in range(self.frames):
            for depth, char, fn in self.layers:
                state = fn(f)
                if state is None:
                    if placed.get(depth):
                        out.append(remove(depth))
                        placed[depth] = False
                    continue
                m, a = state
                cx = alpha(a)
                if not placed.get(depth):
                    out.append(place(depth, char, m, cx))
                    placed[depth] = True
                elif last.get(depth) != (m, cx):
                    out.append(place(depth, mat=m, cx=cx, move=True))
                last[depth] = (m, cx)
            if f == self.frames - 1:
                out.append(do_action(Asm().op(STOP)))
            out.append(SHOW_FRAME)
        return out


def fade(f, start, length):
    return ease((f - start) / float(length))


def backdrop(stops_top_bottom, glow=None):
    s = Shape()
    fill = s.fill(linear(0, H, W // 2, stops_top_bottom, vertical=True))
    s.rect(fill, 0, 0, W, H)
    if glow:
        cx, cy, r, colour = glow
        g = s.fill(radial(cx, cy, r, [(0, colour), (255, colour[:3] + (0,))]))
        s.rect(g, 0, 0, W, H)
    return s


def text_shape(font, text, size_px, colour, spacing_px=0.0, shadow=None):
    """A text centred on (0, 0) horizontally, its baseline at y 0."""
    s = Shape()
    size, spacing = size_px * TWIPS, spacing_px * TWIPS
    width = font.text_width(text, size, spacing)
    if shadow:
        font.add_text(s, s.fill(solid(*shadow)), text, -width / 2 + 3 * TWIPS, 3 * TWIPS, size, spacing)
    font.add_text(s, s.fill(solid(*colour)), text, -width / 2, 0, size, spacing)
    return s


def at(x_px, y_px, scale=1.0, angle=0.0):
    return rotation(angle, scale, x_px * TWIPS, y_px * TWIPS) if angle else \
        matrix(sx=scale, sy=scale, tx=x_px * TWIPS, ty=y_px * TWIPS)


# --- The studio's movie: a little tree grows, then the name -----------------------------------

def studio_movie(sans, bold):
    t = Timeline(84)
    bg = t.shape(backdrop([(0, rgba("0d2a2c")), (255, rgba("04100f"))], (W // 2, 250 * TWIPS, 420 * TWIPS, rgba("2f6f5e", 150))))
    tree = Shape()
    trunk = tree.fill(solid(*rgba("6b4226")))
    tree.polygon(trunk, [(-14 * TWIPS, 0), (14 * TWIPS, 0), (8 * TWIPS, -90 * TWIPS), (-8 * TWIPS, -90 * TWIPS)])
    tree.polygon(trunk, [(-4 * TWIPS, -70 * TWIPS), (40 * TWIPS, -120 * TWIPS), (46 * TWIPS, -114 * TWIPS), (4 * TWIPS, -60 * TWIPS)])
    for colour, (cx, cy, r) in [("2e7d4f", (-48, -130, 52)), ("3f9a5f", (42, -140, 56)), ("57b06b", (0, -175, 62)),
                                ("7cc47a", (-12, -190, 30))]:
        tree.ellipse(tree.fill(solid(*rgba(colour))), cx * TWIPS, cy * TWIPS, r * TWIPS, r * TWIPS)
    tree_id = t.shape(tree)
    bird = Shape()
    bird.ellipse(bird.fill(solid(*rgba("e8453c"))), 0, 0, 12 * TWIPS, 9 * TWIPS)
    bird.polygon(bird.fill(solid(*rgba("2bb3a3"))), [(-6 * TWIPS, 0), (-40 * TWIPS, 18 * TWIPS), (-30 * TWIPS, 4 * TWIPS)])
    bird.polygon(bird.fill(solid(*rgba("f2c14e"))), [(11 * TWIPS, -2 * TWIPS), (20 * TWIPS, 1 * TWIPS), (11 * TWIPS, 4 * TWIPS)])
    bird_id = t.shape(bird)
    name = t.shape(text_shape(bold, "QUETZAL TREE", 54, rgba("f3e6c4"), 6, rgba("000000", 140)))
    sub = t.shape(text_shape(sans, "g a m e s", 24, rgba("8fd3b6")))
    t.layer(bg, lambda f: (matrix(), 1.0))
    t.layer(tree_id, lambda f: (at(400, 330, 0.05 + 0.95 * ease(f / 24.0)), 1.0))
    t.layer(bird_id, lambda f: None if f < 20 else
            (at(120 + 330 * ease((f - 20) / 22.0), 140 + 60 * math.sin((f - 20) / 5.0) * (1 - ease((f - 20) / 22.0))), 1.0))
    t.layer(name, lambda f: None if f < 28 else (at(400, 430 + 20 * (1 - fade(f, 28, 16))), fade(f, 28, 16)))
    t.layer(sub, lambda f: None if f < 40 else (at(400, 472), fade(f, 40, 14)))
    return movie(800, 600, 30.0, t.frames, t.tags((4, 16, 15)))


# --- The engine's movie: a kestrel sweeps in, the name follows --------------------------------

def engine_movie(sans, bold):
    t = Timeline(90)
    bg = t.shape(backdrop([(0, rgba("1b2447")), (255, rgba("090c1c"))], (W // 2, 300 * TWIPS, 380 * TWIPS, rgba("3c4f9a", 120))))
    ring = Shape()
    ring.ellipse(0, 0, 0, 103 * TWIPS, 103 * TWIPS, ring.line(14 * TWIPS, rgba("f2a541")))
    ring_id = t.shape(ring)
    bird = Shape()
    wing = bird.fill(solid(*rgba("d9822b")))
    dark = bird.fill(solid(*rgba("5a3a1e")))
    light = bird.fill(solid(*rgba("f6e7c8")))
    k = TWIPS
    bird.path(wing, 0, [("M", -10 * k, -6 * k), ("Q", -60 * k, -70 * k, -130 * k, -60 * k), ("Q", -70 * k, -30 * k, -20 * k, 10 * k),
                        ("L", -10 * k, -6 * k)])
    bird.path(wing, 0, [("M", 10 * k, -6 * k), ("Q", 60 * k, -70 * k, 130 * k, -60 * k), ("Q", 70 * k, -30 * k, 20 * k, 10 * k),
                        ("L", 10 * k, -6 * k)])
    bird.ellipse(light, 0, 0, 20 * k, 34 * k)
    bird.polygon(dark, [(-14 * k, 28 * k), (14 * k, 28 * k), (22 * k, 70 * k), (-22 * k, 70 * k)])
    bird.ellipse(dark, 0, -34 * k, 15 * k, 15 * k)
    bird.polygon(bird.fill(solid(*rgba("f2c14e"))), [(-5 * k, -26 * k), (5 * k, -26 * k), (0, -14 * k)])
    bird_id = t.shape(bird)
    name = t.shape(text_shape(bold, "KESTRELIX", 64, rgba("f6e7c8"), 8, rgba("000000", 150)))
    sub = t.shape(text_shape(sans, "2D GAME ENGINE", 22, rgba("f2a541"), 5))
    t.layer(bg, lambda f: (matrix(), 1.0))
    t.layer(ring_id, lambda f: None if f < 8 else (at(400, 250, 0.3 + 0.7 * ease((f - 8) / 18.0)), fade(f, 8, 18)))

    def swoop(f):
        p = ease(f / 30.0)
        x = -140 + 540 * p
        y = 420 - 170 * p - 90 * math.sin(p * math.pi)
        beat = 1.0 + 0.12 * math.sin(f / 2.5) * (1 - p)
        return (matrix(sx=beat, sy=1.0, r0=0.0, r1=0.0, tx=x * TWIPS, ty=y * TWIPS), 1.0)
    t.layer(bird_id, swoop)
    t.layer(name, lambda f: None if f < 32 else (at(400, 445 + 24 * (1 - fade(f, 32, 16))), fade(f, 32, 16)))
    t.layer(sub, lambda f: None if f < 46 else (at(400, 490), fade(f, 46, 14)))
    return movie(800, 600, 30.0, t.frames, t.tags((9, 12, 28)))


# --- The game's movie: fern fronds unfurl around the title ------------------------------------

def frond(length, leaves, colour_stem, colour_leaf):
    s = Shape()
    stem = s.fill(solid(*colour_stem))
    leaf = s.fill(solid(*colour_leaf))
    k = TWIPS
    s.polygon(stem, [(-3 * k, 0), (3 * k, 0), (1 * k, -length * k), (-1 * k, -length * k)])
    for i in range(leaves):
        y = -(i + 1) * length / (leaves + 1)
        size = 34 * (1 - i / float(leaves + 2))
        for side in (-1, 1):
            tipx, tipy = side * size, y - size * 0.35
            s.path(leaf, 0, [("M", 0, y * k), ("Q", side * size * 0.5 * k, (y - size * 0.45) * k, tipx * k, tipy * k),
                             ("Q", side * size * 0.5 * k, (y + size * 0.15) * k, 0, (y + 4) * k), ("L", 0, y * k)])
    return s


def game_movie(sans, serif):
    t = Timeline(96)
    bg = t.shape(backdrop([(0, rgba("1f3b24")), (160, rgba("122515")), (255, rgba("07110a"))],
                          (W // 2, 280 * TWIPS, 420 * TWIPS, rgba("c9a54a", 110))))
    fronds = [t.shape(frond(260, 9, rgba("2f5d2a"), rgba("4f8f3a"))), t.shape(frond(220, 8, rgba("36692f"), rgba("6aab4a")))]
    plan = [(150, 600, -0.55, 0), (650, 600, 0.55, 0), (250, 610, -0.25, 1), (550, 610, 0.25, 1), (60, 560, -0.9, 1), (740, 560, 0.9, 1)]
    glow = Shape()
    glow.ellipse(glow.fill(radial(0, 0, 200 * TWIPS, [(0, rgba("f7e3a1", 120)), (255, rgba("f7e3a1", 0))])), 0, 0, 200 * TWIPS, 200 * TWIPS)
    glow_id = t.shape(glow)
    title = t.shape(text_shape(serif, "Fernhollow", 92, rgba("f4d77a"), 2, rgba("0b1a0c", 200)))
    sub = t.shape(text_shape(sans, "A HIDDEN OBJECT TALE", 22, rgba("cfe3b5"), 6))
    firefly = Shape()
    firefly.ellipse(firefly.fill(radial(0, 0, 10 * TWIPS, [(0, rgba("fff6c0")), (255, rgba("fff6c0", 0))])), 0, 0, 10 * TWIPS, 10 * TWIPS)
    fly = t.shape(firefly)
    t.layer(bg, lambda f: (matrix(), 1.0))
    t.layer(glow_id, lambda f: (at(400, 300, 0.6 + 0.6 * fade(f, 10, 40)), 0.3 + 0.7 * fade(f, 10, 40)))
    for i, (x, y, angle, kind) in enumerate(plan):
        def unfurl(f, x=x, y=y, angle=angle, i=i, kind=kind):
            p = ease((f - 3 * i) / 28.0)
            if p <= 0:
                return None
            sway = 0.03 * math.sin(f / 9.0 + i)
            return (at(x, y, 0.2 + 0.8 * p, angle * (0.4 + 0.6 * p) + sway), 1.0)
        t.layer(fronds[kind], unfurl)
    for i in range(5):
        def drift(f, i=i):
            if f < 20 + 4 * i:
                return None
            u = (f - 20 - 4 * i) / 70.0
            return (at(200 + 100 * i + 40 * math.sin(u * 6 + i), 420 - 200 * u), 0.5 + 0.5 * math.sin(f / 3.0 + i))
        t.layer(fly, drift)
    t.layer(title, lambda f: None if f < 26 else (at(400, 320, 0.85 + 0.15 * fade(f, 26, 20)), fade(f, 26, 20)))
    t.layer(sub, lambda f: None if f < 44 else (at(400, 372), fade(f, 44, 16)))
    return movie(800, 600, 30.0, t.frames, t.tags((7, 17, 10)))


# --- The test movie: a plain colour the tests look for, and a square that moves ------------

def test_movie():
    t = Timeline(24)
    bg = Shape()
    bg.rect(bg.fill(solid(0xE0, 0x20, 0xC0)), 0, 0, W, H)
    bg_id = t.shape(bg)
    sq = Shape()
    sq.rect(sq.fill(solid(0x20, 0xE0, 0x40)), 0, 0, 100 * TWIPS, 100 * TWIPS)
    sq_id = t.shape(sq)
    t.layer(bg_id, lambda f: (matrix(), 1.0))
    t.layer(sq_id, lambda f: (at(20 + 20 * f, 250), 1.0))
    return movie(800, 600, 30.0, t.frames, t.tags((0xE0, 0x20, 0xC0)))


def outputs():
    sans = MvecFont(os.path.join(ROOT, "assets/fonts/default.mvec"))
    bold = MvecFont(os.path.join(ROOT, "assets/HiddenObject/UI/Font/font3.mvec"))
    serif = MvecFont(os.path.join(ROOT, "assets/HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"))
    return {
        "tools/swf/loader.swf": loader(),
        "assets/Splash/qztsplash.swf": studio_movie(sans, bold),
        "assets/Splash/devlogo.swf": engine_movie(sans, bold),
        "assets/Splash/gamelogo.swf": game_movie(sans, serif),
        "tests/gtk/fixtures/colour.swf": test_movie(),
    }


def main():
    check = "--check" in sys.argv[1:]
    bad = 0
    for rel, data in outputs().items():
        path = os.path.join(ROOT, rel)
        if check and rel.endswith("loader.swf"):
            old = open(path, "rb").read() if os.path.exists(path) else None
            if old != data:
                print("%s: differs from what make_movies.py writes" % rel)
                bad += 1
            continue
        if check:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("%-32s %6d bytes" % (rel, len(data)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

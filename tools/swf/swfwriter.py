"""A small writer of uncompressed SWF 6 files: shapes (solid and gradient fills, outlines,
straight and curved edges), placing and moving objects frame by frame, and frame scripts
written with a little assembler of the version-6 action records.

Coordinates are in twips (1/20 pixel); all numbers in the file are little-endian and bit
fields are packed most significant bit first."""
import struct

TWIPS = 20


def sbits(v):
    """Bits for v as a signed field, sign bit included."""
    n = 1
    while not (-(1 << (n - 1)) <= v < (1 << (n - 1))):
        n += 1
    return n


def ubits(v):
    return max(int(v).bit_length(), 1)


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def u(self, v, n):
        for i in range(n - 1, -1, -1):
            self.acc = (self.acc << 1) | ((v >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc = 0
                self.n = 0

    def s(self, v, n):
        assert -(1 << (n - 1)) <= v < (1 << (n - 1)), (v, n)
        self.u(v & ((1 << n) - 1), n)

    def flush(self):
        if self.n:
            self.out.append(self.acc << (8 - self.n))
            self.acc = 0
            self.n = 0
        return bytes(self.out)


def rect(xmin, xmax, ymin, ymax):
    vals = [int(round(v)) for v in (xmin, xmax, ymin, ymax)]
    n = max(sbits(v) for v in vals)
    b = Bits()
    b.u(n, 5)
    for v in vals:
        b.s(v, n)
    return b.flush()


def matrix(sx=1.0, sy=1.0, r0=0.0, r1=0.0, tx=0, ty=0):
    """x' = x*sx + y*r1 + tx, y' = x*r0 + y*sy + ty (translation in twips)."""
    b = Bits()
    if (sx, sy) != (1.0, 1.0):
        a, c = int(round(sx * 65536)), int(round(sy * 65536))
        n = max(sbits(a), sbits(c))
        b.u(1, 1); b.u(n, 5); b.s(a, n); b.s(c, n)
    else:
        b.u(0, 1)
    if (r0, r1) != (0.0, 0.0):
        a, c = int(round(r0 * 65536)), int(round(r1 * 65536))
        n = max(sbits(a), sbits(c))
        b.u(1, 1); b.u(n, 5); b.s(a, n); b.s(c, n)
    else:
        b.u(0, 1)
    tx, ty = int(round(tx)), int(round(ty))
    n = max(sbits(tx), sbits(ty)) if (tx or ty) else 0
    b.u(n, 5)
    if n:
        b.s(tx, n); b.s(ty, n)
    return b.flush()


def rotation(angle, scale=1.0, tx=0, ty=0):
    import math
    c, s = math.cos(angle) * scale, math.sin(angle) * scale
    return matrix(sx=c, sy=c, r0=s, r1=-s, tx=tx, ty=ty)


def cxform_alpha(mult=(256, 256, 256, 256), add=None):
    """Colour transform with alpha: multipliers in 8.8 (256 = 1.0), optional add terms."""
    vals = list(mult) + (list(add) if add else [])
    n = max(sbits(v) for v in vals)
    b = Bits()
    b.u(1 if add else 0, 1); b.u(1, 1); b.u(n, 4)
    for v in vals:
        b.s(v, n)
    return b.flush()


def alpha(a):
    """A colour transform that only scales alpha, a from 0.0 to 1.0."""
    return cxform_alpha((256, 256, 256, int(round(max(0.0, min(1.0, a)) * 256))))


def tag(code, body=b"", long_form=False):
    if len(body) < 0x3F and not long_form:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def movie(width_px, height_px, fps, frames, tags, version=6):
    """The whole file: header, then the tags (End is appended)."""
    body = rect(0, width_px * TWIPS, 0, height_px * TWIPS) + \
        bytes([int(round((fps % 1) * 256)), int(fps)]) + struct.pack("<H", frames) + b"".join(tags) + tag(0)
    return b"FWS" + bytes([version]) + struct.pack("<I", 8 + len(body)) + body


SHOW_FRAME = tag(1)


def background(r, g, b):
    return tag(9, bytes([r, g, b]))


# --- Shapes (DefineShape3: every colour RGBA) -----------------------------------------------

def solid(r, g, b, a=255):
    return bytes([0x00, r, g, b, a])


def _gradient(kind, mat, stops):
    out = bytes([kind]) + mat + bytes([len(stops) & 0x0F])
    for ratio, (r, g, b, a) in stops:
        out += bytes([ratio, r, g, b, a])
    return out


def linear(x0, x1, y, stops, vertical=False):
    """A linear gradient from x0 to x1 (twips) at height y; vertical turns it by 90 degrees."""
    w = (x1 - x0) / 32768.0
    if vertical:
        return _gradient(0x10, matrix(sx=0.0, sy=0.0, r0=w, r1=-w, tx=y, ty=(x0 + x1) / 2), stops)
    return _gradient(0x10, matrix(sx=w, sy=w, tx=(x0 + x1) / 2, ty=y), stops)


def radial(cx, cy, radius, stops):
    s = 2 * radius / 32768.0
    return _gradient(0x12, matrix(sx=s, sy=s, tx=cx, ty=cy), stops)


class Shape:
    """Contours in twips with absolute points, each filled with a style (1-based index
    into the fills) and optionally outlined with a line style."""

    def __init__(self):
        self.fills = []
        self.lines = []
        self.paths = []  # (fill, line, [("M"|"L"|"Q", points...)])
        self.minx = self.miny = 1 << 30
        self.maxx = self.maxy = -(1 << 30)

    def fill(self, style):
        self.fills.append(style)
        return len(self.fills)

    def line(self, width_twips, rgba):
        self.lines.append((int(width_twips), bytes(rgba)))
        return len(self.lines)

    def _see(self, x, y):
        self.minx, self.maxx = min(self.minx, x), max(self.maxx, x)
        self.miny, self.maxy = min(self.miny, y), max(self.maxy, y)

    def path(self, fill, line, ops):
        """ops: [("M", x, y), ("L", x, y), ("Q", cx, cy, x, y)], closed by the caller."""
        rounded = []
        for op in ops:
            pts = [int(round(v)) for v in op[1:]]
            for i in range(0, len(pts), 2):
                self._see(pts[i], pts[i + 1])
            rounded.append((op[0],) + tuple(pts))
        self.paths.append((fill, line, rounded))
        return self

    def polygon(self, fill, points, line=0):
        ops = [("M",) + tuple(points[0])] + [("L",) + tuple(p) for p in points[1:]] + [("L",) + tuple(points[0])]
        return self.path(fill, line, ops)

    def rect(self, fill, x, y, w, h, line=0):
        return self.polygon(fill, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], line)

    def ellipse(self, fill, cx, cy, rx, ry, line=0):
        import math
        ops = [("M", cx + rx, cy)]
        k = 1 / math.cos(math.pi / 8)
        for i in range(8):
            a0, a1 = i * math.pi / 4, (i + 1) * math.pi / 4
            am = (a0 + a1) / 2
            ops.append(("Q", cx + rx * k * math.cos(am), cy + ry * k * math.sin(am),
                        cx + rx * math.cos(a1), cy + ry * math.sin(a1)))
        return self.path(fill, line, ops)

    def define(self, shape_id):
        fb = ubits(len(self.fills)) if self.fills else 0
        lb = ubits(len(self.lines)) if self.lines else 0
        b = Bits()
        for fill, line, ops in self.paths:
            px = py = 0
            for op in ops:
                if op[0] == "M":
                    # StyleChange: no new styles; line, fill1, fill0 and move as needed.
                    x, y = op[1], op[2]
                    b.u(0, 1); b.u(0, 1); b.u(1 if lb else 0, 1); b.u(1 if fb else 0, 1); b.u(1 if fb else 0, 1); b.u(1, 1)
                    n = max(sbits(x), sbits(y))
                    b.u(n, 5); b.s(x, n); b.s(y, n)
                    if fb:
                        b.u(0, fb)        # fill0: none
                        b.u(fill, fb)     # fill1: this contour's fill
                    if lb:
                        b.u(line, lb)
                    px, py = x, y
                elif op[0] == "L":
                    dx, dy = op[1] - px, op[2] - py
                    if dx == 0 and dy == 0:
                        continue
                    n = max(2, sbits(dx), sbits(dy))
                    b.u(1, 1); b.u(1, 1); b.u(n - 2, 4)
                    if dx and dy:
                        b.u(1, 1); b.s(dx, n); b.s(dy, n)
                    else:
                        b.u(0, 1); b.u(1 if dy else 0, 1); b.s(dy if dy else dx, n)
                    px, py = op[1], op[2]
                else:
                    cdx, cdy = op[1] - px, op[2] - py
                    adx, ady = op[3] - op[1], op[4] - op[2]
                    n = max(2, sbits(cdx), sbits(cdy), sbits(adx), sbits(ady))
                    b.u(1, 1); b.u(0, 1); b.u(n - 2, 4)
                    for v in (cdx, cdy, adx, ady):
                        b.s(v, n)
                    px, py = op[3], op[4]
        b.u(0, 6)
        records = b.flush()
        pad = max((w for w, _ in self.lines), default=0) // 2
        bounds = rect(self.minx - pad, self.maxx + pad, self.miny - pad, self.maxy + pad)
        fills = bytes([len(self.fills)]) + b"".join(self.fills)
        lines = bytes([len(self.lines)]) + b"".join(struct.pack("<H", w) + c for w, c in self.lines)
        return tag(32, struct.pack("<H", shape_id) + bounds + fills + lines + bytes([(fb << 4) | lb]) + records)


def place(depth, char=None, mat=None, cx=None, name=None, move=False):
    flags, body = 0, b""
    if move:
        flags |= 0x01
    if char is not None:
        flags |= 0x02
        body += struct.pack("<H", char)
    if mat is not None:
        flags |= 0x04
        body += mat
    if cx is not None:
        flags |= 0x08
        body += cx
    if name is not None:
        flags |= 0x20
        body += name.encode() + b"\0"
    return tag(26, bytes([flags]) + struct.pack("<H", depth) + body)


def remove(depth):
    return tag(28, struct.pack("<H", depth))


# --- Version-6 actions ---------------------------------------------------------------------

PLAY, STOP = 0x06, 0x07
SUBTRACT, MULTIPLY, DIVIDE, NOT, POP, TO_INTEGER = 0x0B, 0x0C, 0x0D, 0x12, 0x17, 0x18
GET_VARIABLE, SET_VARIABLE = 0x1C, 0x1D
CALL_FUNCTION, RETURN, NEW_OBJECT = 0x3D, 0x3E, 0x40
ADD2, LESS2, EQUALS2, GET_MEMBER, SET_MEMBER, CALL_METHOD = 0x47, 0x48, 0x49, 0x4E, 0x4F, 0x52
GOTO_FRAME, CONSTANT_POOL, JUMP, GET_URL2, DEFINE_FUNCTION, IF, GOTO_FRAME2 = 0x81, 0x88, 0x99, 0x9A, 0x9B, 0x9D, 0x9F

UNDEFINED = object()
NULL = object()


class Asm:
    """Action records with labels; If and Jump are resolved when assembled."""

    def __init__(self):
        self.items = []

    def op(self, code, payload=b""):
        if code >= 0x80:
            self.items.append(("raw", bytes([code]) + struct.pack("<H", len(payload)) + payload))
        else:
            assert not payload
            self.items.append(("raw", bytes([code])))
        return self

    def push(self, *values):
        p = b""
        for v in values:
            if v is NULL:
                p += b"\x02"
            elif v is UNDEFINED:
                p += b"\x03"
            elif isinstance(v, bool):
                p += b"\x05" + bytes([int(v)])
            elif isinstance(v, int):
                p += b"\x07" + struct.pack("<i", v)
            elif isinstance(v, float):
                d = struct.pack("<d", v)
                p += b"\x06" + d[4:] + d[:4]
            elif isinstance(v, str):
                p += b"\x00" + v.encode() + b"\0"
            else:
                raise ValueError(v)
        return self.op(0x96, p)

    def get(self, path):
        """Pushes the value of a dotted path: "_root.mc._width"."""
        parts = path.split(".")
        self.push(parts[0]).op(GET_VARIABLE)
        for p in parts[1:]:
            self.push(p).op(GET_MEMBER)
        return self

    def set(self, path, value_fn):
        """Sets a dotted path to what value_fn pushes."""
        parts = path.split(".")
        if len(parts) == 1:
            self.push(parts[0])
            value_fn(self)
            return self.op(SET_VARIABLE)
        self.get(".".join(parts[:-1])).push(parts[-1])
        value_fn(self)
        return self.op(SET_MEMBER)

    def label(self, name):
        self.items.append(("label", name))
        return self

    def branch(self, code, name):
        self.items.append(("branch", (code, name)))
        return self

    def function(self, params, body):
        """An anonymous function (pushed on the stack)."""
        code = body.assemble()
        p = b"\0" + struct.pack("<H", len(params)) + b"".join(x.encode() + b"\0" for x in params) + \
            struct.pack("<H", len(code))
        self.items.append(("raw", bytes([DEFINE_FUNCTION]) + struct.pack("<H", len(p)) + p + code))
        return self

    def assemble(self):
        pos, labels = 0, {}
        for kind, data in self.items:
            if kind == "label":
                labels[data] = pos
            else:
                pos += len(data) if kind == "raw" else 5
        out, pos = bytearray(), 0
        for kind, data in self.items:
            if kind == "raw":
                out += data
                pos += len(data)
            elif kind == "branch":
                code, name = data
                pos += 5
                out += bytes([code]) + struct.pack("<Hh", 2, labels[name] - pos)
        return bytes(out)


def do_action(asm, long_form=False):
    return tag(12, asm.assemble() + b"\0", long_form)

"""Glyph outlines from the engine's ".mvec" vector fonts (assets/fonts, made by
tools/mvecconv): 16384 units per em, y pointing down, quadratic curves."""
import struct


class MvecFont:
    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:4] != b"MVC4":
            raise ValueError(path + ": not an mvec font")
        count = struct.unpack_from("<H", data, 4)[0]
        self.data = data
        self.glyphs = {}
        for i in range(count):
            code, minx, maxx, top, bottom, advance, offset = struct.unpack_from("<IhhhhhI", data, 12 + 18 * i)
            self.glyphs[code] = (advance, offset)

    def contours(self, ch):
        """The outline of one character: a list of contours, each [("M", x, y), ("L", x, y),
        ("Q", cx, cy, x, y), ...] in font units."""
        advance, at = self.glyphs.get(ord(ch), (0, None))
        out, cur = [], None
        d = self.data
        while at is not None:
            op = d[at]
            at += 1
            if op == 0x08:
                break
            if op == 0x01:
                continue
            if op == 0x02:
                at += 1
                continue
            if op == 0x04:
                x, y = struct.unpack_from("<hh", d, at)
                at += 4
                cur = [("M", x, y)]
                out.append(cur)
            elif op == 0x05:
                x, y = struct.unpack_from("<hh", d, at)
                at += 4
                cur.append(("L", x, y))
            elif op == 0x06:
                cx, cy, x, y = struct.unpack_from("<hhhh", d, at)
                at += 8
                cur.append(("Q", cx, cy, x, y))
            else:
                raise ValueError("unknown glyph op %d" % op)
        return out

    def advance(self, ch):
        return self.glyphs.get(ord(ch), (0, None))[0]

    def text_width(self, text, size, spacing=0.0):
        return sum(self.advance(c) for c in text) * size / 16384.0 + spacing * max(len(text) - 1, 0)

    def add_text(self, shape, fill, text, x, baseline, size, spacing=0.0, line=0):
        """Adds the outlines of a text to a Shape; x, baseline and size (the em) in twips."""
        k = size / 16384.0
        for ch in text:
            for contour in self.contours(ch):
                ops = []
                for op in contour:
                    pts = op[1:]
                    ops.append((op[0],) + tuple(x + pts[i] * k if i % 2 == 0 else baseline + pts[i] * k
                                                for i in range(len(pts))))
                # Every contour closes on its start point.
                if ops[-1][-2:] != ops[0][1:3]:
                    ops.append(("L",) + ops[0][1:3])
                shape.path(fill, line, ops)
            x += self.advance(ch) * k + spacing
        return x

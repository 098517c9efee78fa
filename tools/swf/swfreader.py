"""A small reader of uncompressed SWF files, written apart from the writer: the header, the
tags, the shapes' records and the frame scripts' action records, checked as it goes."""
import struct


class SwfError(Exception):
    pass


class BitReader:
    def __init__(self, data, pos):
        self.data, self.pos, self.bit = data, pos, 0

    def u(self, n):
        v = 0
        for _ in range(n):
            if self.pos >= len(self.data):
                raise SwfError("bits run past the end")
            v = (v << 1) | ((self.data[self.pos] >> (7 - self.bit)) & 1)
            self.bit += 1
            if self.bit == 8:
                self.bit, self.pos = 0, self.pos + 1
        return v

    def s(self, n):
        v = self.u(n)
        return v - (1 << n) if n and v >> (n - 1) else v

    def align(self):
        if self.bit:
            self.bit, self.pos = 0, self.pos + 1
        return self.pos


def read_rect(data, pos):
    b = BitReader(data, pos)
    n = b.u(5)
    return [b.s(n) for _ in range(4)], b.align()


def read_shape_records(data, pos, fill_bits, line_bits, end):
    """Counts the edges; fails on records that run past the tag."""
    b = BitReader(data, pos)
    edges = 0
    while True:
        if b.u(1):
            straight = b.u(1)
            n = b.u(4) + 2
            if straight:
                if b.u(1):
                    b.s(n); b.s(n)
                else:
                    b.u(1); b.s(n)
            else:
                for _ in range(4):
                    b.s(n)
            edges += 1
        else:
            flags = b.u(5)
            if flags == 0:
                break
            if flags & 0x10:
                raise SwfError("new styles inside a shape are not expected")
            if flags & 0x01:
                m = b.u(5); b.s(m); b.s(m)
            if flags & 0x02:
                b.u(fill_bits)
            if flags & 0x04:
                b.u(fill_bits)
            if flags & 0x08:
                b.u(line_bits)
        if b.pos > end:
            raise SwfError("shape records run past the tag")
    return edges


def _records(data, pos, end, terminated, records, starts):
    while True:
        if not terminated and pos == end:
            starts.add(pos)
            return pos
        if pos >= end:
            raise SwfError("actions run past their block")
        code = data[pos]
        starts.add(pos)
        if code == 0 and terminated:
            return pos + 1
        if code >= 0x80:
            (length,) = struct.unpack_from("<H", data, pos + 1)
            payload = data[pos + 3:pos + 3 + length]
            if pos + 3 + length > end:
                raise SwfError("action payload runs past the block")
            records.append((pos, code, payload))
            pos += 3 + length
            if code == 0x9B:  # the function's body follows its header
                (size,) = struct.unpack_from("<H", payload, len(payload) - 2)
                pos = _records(data, pos, pos + size, False, records, starts)
        else:
            records.append((pos, code, b""))
            pos += 1


def read_actions(data, pos, end):
    """The records of a DoAction body up to its 0 byte, function bodies included:
    [(offset, code, payload)]; checks that every branch lands on a record."""
    records, starts = [], set()
    if _records(data, pos, end, True, records, starts) != end:
        raise SwfError("bytes after the actions' end")
    for at, code, payload in records:
        if code in (0x99, 0x9D):
            (offset,) = struct.unpack_from("<h", payload, 0)
            if at + 5 + offset not in starts:
                raise SwfError("branch at %d lands inside a record" % at)
    return records


def read(data):
    if data[:3] != b"FWS":
        raise SwfError("not an uncompressed SWF")
    version = data[3]
    (length,) = struct.unpack_from("<I", data, 4)
    if length != len(data):
        raise SwfError("stored length %d, file %d" % (length, len(data)))
    frame_rect, pos = read_rect(data, 8)
    rate = data[pos + 1] + data[pos] / 256.0
    (frames,) = struct.unpack_from("<H", data, pos + 2)
    pos += 4
    tags = []
    while True:
        if pos + 2 > len(data):
            raise SwfError("no End tag")
        (head,) = struct.unpack_from("<H", data, pos)
        code, size = head >> 6, head & 0x3F
        pos += 2
        if size == 0x3F:
            (size,) = struct.unpack_from("<I", data, pos)
            pos += 4
        body_at = pos
        pos += size
        if pos > len(data):
            raise SwfError("tag %d runs past the end" % code)
        tag = {"code": code, "at": body_at, "size": size}
        if code == 12:
            tag["actions"] = read_actions(data, body_at, pos)
        elif code in (2, 22, 32):
            (tag["id"],) = struct.unpack_from("<H", data, body_at)
            tag["bounds"], p = read_rect(data, body_at + 2)
            rgba = 4 if code == 32 else 3
            for kind in ("fill", "line"):
                count = data[p]
                p += 1
                for _ in range(count):
                    if kind == "line":
                        p += 2 + rgba
                        continue
                    t = data[p]
                    p += 1
                    if t == 0:
                        p += rgba
                    elif t in (0x10, 0x12):
                        b = BitReader(data, p)
                        if b.u(1):
                            n = b.u(5); b.s(n); b.s(n)
                        if b.u(1):
                            n = b.u(5); b.s(n); b.s(n)
                        n = b.u(5); b.s(n); b.s(n)
                        p = b.align()
                        stops = data[p] & 0x0F
                        p += 1 + stops * (1 + rgba)
                    else:
                        raise SwfError("fill type %d not expected" % t)
            bits = data[p]
            tag["edges"] = read_shape_records(data, p + 1, bits >> 4, bits & 15, pos)
        tags.append(tag)
        if code == 0:
            break
    if pos != len(data):
        raise SwfError("bytes after the End tag")
    shown = sum(1 for t in tags if t["code"] == 1)
    if shown != frames:
        raise SwfError("%d frames announced, %d shown" % (frames, shown))
    return {"version": version, "rect": frame_rect, "rate": rate, "frames": frames, "tags": tags}


def strings_pushed(movie):
    """Every string pushed by the movie's scripts, in order."""
    out = []
    for t in movie["tags"]:
        for _, code, payload in t.get("actions", []):
            if code != 0x96:
                continue
            p = 0
            while p < len(payload):
                kind = payload[p]
                p += 1
                if kind == 0:
                    end = payload.index(b"\0", p)
                    out.append(payload[p:end].decode())
                    p = end + 1
                else:
                    p += {1: 4, 2: 0, 3: 0, 4: 1, 5: 1, 6: 8, 7: 4, 8: 1, 9: 2}[kind]
    return out

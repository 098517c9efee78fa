#!/usr/bin/env python3
"""The X screen as the server shows it, for the full-screen checks (DISPLAY names the server).

    xscreen.py png XWD PNG                     the screen image (xwd -root) as a PNG, for a look
    xscreen.py letterbox XWD BX BY BW BH       the playfield shows lit in the box and nothing
                                               lit around it (exit 1 otherwise)
    xscreen.py cover                           a window of a colour no frame shows (magenta)
                                               put over the whole screen and taken away: what
                                               it covered is exposed and must be drawn again
    xscreen.py covered XWD                     how many pixels still show the cover's colour
    xscreen.py differ XWD OTHER [PNG]          the share of pixels that differ, in per cent
                                               (PNG: the differing pixels marked, for a look)
"""
import ctypes
import ctypes.util
import struct
import sys
import time
import zlib

COVER = (255, 0, 255)


class Screen:
    """An image written by `xwd -root`: 32 bits a pixel (or 24, packed)."""

    def __init__(self, path):
        data = open(path, 'rb').read()
        h = struct.unpack('>25I', data[:100])
        size, self.width, self.height, order, bpp, stride, ncolors = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
        step = bpp // 8
        assert step in (3, 4) and stride >= self.width * step, f'unexpected pixel layout: {h}'
        pix = data[size + ncolors * 12:]
        endian = 'little' if order == 0 else 'big'
        # One 0xRRGGBB word a pixel, row after row.
        self.words = []
        for y in range(self.height):
            row = pix[y * stride:y * stride + self.width * step]
            if step == 4:
                words = memoryview(row).cast('I') if endian == sys.byteorder else \
                    [int.from_bytes(row[i:i + 4], endian) for i in range(0, len(row), 4)]
                self.words.extend(w & 0xFFFFFF for w in words)
            else:
                self.words.extend(int.from_bytes(row[i:i + 3], endian) for i in range(0, len(row), 3))

    def rgb(self, x, y):
        p = self.words[y * self.width + x]
        return (p >> 16) & 255, (p >> 8) & 255, p & 255


def write_png(path, width, height, words):
    rows = bytearray()
    for y in range(height):
        rows += b'\0'
        for p in words[y * width:(y + 1) * width]:
            rows += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(bytes(rows), 1)) + chunk(b'IEND', b''))


def letterbox(s, bx, by, bw, bh):
    lit = lambda c: sum(c) > 60
    outside = [s.rgb(x, y) for y in range(0, s.height, 5) for x in range(0, s.width, 5)
               if not (bx - 1 <= x <= bx + bw and by - 1 <= y <= by + bh)]
    lit_out = sum(map(lit, outside))
    # Each quarter of the playfield shows its part of the screen (a zoomed playfield leaves a
    # quarter of the window black), and nothing shows around it.
    quarters = []
    for qx in (0, 1):
        for qy in (0, 1):
            x0, y0 = bx + qx * bw // 2, by + qy * bh // 2
            samples = [s.rgb(x, y) for y in range(y0 + 2, y0 + bh // 2 - 2, 7) for x in range(x0 + 2, x0 + bw // 2 - 2, 7)]
            quarters.append(sum(map(lit, samples)) / len(samples))
    print('lit in the quarters of the playfield: ' + ' '.join(f'{q:.0%}' for q in quarters) +
          f'; outside {lit_out} lit of {len(outside)}')
    return min(quarters) > 0.5 and lit_out == 0


def cover():
    """Maps an override-redirect window over the whole screen (no window manager moves or
    frames it), waits until the server shows it, and destroys it."""
    x = ctypes.CDLL(ctypes.util.find_library('X11'))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit('no X display')
    ulong = ctypes.c_ulong
    for f, args in (('XDefaultScreen', [ctypes.c_void_p]), ('XDisplayWidth', [ctypes.c_void_p, ctypes.c_int]),
                    ('XDisplayHeight', [ctypes.c_void_p, ctypes.c_int]), ('XSync', [ctypes.c_void_p, ctypes.c_int]),
                    ('XMapRaised', [ctypes.c_void_p, ulong]), ('XDestroyWindow', [ctypes.c_void_p, ulong]),
                    ('XCloseDisplay', [ctypes.c_void_p])):
        getattr(x, f).argtypes = args
    x.XRootWindow.restype = ulong
    x.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]

    class Attributes(ctypes.Structure):  # XSetWindowAttributes
        _fields_ = [('background_pixmap', ulong), ('background_pixel', ulong), ('border_pixmap', ulong),
                    ('border_pixel', ulong), ('bit_gravity', ctypes.c_int), ('win_gravity', ctypes.c_int),
                    ('backing_store', ctypes.c_int), ('backing_planes', ulong), ('backing_pixel', ulong),
                    ('save_under', ctypes.c_int), ('event_mask', ctypes.c_long),
                    ('do_not_propagate_mask', ctypes.c_long), ('override_redirect', ctypes.c_int),
                    ('colormap', ulong), ('cursor', ulong)]

    class WindowState(ctypes.Structure):  # XWindowAttributes, up to map_state
        _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                    ('border_width', ctypes.c_int), ('depth', ctypes.c_int), ('visual', ctypes.c_void_p),
                    ('root', ulong), ('c_class', ctypes.c_int), ('bit_gravity', ctypes.c_int),
                    ('win_gravity', ctypes.c_int), ('backing_store', ctypes.c_int), ('backing_planes', ulong),
                    ('backing_pixel', ulong), ('save_under', ctypes.c_int), ('colormap', ulong),
                    ('map_installed', ctypes.c_int), ('map_state', ctypes.c_int), ('rest', ctypes.c_char * 256)]
    x.XCreateWindow.restype = ulong
    x.XCreateWindow.argtypes = [ctypes.c_void_p, ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p, ulong,
                                ctypes.POINTER(Attributes)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ulong, ctypes.POINTER(WindowState)]
    screen = x.XDefaultScreen(d)
    a = Attributes()
    a.background_pixel = (COVER[0] << 16) | (COVER[1] << 8) | COVER[2]
    a.override_redirect = 1
    cw_back_pixel, cw_override_redirect = 1 << 1, 1 << 9
    w = x.XCreateWindow(d, x.XRootWindow(d, screen), 0, 0, x.XDisplayWidth(d, screen), x.XDisplayHeight(d, screen),
                        0, 0, 1, None, cw_back_pixel | cw_override_redirect, ctypes.byref(a))  # CopyFromParent, InputOutput
    x.XMapRaised(d, w)
    state = WindowState()
    viewable = 2
    until = time.monotonic() + 300
    while not (x.XGetWindowAttributes(d, w, ctypes.byref(state)) and state.map_state == viewable):
        if time.monotonic() > until:
            sys.exit('the covering window was never shown')
        time.sleep(0.01)
    x.XSync(d, 0)
    x.XDestroyWindow(d, w)
    x.XSync(d, 0)
    x.XCloseDisplay(d)


def main():
    what = sys.argv[1]
    if what == 'cover':
        cover()
        return 0
    s = Screen(sys.argv[2])
    if what == 'png':
        write_png(sys.argv[3], s.width, s.height, s.words)
        return 0
    if what == 'letterbox':
        return 0 if letterbox(s, *map(int, sys.argv[3:7])) else 1
    if what == 'covered':
        mark = (COVER[0] << 16) | (COVER[1] << 8) | COVER[2]
        print(sum(1 for p in s.words if p == mark))
        return 0
    if what == 'differ':
        o = Screen(sys.argv[3])
        if (o.width, o.height) != (s.width, s.height):
            print(100)
            return 0
        differ = [p != q for p, q in zip(s.words, o.words)]
        print(f'{100 * sum(differ) / len(differ):.2f}')
        if len(sys.argv) > 4:
            # The differing pixels in red over a dimmed copy of the first image.
            marked = [0xFF0000 if d else ((p >> 2) & 0x3F3F3F) for p, d in zip(s.words, differ)]
            write_png(sys.argv[4], s.width, s.height, marked)
        return 0
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main())

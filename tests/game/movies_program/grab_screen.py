#!/usr/bin/env python3
"""Reads the X screen back (every window as shown) and reports the share of pixels near a
colour in a box: grab_screen.py X0 Y0 X1 Y1 R G B TOL [save.png]; prints the share 0..1."""
import sys

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

x0, y0, x1, y1, r, g, b, tol = (int(v) for v in sys.argv[1:9])
root = Gdk.get_default_root_window()
shot = Gdk.pixbuf_get_from_window(root, x0, y0, x1 - x0, y1 - y0)
if len(sys.argv) > 9:
    shot.savev(sys.argv[9], "png", [], [])
data, stride, n = shot.get_pixels(), shot.get_rowstride(), shot.get_n_channels()
hits = 0
for y in range(shot.get_height()):
    row = y * stride
    for x in range(shot.get_width()):
        p = row + x * n
        if abs(data[p] - r) <= tol and abs(data[p + 1] - g) <= tol and abs(data[p + 2] - b) <= tol:
            hits += 1
print("%.3f" % (hits / float(shot.get_width() * shot.get_height())))

#!/usr/bin/env python3
"""Watches the screen of a starting game for black and reports the longest black stretch.

    watch_black.py LOG X0 Y0 W H SHOTS LIMIT

Reads the box (screen coordinates: the game window's client area) back from the X screen,
every window in it as shown, every half second. The watch starts at the first frame that
is not black and ends a few seconds after the program's log (LOG) says the main menu is on
top ("screen: mainmenu"); LIMIT seconds without that ends it too, as a failure. A frame is
black when nearly all of it is dark. Each frame is kept as SHOTS/frame-NNN.png, and
SHOTS/frames.txt lists each one's time, dark share and the screen on top.

Exits 1, saying where, when a black stretch lasted over a second (from the first black
frame to the last of the run), or when the main menu never came."""
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

STEP = 0.5          # s between frames
AFTER_MENU = 3.0    # s watched once the main menu is on top
LONGEST = 1.0       # s of black allowed
DARK = 24           # a pixel is dark when no channel is above this
NEARLY_ALL = 0.98   # share of dark pixels that makes a frame black


def dark_share(shot):
    data, stride, n = shot.get_pixels(), shot.get_rowstride(), shot.get_n_channels()
    seen = dark = 0
    for y in range(0, shot.get_height(), 4):
        row = y * stride
        for x in range(0, shot.get_width(), 4):
            p = row + x * n
            seen += 1
            dark += data[p] <= DARK and data[p + 1] <= DARK and data[p + 2] <= DARK
    return dark / float(seen)


def top_screen(log):
    top = ""
    try:
        with open(log, errors="replace") as f:
            for line in f:
                if line.startswith("screen: "):
                    top = line[8:].strip()
    except OSError:
        pass
    return top


def main(argv):
    log, (x0, y0, w, h), shots, limit = argv[1], (int(v) for v in argv[2:6]), argv[6], float(argv[7])
    root = Gdk.get_default_root_window()
    frames = []   # (time since the first picture, dark share, screen)
    begun = None
    menu_at = None
    start = time.monotonic()
    tick = start
    while True:
        now = time.monotonic()
        if now - start > limit:
            break
        shot = Gdk.pixbuf_get_from_window(root, x0, y0, w, h)
        screen = top_screen(log)
        if shot is not None:
            share = dark_share(shot)
            if begun is None and share < NEARLY_ALL:
                begun = now
            if begun is not None:
                shot.savev("%s/frame-%03d.png" % (shots, len(frames)), "png", [], [])
                frames.append((now - begun, share, screen))
        if screen == "mainmenu" and menu_at is None:
            menu_at = now
        if menu_at is not None and begun is not None and now - menu_at >= AFTER_MENU:
            break
        tick += STEP
        time.sleep(max(0.0, tick - time.monotonic()))

    with open(shots + "/frames.txt", "w") as out:
        for i, (t, share, screen) in enumerate(frames):
            out.write("frame-%03d %6.2f s dark %.3f %s\n" % (i, t, share, screen))
    if begun is None:
        print("black: nothing but black was shown")
        return 1
    # The runs of black frames: from the first black frame of a run to its last.
    worst, worst_at, run_from = 0.0, None, None
    for i, (t, share, screen) in enumerate(frames + [(None, 0.0, "")]):
        if t is not None and share >= NEARLY_ALL:
            if run_from is None:
                run_from = i
            continue
        if run_from is not None:
            length = frames[i - 1][0] - frames[run_from][0]
            if length > worst:
                worst, worst_at = length, run_from
            run_from = None
    print("black: %d frames from the first picture; the longest black stretch %.1f s" % (len(frames), worst))
    status = 0
    if menu_at is None:
        print("black: the main menu did not come within %.0f s" % limit)
        status = 1
    if worst > LONGEST:
        t, _, screen = frames[worst_at]
        print("black: the screen was black for %.1f s from %.1f s on (frame-%03d, on top: %s)" %
              (worst, t, worst_at, screen or "-"))
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))

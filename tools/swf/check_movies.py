#!/usr/bin/env python3
"""Reads every movie back with the independent reader: the loader has the structure the
movie host relies on, the splash movies are 800 x 600 at 30 frames per second, a few seconds
long, and stop on their last frame; and the committed loader is what make_movies.py writes."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import swfreader  # noqa: E402

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def load(rel):
    return swfreader.read(open(os.path.join(ROOT, rel), "rb").read())


loader = load("tools/swf/loader.swf")
raw = open(os.path.join(ROOT, "tools/swf/loader.swf"), "rb").read()
check(raw[:8] == b"FWS\x06" + len(raw).to_bytes(4, "little"), "loader header")
check(raw[17] == 0 and raw[18] == 30, "loader frame rate bytes 17 and 18")
check(loader["rect"] == [0, 16000, 0, 12000] and loader["frames"] == 3, "loader stage and frames")
codes = [t["code"] for t in loader["tags"]]
check(codes == [9, 12, 1, 12, 1, 12, 1, 0], "loader tags %s" % codes)
frame2 = [c for _, c, _ in loader["tags"][3]["actions"]]
check(frame2 == [0x81, 0x06], "frame 2 goes to frame 1 and plays")
check([c for _, c, _ in loader["tags"][5]["actions"]] == [0x07], "frame 3 stops")
pushed = swfreader.strings_pushed(loader)
for name in ("strings", "swf", "endurl", "step", "stringFile", "rawData", "XML", "createEmptyMovieClip", "_lockroot",
             "loadMovie", "@@~~@@~~", "unescape", "_xscale", "_yscale", "onEnterFrame", "lastframe", "sameCount"):
    check(name in pushed, "loader script uses %s" % name)
check(any(c == 0x9A for _, c, _ in loader["tags"][1]["actions"]), "loader asks for the end page")

for name in ("qztsplash", "devlogo", "gamelogo"):
    m = load("assets/Splash/%s.swf" % name)
    check(m["version"] == 6 and m["rect"] == [0, 16000, 0, 12000], name + " stage")
    check(m["rate"] == 30.0 and 60 <= m["frames"] <= 150, name + " length %d" % m["frames"])
    last_frame = [t for t in m["tags"] if t["code"] in (1, 12)][-2:]
    check(last_frame[0]["code"] == 12 and [c for _, c, _ in last_frame[0]["actions"]] == [0x07], name + " stops at the end")
    shapes = [t for t in m["tags"] if t["code"] == 32]
    check(shapes and shapes[0]["bounds"] == [0, 16000, 0, 12000], name + " has a full-stage backdrop first")
    check(sum(t["edges"] for t in shapes) > 100, name + " draws something")

if subprocess.call([sys.executable, os.path.join(HERE, "make_movies.py"), "--check"]) != 0:
    failures.append("the committed loader differs from make_movies.py's output")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)

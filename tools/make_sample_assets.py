#!/usr/bin/env python3
"""Writes the sample program's pictures and sounds into samples/sample/assets/sample/.

Usage: make_sample_assets.py [output folder]   (oggenc, from vorbis-tools, makes the sounds)
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

from make_cursor_png import chunk


def png(width, height, pixel):
    """A PNG of RGBA pixels; pixel(x, y) gives (r, g, b, a)."""
    rows = []
    for y in range(height):
        rows.append(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def framed(width, height, fill, border, thickness=2):
    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y) < thickness
        return border + (255,) if edge else fill + (255,)
    return png(width, height, pixel)


def panel(x, y):
    if min(x, y, 359 - x, 259 - y) < 3:
        return (60, 70, 90, 255)
    if y < 40:
        return (70, 90, 140, 255)
    return (230, 228, 220, 255)


def picture(x, y):
    if (x - 72) ** 2 + (y - 16) ** 2 < 100:
        return (250, 220, 60, 255)  # the sun
    if y > 44 - 10 * math.sin(x / 15.0):
        return (60, 150, 70, 255)  # a hill
    return (120, 170 + y, 230, 255)  # the sky


def background(x, y):
    if 6 <= y < 28:
        return (40, 70, 130, 255)  # the title band
    return (26, 51, 102, 255)


def thumb(colour):
    def pixel(x, y):
        inside = 2 <= x < 14 and 1 <= y < 23
        return colour + (255,) if inside else (0, 0, 0, 0)
    return png(16, 24, pixel)


def tone(path, seconds, frequencies, decay):
    rate = 22050
    frames = int(rate * seconds)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        samples = []
        for i in range(frames):
            t = i / rate
            v = sum(math.sin(2 * math.pi * f * t) for f in frequencies) / len(frequencies)
            v *= math.exp(-decay * t) * 0.4
            samples.append(struct.pack("<h", int(v * 32767)))
        w.writeframes(b"".join(samples))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "samples", "sample", "assets", "sample")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "background.png": png(200, 150, background),
        "panel.png": png(360, 260, panel),
        "button_up.png": framed(100, 32, (70, 110, 180), (30, 50, 90)),
        "button_down.png": framed(100, 32, (40, 70, 130), (20, 30, 60)),
        "button_over.png": framed(100, 32, (100, 140, 210), (30, 50, 90)),
        "field.png": framed(200, 28, (255, 255, 255), (120, 120, 120), 1),
        "rail_top.png": framed(8, 6, (150, 150, 150), (90, 90, 90), 1),
        "rail_mid.png": png(8, 4, lambda x, y: (90, 90, 90, 255) if x in (0, 7) else (150, 150, 150, 255)),
        "rail_bot.png": framed(8, 6, (150, 150, 150), (90, 90, 90), 1),
        "thumb.png": thumb((230, 120, 40)),
        "thumb_over.png": thumb((250, 190, 60)),
        "picture.png": png(96, 64, picture),
    }
    for name, data in pictures.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    with tempfile.TemporaryDirectory() as tmp:
        for name, seconds, freqs, decay in (("click", 0.08, [1800, 2400], 60.0), ("music", 4.0, [220, 277, 330], 0.0)):
            wav = os.path.join(tmp, name + ".wav")
            tone(wav, seconds, freqs, decay)
            subprocess.run(["oggenc", "-Q", "-q", "1", "-o", os.path.join(out, name + ".ogg"), wav], check=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a small playable level for the whole-program check into a resource folder:
ten objects to find (60 x 60 pictures, opaque but for a clear top-left corner), one piece
of scenery, a background, the game flow with this one scene, and a first script that
makes a player and starts a new game. Prints the click points as "name x y"
lines."""
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write(path, text):
    # The asset tree is a tree of links into the sources: replace a link, never write
    # through it.
    if os.path.lexists(path):
        os.remove(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    root = sys.argv[1]
    assets = os.path.join(root, "assets")
    level_dir = os.path.join(assets, "fixture", "level")
    colours = [(200, 60, 50), (60, 170, 70), (60, 90, 200), (220, 190, 40), (160, 60, 170),
               (40, 170, 170), (230, 120, 30), (120, 120, 120), (240, 240, 240), (90, 50, 20)]
    objects = []
    for i, colour in enumerate(colours):
        name = "Thing%d" % i
        png(os.path.join(level_dir, "thing%d.png" % i), 60, 60,
            lambda x, y, c=colour: (0, 0, 0, 0) if x < 20 and y < 20 else (c[0], c[1], c[2], 255))
        cx, cy = 110 + 140 * (i % 5), 130 + 190 * (i // 5)
        objects.append((name, True, cx, cy, "fixture/level/thing%d.png" % i))
    png(os.path.join(level_dir, "rock.png"), 40, 40, lambda x, y: (70, 70, 80, 255))
    objects.append(("Rock", False, 760, 470, "fixture/level/rock.png"))
    png(os.path.join(level_dir, "background.png"), 800, 600,
        lambda x, y: (30 + y * 60 // 600, 50 + y * 40 // 600, 40, 255))

    xml = ["<Level>", "<Music></Music>",
           "<Backgroundlayer><BackgroundImage><Texture>fixture/level/background.png</Texture>"
           "<ParallaxSpeed>0</ParallaxSpeed></BackgroundImage></Backgroundlayer>",
           "<LevelTime>300000</LevelTime>", "<HiddenObjectList>"]
    for name, listed, x, y, f in objects:
        xml.append("<HiddenObject><Object>%s</Object><IsHiddenObject>%s</IsHiddenObject><x>%d</x><y>%d</y>"
                   "<file>%s</file><PointScore>25</PointScore></HiddenObject>" % (name, "True" if listed else "False", x, y, f))
    xml += ["</HiddenObjectList>", "</Level>"]
    write(os.path.join(level_dir, "Level.xml"), "\n".join(xml) + "\n")
    write(os.path.join(assets, "gameflow.xml"),
          "<GameFlow><Screen><Script>HiddenObject/script/hiddenobjectgame.lua</Script>"
          "<Information>fixture/level/Level.xml</Information></Screen></GameFlow>\n")
    # The first run's script: a player at once, then a bare main-menu window whose "new
    # game" message starts the game flow, whose one screen is this scene.
    write(os.path.join(assets, "fixture", "start.lua"),
          'MakeDialog { name = "mainmenu", MainMenu { name = "menu", x = 0, y = 0, w = 800, h = 600 } }\n')
    write(os.path.join(assets, "HiddenObject", "script", "bypassflash.lua"),
          'ReadFile("HiddenObject/script/shell.lua")\n'
          'return ServeScreens(function()\n'
          '  CreateNewUser("Tester")\n'
          '  SetCurrentUser(0)\n'
          '  ShowScreen("fixture/start.lua")\n'
          '  SendGameMessage("resetlevel")\n'
          'end)\n')
    # The scene's tutorial, once per player: here a dialog that closes itself at once.
    write(os.path.join(assets, "HiddenObject", "script", "hiddenobjectgamehelp.lua"),
          'MakeDialog { name = "scenehelp" }\nPopModal("scenehelp")\n')
    for name, listed, x, y, f in objects:
        if listed:
            print(name, x + 10, y + 10)      # opaque
    print("corner", 110 - 25, 130 - 25)      # Thing0's clear corner: a miss


if __name__ == "__main__":
    main()

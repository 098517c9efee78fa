-- A hidden-object scene: the scene window over the whole playfield (it draws the frame,
-- the names, the hint button and the statistics panel itself), the pause and reset
-- buttons at the left, and the "ok" button that leaves the scene once the level's
-- statistics are up. Every scene of the game flow opens this script; the
-- level itself is the flow entry's Level.xml.
--
-- The game-over and reset dialogs rebuild the scene by swapping this script in again,
-- so it keeps its own name here.
gLevelScript = "HiddenObject/Script/hiddenobjectgame.lua"

local kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"
local kInk = Color(250, 238, 214)
local kClick = "HiddenObject/Audio/Sfx/buttonclick.ogg"
local kRollover = "HiddenObject/Audio/Sfx/buttonrollover.ogg"

-- The buttons are the scene window's children: they lie over the scene, and the scene
-- switches them on and off (they start off while the level loads). The pause button sits
-- in the frame's round window; reset (untimed play only) on the frame's bar beside the
-- score, never over the room; "ok" on the statistics panel.
MakeDialog {
  name = "thegame",
  GameWindow { name = "game", x = 0, y = 0, w = 800, h = 600, alphaThreshold = 150,
               hint_x = 725, hint_y = 567, headerTop = 78, dataTop = 150, dataWidth = 31,
               dataLeft = 270, valuesLeft = 490,
    Button { name = "pause", x = 27, y = 518, sound = kClick, rolloversound = kRollover,
      graphics = { "HiddenObject/UI/Button/pause_normal", "HiddenObject/UI/Button/pause_mousedown",
                   "HiddenObject/UI/Button/pause_mouseover" },
      command = function() SendGameMessage("pause") end },
    Button { name = "reset", x = 160, y = 511, sound = kClick, rolloversound = kRollover,
      graphics = { "HiddenObject/UI/Button/smallbutton", "HiddenObject/UI/Button/smallbuttondown",
                   "HiddenObject/UI/Button/smallbuttonover" },
      command = function() SendGameMessage("resetgame_trigger") end,
      Text { name = "label", x = 0, y = 8, w = 112, h = 24, label = "reset", flags = kHAlignCenter,
             font = { kFont, 20, kInk } } },
    Bitmap { name = "reset_Disabled", x = 160, y = 511, image = "HiddenObject/UI/Button/smallbuttondisabled",
      Text { name = "label", x = 0, y = 8, w = 112, h = 24, label = "reset", flags = kHAlignCenter,
             font = { kFont, 20, Color(150, 140, 125) } } },
    Button { name = "ok", x = 306, y = 414, sound = kClick, rolloversound = kRollover,
      graphics = { "HiddenObject/UI/Button/button_normal", "HiddenObject/UI/Button/button_mousedown",
                   "HiddenObject/UI/Button/button_mouseover" },
      command = function() SendGameMessage("next") end,
      Text { name = "label", x = 0, y = 13, w = 188, h = 30, label = "ok", flags = kHAlignCenter,
             font = { kFont, 24, kInk } } },
  },
}

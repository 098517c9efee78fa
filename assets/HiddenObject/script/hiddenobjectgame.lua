-- A hidden-object scene: the scene window over the whole playfield, the pause, reset and
-- hint buttons in the frame's left corner, and the "ok" button that leaves the scene once
-- the level's statistics are up. Every scene of the game flow opens this script; the
-- level itself is the flow entry's Level.xml.
--
-- The game-over and reset dialogs rebuild the scene by swapping this script in again,
-- so it keeps its own name here.
gLevelScript = "HiddenObject/Script/hiddenobjectgame.lua"

local function Label(label)
  local text = GetString(label)
  if text == nil or text == "" or text == "#####" then
    return label
  end
  return text
end

local kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"

local function FrameButton(name, x, y, label, command)
  return Button { name = name, x = x, y = y, sound = "HiddenObject/Audio/Sfx/buttonclick.ogg",
    rolloversound = "HiddenObject/Audio/Sfx/buttonrollover.ogg",
    graphics = { "HiddenObject/UI/Button/smallbutton", "HiddenObject/UI/Button/smallbuttondown",
                 "HiddenObject/UI/Button/smallbuttonover" },
    command = command,
    Text { name = "label", x = 0, y = 5, w = 110, h = 24, label = Label(label), flags = kHAlignCenter,
           font = { kFont, 18, Color(240, 232, 200) } },
  }
end

-- The buttons are the scene window's children: they lie over the scene, and the scene
-- switches them on and off (they start off while the level loads).
MakeDialog {
  name = "thegame",
  GameWindow { name = "game", x = 0, y = 0, w = 800, h = 600, alphaThreshold = 150,
               hint_x = 725, hint_y = 567,
    FrameButton("pause", 12, 528, "pause", function() SendGameMessage("pause") end),
    FrameButton("reset", 12, 564, "reset", function() SendGameMessage("resetgame_trigger") end),
    FrameButton("reset_Disabled", 12, 564, "reset", nil),
    Button { name = "ok", x = 340, y = 418, sound = "HiddenObject/Audio/Sfx/buttonclick.ogg",
      graphics = { "HiddenObject/UI/Button/okbutton", "HiddenObject/UI/Button/okbuttondown",
                   "HiddenObject/UI/Button/okbuttonover" },
      command = function() SendGameMessage("next") end,
      Text { name = "label", x = 0, y = 8, w = 120, h = 28, label = Label("ok"), flags = kHAlignCenter,
             font = { kFont, 22, Color(240, 232, 200) } },
    },
  },
}

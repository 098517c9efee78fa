-- Start the level again? "yes" resets the level's score and hints and rebuilds the scene
-- with a new set of objects; "no" goes back to the game.
local function Label(label)
  local text = GetString(label)
  if text == nil or text == "" or text == "#####" then
    return label
  end
  return text
end

local kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"
local kDialog = "HiddenObject/Script/resetyesno.lua"

local function DialogButton(name, x, label, command)
  return Button { name = name, x = x, y = 100, sound = "HiddenObject/Audio/Sfx/buttonclick.ogg",
    graphics = { "HiddenObject/UI/Button/okbutton", "HiddenObject/UI/Button/okbuttondown",
                 "HiddenObject/UI/Button/okbuttonover" },
    command = command,
    Text { name = "label", x = 0, y = 8, w = 120, h = 28, label = Label(label), flags = kHAlignCenter,
           font = { kFont, 22, Color(240, 232, 200) } },
  }
end

MakeDialog {
  Window { name = "resetpanel", x = kCenter, y = kCenter, w = 320, h = 160,
    Text { name = "question", x = 10, y = 24, w = 300, h = 60, label = Label("resetlevel"), flags = kHAlignCenter,
           font = { kFont, 22, Color(204, 198, 183) } },
    DialogButton("yes", 20, "yes", function()
      SendGameMessage("resetgame")
      PopModal(kDialog)
      SwapToModal(gLevelScript or "HiddenObject/Script/hiddenobjectgame.lua")
    end),
    DialogButton("no", 180, "no", function()
      SendGameMessage("resetgame_no")
      PopModal(kDialog)
    end),
  },
}

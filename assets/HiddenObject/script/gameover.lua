-- The time is up: the level starts again with a new set of objects, or the player goes
-- back to the main menu. Either way the scene below is replaced as a whole.
local function Label(label)
  local text = GetString(label)
  if text == nil or text == "" or text == "#####" then
    return label
  end
  return text
end

local kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"
local kDialog = "HiddenObject/Script/gameover.lua"

local function Leave(script)
  -- Close this dialog first, then swap the screen beneath it.
  PopModal(kDialog)
  SwapToModal(script)
end

local function DialogButton(name, x, label, command)
  return Button { name = name, x = x, y = 150, sound = "HiddenObject/Audio/Sfx/buttonclick.ogg",
    graphics = { "HiddenObject/UI/Button/okbutton", "HiddenObject/UI/Button/okbuttondown",
                 "HiddenObject/UI/Button/okbuttonover" },
    command = command,
    Text { name = "label", x = 0, y = 8, w = 120, h = 28, label = Label(label), flags = kHAlignCenter,
           font = { kFont, 22, Color(240, 232, 200) } },
  }
end

MakeDialog {
  Window { name = "gameoverpanel", x = kCenter, y = kCenter, w = 400, h = 220,
    Text { name = "title", x = 0, y = 20, w = 400, h = 40, label = Label("gameover"), flags = kHAlignCenter,
           font = { kFont, 32, Color(131, 167, 184) } },
    Text { name = "body", x = 20, y = 70, w = 360, h = 60, label = Label("outoftime"), flags = kHAlignCenter,
           font = { kFont, 20, Color(204, 198, 183) } },
    DialogButton("retry", 60, "retry", function() Leave(gLevelScript or "HiddenObject/Script/hiddenobjectgame.lua") end),
    DialogButton("menu", 220, "mainmenu", function()
      SendGameMessage("quit")
      Leave("HiddenObject/Script/mainmenu.lua")
    end),
  },
}

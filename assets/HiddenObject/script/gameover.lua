-- The time is up. "Try again" starts the level again with a new set of objects; "Main
-- menu" saves and leaves for the menu. Either way the whole scene below is replaced (the
-- scene's screen script keeps its own name in gLevelScript). The dialog lies on the
-- picture that the scene's zoom leaves at full size, centred on (400, 255).
local kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"
local kTitleFont = "HiddenObject/UI/Font/times.mvec"
local kInk = Color(250, 238, 214)     -- on the buttons
local kPaper = Color(74, 42, 20)     -- on the parchment of the dialog picture

local function Leave(script)
  PopModal("gameover")
  SwapToModal(script)
end

local function DialogButton(name, x, label, command)
  return Button { name = name, x = x, y = 360, sound = "HiddenObject/Audio/Sfx/buttonclick.ogg",
    rolloversound = "HiddenObject/Audio/Sfx/buttonrollover.ogg",
    graphics = { "HiddenObject/UI/Button/button_normal", "HiddenObject/UI/Button/button_mousedown",
                 "HiddenObject/UI/Button/button_mouseover" },
    command = command,
    Text { name = "label", x = 0, y = 13, w = 188, h = 30, label = label, flags = kHAlignCenter,
           font = { kFont, 24, kInk } },
  }
end

MakeDialog {
  name = "gameover",
  Text { name = "title", x = 150, y = 100, w = 500, h = 50, label = "gameover", flags = kHAlignCenter,
         font = { kTitleFont, 40, kPaper } },
  Text { name = "body", x = 190, y = 180, w = 420, h = 120, label = "gameovertext", flags = kHAlignCenter,
         font = { kFont, 22, kPaper } },
  DialogButton("retry", 200, "retry", function()
    Leave(gLevelScript or "HiddenObject/script/hiddenobjectgame.lua")
  end),
  DialogButton("menu", 412, "mainmenu", function()
    SendGameMessage("quit")
    Leave("HiddenObject/script/mainmenu.lua")
  end),
}

-- Start the level again? "Yes" gives back the level's points and hints and rebuilds the
-- scene with a new set of objects; "No" returns to the game. The dialog lies on the small
-- picture that the scene's zoom leaves at full size, centred on (400, 255).
local kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"
local kInk = Color(250, 238, 214)     -- on the buttons
local kPaper = Color(74, 42, 20)     -- on the parchment of the dialog picture

local function DialogButton(name, x, label, command)
  return Button { name = name, x = x, y = 300, sound = "HiddenObject/Audio/Sfx/buttonclick.ogg",
    rolloversound = "HiddenObject/Audio/Sfx/buttonrollover.ogg",
    graphics = { "HiddenObject/UI/Button/smallbutton_normal", "HiddenObject/UI/Button/smallbutton_mousedown",
                 "HiddenObject/UI/Button/smallbutton_mouseover" },
    command = command,
    Text { name = "label", x = 0, y = 12, w = 128, h = 26, label = label, flags = kHAlignCenter,
           font = { kFont, 22, kInk } },
  }
end

MakeDialog {
  name = "resetyesno",
  Text { name = "question", x = 200, y = 160, w = 400, h = 40, label = "resetquestion",
         flags = kHAlignCenter, font = { kFont, 26, kPaper } },
  Text { name = "body", x = 210, y = 210, w = 380, h = 70, label = "resettext",
         flags = kHAlignCenter, font = { kFont, 20, kPaper } },
  DialogButton("yes", 240, "yes", function()
    SendGameMessage("resetgame")
    PopModal("resetyesno")
    SwapToModal(gLevelScript or "HiddenObject/script/hiddenobjectgame.lua")
  end),
  DialogButton("no", 432, "no", function()
    SendGameMessage("resetgame_no")
    PopModal("resetyesno")
  end),
}

-- Start the level again? "Yes" gives back the level's points and hints and rebuilds the
-- scene with a new set of objects; "No" returns to the game. No is the default (Return)
-- and the cancel key (Escape): a key pressed by mistake never wipes the room. The dialog
-- lies on the name panel's picture (472 x 312) that the scene's zoom leaves at full size,
-- centred on (400, 255), with the buttons every Yes/No dialog has.
ReadFile("HiddenObject/script/menukit.lua")
local kLeft, kTop = 164, 99

MakeDialog {
  name = "resetyesno",
  Heading(Str("resetquestion", "Start this room again?"), kLeft + 20, kTop + 30, 432, 34),
  Text { name = "body", x = kLeft + 30, y = kTop + 104, w = 412, h = 80, flags = kHAlignCenter,
         font = KitFont(22, kBrown), label = Literal(Str("resettext", "Your finds and score in this room will be lost.")) },
  MenuButton("yes", kLeft + 40, kTop + 220, Str("yes", "Yes"), function()
    SendGameMessage("resetgame")
    PopModal("resetyesno")
    SwapToModal(gLevelScript or "HiddenObject/script/hiddenobjectgame.lua")
  end),
  MenuButton("no", kLeft + 244, kTop + 220, Str("no", "No"), function()
    SendGameMessage("resetgame_no")
    PopModal("resetyesno")
  end, { default = true, cancel = true }),
}

-- The time is up. "Try again" starts the level again with a new set of objects; "Main
-- menu" saves and leaves for the menu. Either way the whole scene below is replaced (the
-- scene's screen script keeps its own name in gLevelScript). The dialog lies on the
-- picture that the scene's zoom leaves at full size, centred on (400, 255).
ReadFile("HiddenObject/script/menukit.lua")
local kPaper = Color(74, 42, 20)     -- on the parchment of the dialog picture

local function Leave(script)
  PopModal("gameover")
  SwapToModal(script)
end

MakeDialog {
  name = "gameover",
  Text { name = "title", x = 150, y = 100, w = 500, h = 50, label = "gameover", flags = kHAlignCenter,
         font = KitFont(40, kPaper, kMenuKit.titleFont) },
  Text { name = "body", x = 190, y = 180, w = 420, h = 120, label = "gameovertext", flags = kHAlignCenter,
         font = KitFont(22, kPaper) },
  -- The kit's buttons, labelled as every other dialog's are.
  MenuButton("retry", 200, 360, Str("retry", "Retry"), function()
    Leave(gLevelScript or "HiddenObject/script/hiddenobjectgame.lua")
  end),
  MenuButton("menu", 412, 360, Str("mainmenu", "Main Menu"), function()
    SendGameMessage("quit")
    Leave("HiddenObject/script/mainmenu.lua")
  end),
}

-- The high-score screen: the ten best players and the current player's rank. Reached from
-- the main menu and at the end of the game; "back" returns to the main menu.
ReadFile("HiddenObject/Script/menukit.lua")

MakeDialog {
  name = "highscores",
  Bitmap { name = "background", image = kMenuKit.screenBackground, x = 0, y = 0, w = 800, h = 600 },
  Bitmap { name = "panel", image = kMenuKit.panel, x = 50, y = 60, w = 700, h = 460 },
  Text { name = "title", x = 0, y = 20, w = 800, h = 44, label = "highscoretitle", flags = 1,
         font = KitFont(36, kGold) },
  HiscoresWindow { name = "table", x = 0, y = 0, w = 800, h = 600,
    SubHeadingColor = FColor(0.45, 0.16, 0.08, 1), TextColor = FColor(0.29, 0.16, 0.08, 1),
    ScoreColor = FColor(0.29, 0.16, 0.08, 1) },
  MenuButton("back", 300, 530, "mainmenu", function() SwapToModal("HiddenObject/Script/mainmenu.lua") end,
             { cancel = true, default = true }),
}

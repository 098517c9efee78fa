-- The high-score screen: the ten best players and the current player's rank. Reached from
-- the main menu and at the end of the game; its button returns to the main menu.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "highscores",
  Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  Bitmap { name = "background", image = kMenuKit.screenBackground, x = 0, y = 0 },
  Backdrop { name = "panelshade", x = 60, y = 90, w = 680, h = 420, color = Color(250, 240, 215, 225) },
  Bitmap { name = "panel", image = kMenuKit.panel, x = 60, y = 90, w = 680, h = 420 },
  Heading("High Scores", 0, 22, 800, 44),
  HiscoresWindow { name = "table", x = 0, y = 0, w = 800, h = 600,
    SubHeadingColor = FColor(0.45, 0.16, 0.08, 1), TextColor = FColor(0.29, 0.16, 0.08, 1),
    ScoreColor = FColor(0.29, 0.16, 0.08, 1) },
  MenuButton("back", 300, 530, "Main Menu", function() SwapToModal(kMainMenuScript) end,
             { cancel = true, default = true }),
}

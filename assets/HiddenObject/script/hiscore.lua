-- The high-score screen: the ten best players and the current player's rank. Reached from
-- the main menu and at the end of the game; its button returns to the main menu.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "highscores",
  Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  Bitmap { name = "background", image = kMenuKit.scoresBackground, x = 0, y = 0 },
  Heading(Str("highscores", "High Scores"), 0, 30, 800, 48, true),
  HiscoresWindow { name = "table", x = 0, y = 0, w = 800, h = 600,
    SubHeadingColor = FColor(0.45, 0.16, 0.08, 1), TextColor = FColor(0.29, 0.16, 0.08, 1),
    ScoreColor = FColor(0.29, 0.16, 0.08, 1) },
  MenuButton("back", 306, 530, Str("mainmenu", "Main Menu"), function() SwapToModal(kMainMenuScript) end,
             { cancel = true, default = true }),
}

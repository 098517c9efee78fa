-- The title screen, shown when the game has no main menu: the game's name and a button
-- that ends the run.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "title",
  Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  Bitmap { name = "background", image = kMenuKit.background, x = 0, y = 0 },
  Text { name = "gametitle", x = 0, y = 170, w = 800, h = 90, flags = kHAlignCenter,
         font = KitFont(72, kGold, kMenuKit.titleFont), label = Literal(Outlined("Fernhollow", 2)) },
  MenuButton("quitgame", 306, 460, Str("quit", "Quit"), function() PostMessage(CreateNamedMessage(kQuitNow, "quit")) end),
}

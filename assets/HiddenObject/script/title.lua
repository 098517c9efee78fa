-- The title screen, shown when the game has no main menu: the game's name and a button
-- that ends the run.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "title",
  Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  Bitmap { name = "background", image = kMenuKit.background, x = 0, y = 0 },
  Text { name = "gametitle", x = 0, y = 170, w = 800, h = 90, flags = kHAlignCenter,
         font = KitFont(72, kGold, kMenuKit.titleFont), label = Outlined("Fernhollow", 2) },
  Text { name = "subtitle", x = 0, y = 260, w = 800, h = 40, flags = kHAlignCenter,
         font = KitFont(28), label = Outlined("A hidden-object mystery") },
  MenuButton("quitgame", 300, 460, "Quit", function() PostMessage(CreateNamedMessage(kQuitNow, "quit")) end),
}

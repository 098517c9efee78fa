-- The credits screen ("creditswindow"): the credits file scrolls upwards in a loop, roles
-- on the left and names on the right, headings in gold across the middle.
ReadFile("HiddenObject/Script/menukit.lua")

MakeDialog {
  name = "creditswindow",
  Bitmap { name = "background", image = kMenuKit.screenBackground, x = 0, y = 0, w = 800, h = 600 },
  Text { name = "title", x = 0, y = 24, w = 800, h = 44, label = "creditstitle", flags = 1,
         font = KitFont(36, kGold) },
  CreditsWindow { name = "credits", x = 60, y = 84, w = 680, h = 420,
    file = "HiddenObject/Data/credits.txt", font = kMenuKit.bodyFont, fontsize = 24,
    fontcolor = FColor(0.98, 0.93, 0.80, 1), headercolor = FColor(0.93, 0.78, 0.43, 1), headerSize = 28,
    time = 60000, intropause = 1500, adjustment = 1, columngap = 20, columnwidth = 320 },
  MenuButton("back", 300, 530, "back", function() CloseWindow("back") end, { cancel = true, default = true }),
}

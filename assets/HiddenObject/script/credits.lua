-- The credits screen ("creditswindow"): the credits file scrolls upwards in a loop, roles
-- on the left and names on the right, headings in gold across the middle.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "creditswindow",
  Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  Bitmap { name = "background", image = kMenuKit.creditsBackground, x = 0, y = 0 },
  Heading(Str("credits", "Credits"), 0, 20, 800, 44, true),
  CreditsWindow { name = "credits", x = 60, y = 84, w = 680, h = 420,
    file = "HiddenObject/Data/credits.txt", font = kMenuKit.font, fontsize = 24,
    fontcolor = FColor(0.98, 0.93, 0.84, 1), headercolor = FColor(0.96, 0.80, 0.45, 1), headerSize = 28,
    time = 60000, intropause = 1500, adjustment = 1, columngap = 20, columnwidth = 320 },
  MenuButton("back", 306, 530, Str("back", "Back"), function() CloseWindow("back") end, { cancel = true, default = true }),
}

-- Asks before the game ends from the main menu or the pause dialog: "Do you really want
-- to quit?" with Yes and No. Return answers Yes (the player has just asked to quit),
-- Escape answers No; the dialog closes with "yes" or "no".
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "quitconfirm",
  DialogPanel(kMenuKit.namePanel, 472, 312, {
    Heading(Str("quit", "Quit"), 20, 30, 432, 38),
    Text { name = "question", x = 30, y = 96, w = 412, h = 80, flags = kHAlignCenter, font = KitFont(24, kBrown),
           label = Literal(Str("quitconfirm", "Do you really want to quit?")) },
    MenuButton("yes", 40, 220, Str("yes", "Yes"), function() CloseWindow("yes") end, { default = true }),
    MenuButton("no", 244, 220, Str("no", "No"), function() CloseWindow("no") end, { cancel = true }),
  }),
}

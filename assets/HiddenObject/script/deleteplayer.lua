-- Asks before a player goes: "Delete <name> and their saved game?" with Yes and No. No is
-- the default (Return) and the cancel key (Escape); the dialog closes with "yes" or "no".
-- The name is gDeletePlayerName, set by the player choice before it opens this.
ReadFile("HiddenObject/script/menukit.lua")

local name = gDeletePlayerName or ""
-- The table fills in a marker, replaced here by the name: a name is never read as a
-- reference of the string table.
local question = GetString("deleteconfirm", "{name}")
if question == "#####" or question == "" then
  question = "Delete {name} and their saved game?"
end
question = string.gsub(question, "{name}", (string.gsub(AsText(name), "%%", "%%%%")))

MakeDialog {
  name = "deleteplayer",
  DialogPanel(kMenuKit.namePanel, 472, 312, {
    Heading(Str("deleteplayer", "Delete Player"), 20, 30, 432, 38),
    Text { name = "question", x = 30, y = 96, w = 412, h = 80, flags = kHAlignCenter, font = KitFont(24, kBrown),
           label = Literal(question) },
    MenuButton("yes", 40, 220, Str("yes", "Yes"), function() CloseWindow("yes") end),
    MenuButton("no", 244, 220, Str("no", "No"), function() CloseWindow("no") end, { default = true, cancel = true }),
  }),
}

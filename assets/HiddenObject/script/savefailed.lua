-- A notice for the player: a save has failed (the player folder is read-only or full), or the
-- saved game was found damaged. The program sets gNoticeKind ("savefailed", "saveddamaged")
-- and gSaveFailedText to the message and opens this dialog once per run for each kind. "OK"
-- closes it and the game goes on.
ReadFile("HiddenObject/script/menukit.lua")

local function Close()
  PopModal("savefailed")
end

local kind = gNoticeKind or "savefailed"
local titles = {
  savefailed = "Progress not saved",
  saveddamaged = "Saved game damaged",
}
local advice = {
  savefailed = "You can play on, but what you do now will be lost when the game closes.",
  saveddamaged = "A new game starts from the beginning. The damaged file is kept as prefs.dat.damaged.",
}

MakeDialog {
  name = "savefailed",
  DialogPanel("HiddenObject/UI/Background/pausedialog", 472, 412, {
    Heading(Str(kind .. "title", titles[kind]), 0, 36, 472, 36),
    Text { name = "body", x = 40, y = 110, w = 392, h = 80, flags = kHAlignCenter,
           font = KitFont(22, kBrown), label = Literal(gSaveFailedText or "Your progress cannot be saved") },
    Text { name = "advice", x = 40, y = 196, w = 392, h = 90, flags = kHAlignCenter,
           font = KitFont(20, kBrown), label = Literal(Str(kind .. "advice", advice[kind])) },
    MenuButton("ok", 142, 296, Str("ok", "OK"), Close, { cancel = true }),
  }),
}

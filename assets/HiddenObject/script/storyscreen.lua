-- A story screen between scenes: full-screen pictures paged with a soft wipe. The window
-- class enables the buttons that fit the picture shown: skip and next on the first,
-- skip, previous and next in the middle, previous and next on the last, next alone on a
-- story of one picture.
ReadFile("HiddenObject/script/menukit.lua")

local function Send(message)
  return function() SendGameMessage(message) end
end

MakeDialog {
  name = "storyscreen",
  ScreenWindow { name = "story", x = 0, y = 0, w = 800, h = 600,
    Window { name = "1buttonholder", x = 0, y = 0, w = 1, h = 1 },
    Window { name = "2buttonholder", x = 0, y = 0, w = 1, h = 1 },
    Window { name = "3buttonholder", x = 0, y = 0, w = 1, h = 1 },
    MenuButton("skip", 30, 540, "Skip", Send("skip"), { cancel = true }),
    MenuButton("prev", 300, 540, "Previous", Send("previous")),
    MenuButton("lastprev", 300, 540, "Previous", Send("previous")),
    MenuButton("next", 570, 540, "Next", Send("next"), { default = true }),
  },
}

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
    -- Along the top: the pictures carry their captions at the bottom.
    MenuButton("skip", 12, 10, Str("skip", "Skip"), Send("skip"), { cancel = true }),
    MenuButton("prev", 408, 10, Str("previous", "Previous"), Send("previous")),
    MenuButton("lastprev", 408, 10, Str("previous", "Previous"), Send("previous")),
    MenuButton("next", 600, 10, Str("next", "Next"), Send("next"), { default = true }),
  },
}

-- The player choice dialog: up to ten players as radio buttons ("button0".."button9"),
-- with new, delete, OK and cancel. The window class hands the names to
-- UpdatePlayerChoices and says which button is on.
ReadFile("HiddenObject/Script/menukit.lua")

local kShown = 10

-- Names are the players' own text: escaped so the mark-up shows them as typed.
local function AsText(name)
  return (string.gsub(name, "([<\\])", "\\%1"))
end

function UpdatePlayerChoices(current, count, names)
  for i = 0, kShown - 1 do
    local name = names[i + 1]
    if name then
      EnableWindow("button" .. i, true)
      SetLabel("button" .. i .. "_label", AsText(name))
      SetButtonToggleState("button" .. i, i == current)
    else
      EnableWindow("button" .. i, false)
    end
  end
  EnableWindow("delete", count > 0)
  EnableWindow("chooseok", count > 0)
end

local function PlayerButton(i)
  local column, row = math.fmod(i, 2), math.floor(i / 2)
  return Button { name = "button" .. i, x = 40 + column * 220, y = 80 + row * 44, w = 200, h = 40,
    type = kRadio, beginGroup = (i == 0), sound = kMenuKit.click, graphics = kMenuKit.button,
    Text { name = "button" .. i .. "_label", x = 0, y = 9, w = 200, h = 30, label = "#", flags = 1,
           font = KitFont(20, kCream) },
  }
end

local function NewPlayer()
  DoModal("HiddenObject/Script/newplayer.lua")
  SetPlayerChoices()
end

local function DeletePlayer()
  if GetNumUsers() > 0 then
    DeleteUser(GetCurrentSelectedUser())
    SetPlayerChoices()
  end
end

local function Choose()
  if GetNumUsers() > 0 then
    SetCurrentUser(GetCurrentSelectedUser())
  end
  CloseWindow("ok")
end

local buttons = {}
for i = 0, kShown - 1 do
  table.insert(buttons, PlayerButton(i))
end

MakeDialog {
  name = "chooseplayer",
  Panel { name = "panel", w = 500, h = 440,
    Text { name = "title", x = 20, y = 24, w = 460, h = 40, label = "choosename", flags = 1,
           font = KitFont(30) },
    ChoosePlayerWindow { name = "players", x = 0, y = 0, w = 500, h = 320, unpack(buttons) },
    MenuButton("new", 40, 314, "newplayer", NewPlayer),
    MenuButton("delete", 260, 314, "deleteplayer", DeletePlayer),
    MenuButton("chooseok", 40, 370, "ok", Choose, { default = true }),
    MenuButton("cancel", 260, 370, "cancel", function() CloseWindow("cancel") end, { cancel = true }),
  },
}

-- The player choice dialog: up to ten players as radio buttons ("button0".."button9"),
-- with new, delete, OK and cancel. The window class hands the names to
-- UpdatePlayerChoices and tells which button is on.
ReadFile("HiddenObject/script/menukit.lua")

local kShown = 10

function UpdatePlayerChoices(current, count, names)
  for i = 0, kShown - 1 do
    local name = names[i + 1]
    EnableWindow("button" .. i, name ~= nil)
    if name then
      SetLabel("button" .. i .. "_label", Outlined(AsText(name)))
      SetButtonToggleState("button" .. i, i == current)
    end
  end
  EnableWindow("delete", count > 0)
  EnableWindow("chooseok", count > 0)
end

local function PlayerButton(i)
  local column, row = math.fmod(i, 2), math.floor(i / 2)
  return Button { name = "button" .. i, x = 40 + column * 220, y = 84 + row * 46, w = 200, h = 40,
    type = kRadio, beginGroup = (i == 0), graphics = kMenuKit.check, sound = kMenuKit.click,
    Text { name = "button" .. i .. "_label", x = 40, y = 6, w = 160, h = 30, font = KitFont(22), label = " " },
  }
end

local function NewPlayer()
  AskNewPlayer()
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

local players = { name = "players", x = 0, y = 0, w = 500, h = 330 }
for i = 0, kShown - 1 do
  table.insert(players, PlayerButton(i))
end

MakeDialog {
  name = "chooseplayer",
  DialogPanel(500, 460, {
    Heading("Who is playing?", 20, 24, 460, 36),
    ChoosePlayerWindow(players),
    MenuButton("new", 40, 330, "New Player", NewPlayer),
    MenuButton("delete", 260, 330, "Delete Player", DeletePlayer),
    MenuButton("chooseok", 40, 392, "OK", Choose, { default = true }),
    MenuButton("cancel", 260, 392, "Cancel", function() CloseWindow("cancel") end, { cancel = true }),
  }),
}

-- The player choice dialog: up to ten players as radio buttons ("button0".."button9"),
-- with new, rename, delete, OK and cancel. The window class hands the names to
-- UpdatePlayerChoices and tells which button is on. Ten players is the most: New Player
-- then says so. Rename opens the name entry with the chosen player's name to change.
-- Delete asks first.
ReadFile("HiddenObject/script/menukit.lua")

local kShown = 10

function UpdatePlayerChoices(current, count, names)
  for i = 0, kShown - 1 do
    local name = names[i + 1]
    EnableWindow("button" .. i, name ~= nil)
    if name then
      SetLabel("button" .. i .. "_label", AsText(name))
      SetButtonToggleState("button" .. i, i == current)
    end
  end
  EnableWindow("rename", count > 0)
  EnableWindow("delete", count > 0)
  EnableWindow("chooseok", count > 0)
end

local function PlayerButton(i)
  local column, row = i % 2, Half(i)
  return Button { name = "button" .. i, x = 50 + column * 250, y = 90 + row * 46, w = 230, h = 36,
    type = kRadio, graphics = kMenuKit.check, sound = kMenuKit.click,
    Text { name = "button" .. i .. "_label", x = 44, y = 5, w = 186, h = 30, font = KitFont(22, kBrown), label = Literal(" ") },
  }
end

local function Say(text)
  SetLabel("choosemessage", AsText(text))
end

-- While a dialog of its own is over the chooser, the chooser's buttons are hidden: the
-- dialog's buttons would otherwise stand right above them, two pairs alike.
-- New, Rename and Delete are drawn this much smaller, to stand in one row.
local kSmall = 0.875
local kButtons = { "new", "rename", "delete", "chooseok", "cancel" }
local function Over(open)
  for _, name in ipairs(kButtons) do
    EnableWindow(name, false)
  end
  local result = open()
  EnableWindow("new", true)
  EnableWindow("cancel", true)
  SetPlayerChoices()
  return result
end

local function NewPlayer()
  Say(" ")
  if GetNumUsers() >= kShown then
    Say(Str("playersfull", "There are ten players already: delete one first."))
    return
  end
  Over(AskNewPlayer)
end

-- The renamed player stays the one chosen (the list is filled again with the current
-- player on).
local function RenamePlayer()
  Say(" ")
  if GetNumUsers() > 0 then
    local player = GetCurrentSelectedUser()
    local name = GetSelectedPlayerName()
    Over(function() return AskRenamePlayer(player, name) end)
    for i = 0, kShown - 1 do
      SetButtonToggleState("button" .. i, i == player)
    end
  end
end

local function DeletePlayer()
  Say(" ")
  if GetNumUsers() > 0 then
    local player = GetCurrentSelectedUser()
    gDeletePlayerName = GetSelectedPlayerName()
    local answer = Over(function() return DoModal("HiddenObject/script/deleteplayer.lua") end)
    gDeletePlayerName = nil
    if answer == "yes" then
      DeleteUser(player)
      SetPlayerChoices()
    end
  end
end

local function Choose()
  if GetNumUsers() > 0 then
    SetCurrentUser(GetCurrentSelectedUser())
  end
  CloseWindow("ok")
end

-- One radio group: clicking a player switches the others off. The group starts with
-- BeginGroup (a button's own "beginGroup" style is replaced by the window script).
local players = { name = "players", x = 0, y = 0, w = 572, h = 330, BeginGroup() }
for i = 0, kShown - 1 do
  table.insert(players, PlayerButton(i))
end

MakeDialog {
  name = "chooseplayer",
  DialogPanel(kMenuKit.playerPanel, 572, 452, {
    Heading(Str("choosename", "Who is playing?"), 20, 28, 532, 36),
    Text { name = "choosemessage", x = 20, y = 64, w = 532, h = 26, flags = kHAlignCenter,
           font = KitFont(20, Color(130, 20, 10), kMenuKit.titleFont), label = Literal(" ") },
    ChoosePlayerWindow(players),
    -- The three player buttons drawn smaller (165 x 47), to stand in a row inside the
    -- panel's border (22 to 550).
    MenuButton("new", 29, 322, Str("newplayer", "New Player"), NewPlayer, { scale = kSmall }),
    MenuButton("rename", 204, 322, Str("rename", "Rename"), RenamePlayer, { scale = kSmall }),
    MenuButton("delete", 379, 322, Str("delete", "Delete"), DeletePlayer, { scale = kSmall }),
    MenuButton("chooseok", 88, 380, Str("ok", "OK"), Choose, { default = true }),
    MenuButton("cancel", 296, 380, Str("cancel", "Cancel"), function() CloseWindow("cancel") end, { cancel = true }),
  }),
}

-- The name entry: the player types a name; OK ("enterok") is offered only while the field
-- ("nameedit") holds text. A name that is empty, starts with a blank or is taken is
-- refused with a line of explanation. Opened as the first screen when there is no player
-- (OK then goes on to the main menu), or as a dialog through AskNewPlayer (OK closes it
-- with "ok"; Cancel with "cancel").
ReadFile("HiddenObject/script/menukit.lua")

local asDialog = gNewPlayerIsDialog

local function Refuse(text)
  SetLabel("nameerror", Outlined(text))
end

local function CreatePlayer()
  local name = GetLabel("nameedit")
  if IsNameInvalid(name) then
    Refuse("Please type a name that does not start with a blank.")
  elseif IsNameInUse(name, -1, true) then
    Refuse("That name is already taken.")
  else
    CreateNewUser(name)
    if asDialog then
      CloseWindow("ok")
    else
      SwapToModal(kMainMenuScript)
    end
  end
end

local prompt = GetString("enternameprompt")
if prompt == "#####" then
  prompt = "Your name"
end

local panel = {
  Heading("New Player", 20, 28, 440, 36),
  Text { name = "question", x = 20, y = 84, w = 440, h = 30, flags = kHAlignCenter, font = KitFont(22),
         label = Outlined("Please type your name:") },
  Backdrop { name = "fieldshade", x = 90, y = 122, w = 300, h = 40, color = Color(250, 240, 215) },
  Bitmap { name = "field", image = kMenuKit.field, x = 90, y = 122, w = 300, h = 40 },
  TextEdit { name = "nameedit", x = 100, y = 128, w = 280, h = 30, length = 15, clearinitial = true,
             enablewindow = "enterok", font = KitFont(24, Color(50, 30, 16)) },
  Text { name = "nameerror", x = 20, y = 170, w = 440, h = 26, flags = kHAlignCenter,
         font = KitFont(18, Color(255, 170, 140)), label = " " },
  DisabledButton("enterok_disabled", asDialog and 30 or 140, 216, "OK"),
  MenuButton("enterok", asDialog and 30 or 140, 216, "OK", CreatePlayer, { default = true }),
}
if asDialog then
  table.insert(panel, MenuButton("entercancel", 250, 216, "Cancel", function() CloseWindow("cancel") end,
                                 { cancel = true }))
end

MakeDialog {
  name = "newplayer",
  asDialog and function() end or Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  asDialog and function() end or Bitmap { name = "background", image = kMenuKit.background, x = 0, y = 0 },
  DialogPanel(480, 290, panel),
  function()
    -- The prompt is the field's first text; it goes at the first key or click.
    SetLabel("nameedit", prompt)
    HideWindow("enterok")
    SetFocus("nameedit")
  end,
}

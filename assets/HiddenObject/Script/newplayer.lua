-- The name entry dialog: the player types a name; OK ("enterok") is offered only while the
-- field ("nameedit") holds text. A name that is blank at the start or already taken is
-- refused with a line of explanation. Returns "ok" when a player was created.
ReadFile("HiddenObject/Script/menukit.lua")

local function Refuse(label)
  SetLabel("nameerror", GetString(label))
end

local function CreatePlayer()
  local name = GetLabel("nameedit")
  if IsNameInvalid(name) then
    Refuse("nameinvalid")
  elseif IsNameInUse(name, -1, true) then
    Refuse("nameinuse")
  else
    CreateNewUser(name)
    CloseWindow("ok")
  end
end

MakeDialog {
  name = "newplayer",
  Panel { name = "panel", w = 480, h = 300,
    Text { name = "title", x = 20, y = 30, w = 440, h = 40, label = "newplayer", flags = 1,
           font = KitFont(30) },
    Text { name = "question", x = 20, y = 80, w = 440, h = 30, label = "choosename", flags = 1,
           font = KitFont(22) },
    Bitmap { name = "field", image = kMenuKit.field, x = 90, y = 120, w = 300, h = 40 },
    TextEdit { name = "nameedit", x = 100, y = 126, w = 280, h = 30, length = 15, clearinitial = true,
               enablewindow = "enterok", font = KitFont(24) },
    Text { name = "nameerror", x = 20, y = 168, w = 440, h = 26, label = "#", flags = 1,
           font = KitFont(18, Color(150, 30, 20)) },
    DisabledButton("enterok_disabled", 140, 214, "ok"),
    MenuButton("enterok", 140, 214, "ok", CreatePlayer, { default = true }),
  },
  function()
    -- The prompt is the field's first text; it goes at the first key or click.
    SetLabel("nameedit", GetString("enternameprompt"))
    HideWindow("enterok")
    SetFocus("nameedit")
  end,
}

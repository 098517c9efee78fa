-- The name entry: the player types a name; OK ("enterok") is offered only while the field
-- ("nameedit") holds text. A name that is empty, starts with a blank or is taken, a full
-- list of players, or a letter the fonts cannot draw is refused with a line of
-- explanation. The field takes any letter the fonts draw (UTF-8), up to 14 letters
-- (accented or not), and keeps the keyboard wherever the dialog is clicked. Opened as the first screen when there is no player
-- (OK then goes on to the main menu), or as a dialog through AskNewPlayer (OK closes it
-- with "ok"; Cancel with "cancel"). Through AskRenamePlayer the same dialog renames a
-- player instead: the field holds their name to change, the same rules refuse a name
-- (their own name, in any case, is not taken), and OK gives the player the new name.
ReadFile("HiddenObject/script/menukit.lua")

local asDialog = gNewPlayerIsDialog
local renamed = gRenamePlayer

local function Refuse(text)
  GameLog((renamed and "rename" or "new player") .. " refused: " .. text)
  SetLabel("nameerror", AsText(text))
end

local function TakeName()
  local name = GetLabel("nameedit")
  if IsNameInvalid(name) then
    Refuse(Str("nameinvalid", "Please type a name that does not start with a blank."))
  elseif IsNameInUse(name, renamed or -1, renamed == nil) then
    Refuse(Str("nametaken", "That name is already taken."))
  elseif renamed then
    if RenameUser(renamed, name) then
      CloseWindow("ok")
    else
      Refuse(Str("nametaken", "That name is already taken."))
    end
  elseif not CreateNewUser(name) then
    Refuse(Str("playersfull", "There are ten players already: delete one first."))
  else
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
if renamed then
  prompt = gRenamePlayerName or ""
end

local panel = {
  Heading(renamed and Str("renameplayer", "Rename Player") or Str("newplayer", "New Player"), 20, 30, 432, 38),
  Text { name = "question", x = 20, y = 86, w = 432, h = 30, flags = kHAlignCenter, font = KitFont(22, kBrown),
         label = Literal(renamed and Str("renamequestion", "Type the player's new name:")
                                 or Str("enternamequestion", "Please type your name:")) },
  Bitmap { name = "field", image = kMenuKit.field, x = 76, y = 122 },
  TextEdit { name = "nameedit", x = 90, y = 130, w = 292, h = 30, length = 14, utf8 = true,
             clearinitial = not renamed, enablewindow = "enterok", refusedwindow = "nameerror", font = KitFont(24, kBrown) },
  -- Plain dark red in the book face, large enough to read on the parchment.
  Text { name = "nameerror", x = 20, y = 172, w = 432, h = 40, flags = kHAlignCenter,
         font = KitFont(20, Color(130, 20, 10), kMenuKit.titleFont), label = Literal(" ") },
  DisabledButton("enterok_disabled", asDialog and 40 or 142, 220, Str("ok", "OK")),
  MenuButton("enterok", asDialog and 40 or 142, 220, Str("ok", "OK"), TakeName, { default = true }),
}
if asDialog then
  table.insert(panel, MenuButton("entercancel", 244, 220, Str("cancel", "Cancel"), function() CloseWindow("cancel") end,
                                 { cancel = true }))
end

MakeDialog {
  name = "newplayer",
  asDialog and function() end or Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  -- The plain room, without the main menu's parchment or the load screen's band: nothing
  -- stands behind the dialog or peeks out at its sides.
  asDialog and function() end or Bitmap { name = "background", image = "HiddenObject/UI/Background/menuscreen", x = 0, y = 0 },
  DialogPanel(kMenuKit.namePanel, 472, 312, panel, not asDialog),
  function()
    -- The prompt is the field's first text; it goes at the first key or click. A name
    -- to change stays, to be edited, and can be accepted as it is.
    SetLabel("nameedit", prompt)
    if not renamed then
      HideWindow("enterok")
    end
    SetFocus("nameedit")
  end,
}

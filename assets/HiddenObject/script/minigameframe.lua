-- The pieces the three mini-game screens share: their buttons, the disabled stand-ins
-- of "pause" and "skip", and the dialog layout of their help, skip and failure dialogs.
-- The screen's window (ConcentrationWindow, MastermindWindow, SimonWindow) shows and
-- hides the buttons by name as the game goes on; a button that stands for one moment
-- (ok, the rebus answer, the retry choice) hides itself when clicked.

kMiniGameFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"
kMiniGameTitleFont = "HiddenObject/UI/Font/times.mvec"

-- Half of a whole number, rounded down (the window script has no math library).
local function Half(n)
  return (n - n % 2) / 2
end
kMiniGameButton = { "HiddenObject/UI/Button/smallbutton_normal", "HiddenObject/UI/Button/smallbutton_mousedown",
                    "HiddenObject/UI/Button/smallbutton_mouseover" }
kMiniGameWideButton = { "HiddenObject/UI/Button/button_normal", "HiddenObject/UI/Button/button_mousedown",
                        "HiddenObject/UI/Button/button_mouseover" }

-- A label for a Text window: the string-table key when the table has it (the window
-- looks it up), else the text given, marked as literal with "#".
function MiniGameText(key, default)
  local text = GetString(key)
  if text == nil or text == "" or text == "#####" then
    return "#" .. default
  end
  return key
end

-- A label as the menus letter their buttons: with a dark outline (a literal label carries
-- its text after "#", a key is looked up here).
local function Lettered(label)
  local text = label
  if string.sub(label, 1, 1) == "#" then
    text = string.sub(label, 2)
  else
    text = GetString(label)
  end
  return "#<outline size='1' color='#201408'>" .. text .. "</outline>"
end

-- A button of a mini-game screen: t.name, t.x, t.y, t.label, t.command; t.wide for the
-- larger picture; t.once: the button hides itself (and t.also) when clicked; t.default and
-- t.cancel: Return and Escape press it.
function MiniGameButton(t)
  local w, h = 128, 48
  local graphics = kMiniGameButton
  if t.wide then
    w, h, graphics = 188, 54, kMiniGameWideButton
  end
  local command = t.command
  if t.once then
    command = function()
      EnableWindow(t.name, false)
      for _, other in ipairs(t.also or {}) do
        EnableWindow(other, false)
      end
      t.command()
    end
  end
  return Button { name = t.name, x = t.x, y = t.y, w = w, h = h, graphics = graphics, command = command,
    default = t.default, cancel = t.cancel,
    Text { name = t.name .. "_label", x = 0, y = Half(h) - 16, w = w - 8, h = 30, flags = kHAlignCenter,
           font = { kMiniGameFont, 22, Color(255, 240, 215) }, label = Lettered(t.label) },
  }
end

-- The greyed stand-in shown while a button cannot be used.
function MiniGameDisabled(name, x, y, label)
  return Bitmap { name = name, x = x, y = y, image = "HiddenObject/UI/Button/smallbutton_disabled",
    Text { name = name .. "_label", x = 0, y = 8, w = 120, h = 30, flags = kHAlignCenter,
           font = { kMiniGameFont, 22, Color(200, 196, 188) }, label = label },
  }
end

-- Hides the named windows (buttons that appear later in the game).
function MiniGameHide(names)
  return function()
    for _, name in ipairs(names) do
      EnableWindow(name, false)
    end
  end
end

-- The buttons every mini-game screen has in its top-right corner: pause, help (its own
-- name: "hint", or Simon's "simonhint") and skip, with the disabled stand-ins. They stand
-- in one window, "framebuttons", which the screen hides while a dialog is up over it.
-- At x 666 and on, the column is clear of the result panels and of the retry question.
function MiniGameFrameButtons(helpName, helpScript, x, y)
  return Window {
    name = "framebuttons", x = x, y = y, w = 128, h = 160,
    MiniGameButton { name = "pause", x = 0, y = 0, label = MiniGameText("minigamepause", "Pause"),
                     command = function() SendGameMessage("pause") end },
    MiniGameButton { name = helpName, x = 0, y = 56, label = MiniGameText("minigamehelp", "Help"),
                     command = function() DoModal(helpScript) end },
    MiniGameButton { name = "skip", x = 0, y = 112, label = MiniGameText("minigameskip", "Skip"),
                     command = function() SendGameMessage("activateSkip") end },
    MiniGameDisabled("pause_Disabled", 0, 0, MiniGameText("minigamepause", "Pause")),
    MiniGameDisabled(helpName .. "_Disabled", 0, 56, MiniGameText("minigamehelp", "Help")),
    MiniGameDisabled("skip_Disabled", 0, 112, MiniGameText("minigameskip", "Skip")),
  }
end

-- A dialog of a mini-game: its picture (t.w x t.h, the picture's own size) centred on the
-- playfield, where the screen's zoom grows the same picture before it opens the dialog, a title, a text (t.size, 21 unless given,
-- centred in the space between the title and the buttons) and its buttons, each
-- { label, command, name } closing the dialog after its command. Return presses the button
-- marked default = true, Escape the one marked cancel = true, as in every other dialog.
function MiniGameDialog(t)
  local w, h = t.w, t.h
  local left, top = 400 - Half(w), 300 - Half(h)
  local area = {
    name = "area", x = 0, y = 0, w = 800, h = 600,
    -- The puzzle dims behind the dialog, as a room does behind its dialogs.
    (Backdrop or Window) { name = "veil", x = 0, y = 0, w = 800, h = 600, color = Color(14, 24, 21, 150) },
    Bitmap { name = "picture", image = t.picture, x = left, y = top, w = w, h = h },
    -- The title in the title face, as the other dialogs have theirs.
    Text { name = "title", x = left + 24, y = top + 22, w = w - 48, h = 48, flags = kHAlignCenter,
           font = { kMiniGameTitleFont, 34, Color(74, 40, 20) }, label = t.title },
    Text { name = "text", x = left + 40, y = top + 74, w = w - 80, h = h - 156, flags = kHAlignCenter + kVAlignCenter,
           font = { kMiniGameFont, t.size or 21, Color(60, 40, 24) }, label = t.text },
  }
  -- The wide buttons, the size of every other dialog's buttons, 16 apart.
  local count = table.getn(t.buttons)
  local spacing = 188 + 16
  local first = 400 - Half(count * 188 + (count - 1) * 16)
  for i, b in ipairs(t.buttons) do
    local label, command, name = b[1], b[2], b[3] or ("button" .. i)
    table.insert(area, MiniGameButton { name = name, x = first + (i - 1) * spacing, y = top + h - 78,
      label = label, default = b.default, cancel = b.cancel, wide = true,
      command = function()
        if command then command() end
        CloseWindow(name)
      end })
  end
  MakeDialog { name = t.name, Window(area) }
  if MiniGameLog then MiniGameLog("dialog open: " .. t.name) end
end

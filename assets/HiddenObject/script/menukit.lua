-- The pieces the menu screens share: the pictures of the menu kit, the fonts, and small
-- constructors for buttons, check boxes, sliders and panels. Each menu file reads it
-- first. A missing picture only leaves its place empty: every button also carries its
-- label as text, and every screen lies on a plain backdrop, so the screens stay usable.

kMenuKit = {
  background = "HiddenObject/UI/MainMenu/background",
  layers = { "HiddenObject/UI/MainMenu/layer0", "HiddenObject/UI/MainMenu/layer1",
             "HiddenObject/UI/MainMenu/layer2", "HiddenObject/UI/MainMenu/layer3" },
  menuButton = { "HiddenObject/UI/MainMenu/menubutton_normal", "HiddenObject/UI/MainMenu/menubutton_mousedown",
                 "HiddenObject/UI/MainMenu/menubutton_mouseover" },
  menuButtonDisabled = "HiddenObject/UI/MainMenu/menubutton_disabled",
  creditsBackground = "HiddenObject/UI/Background/creditsscreen",
  scoresBackground = "HiddenObject/UI/Background/highscorescreen",
  namePanel = "HiddenObject/UI/Background/namedialog",          -- 472 x 312
  optionsPanel = "HiddenObject/UI/Background/optionsdialog",    -- 572 x 432
  playerPanel = "HiddenObject/UI/Background/playerdialog",      -- 572 x 452
  scoresPanel = "HiddenObject/UI/Background/dialog",            -- 512 x 392
  field = "HiddenObject/UI/Button/textfield",                   -- 320 x 44
  button = { "HiddenObject/UI/Button/button_normal", "HiddenObject/UI/Button/button_mousedown",
             "HiddenObject/UI/Button/button_mouseover" },       -- 188 x 54
  buttonDisabled = "HiddenObject/UI/Button/button_disabled",
  -- A toggle shows layers 0/1 (off/on), 1/0 pressed and 2/3 under the pointer.
  check = { "HiddenObject/UI/Button/check_normal", "HiddenObject/UI/Button/checked_normal",
            "HiddenObject/UI/Button/check_mouseover", "HiddenObject/UI/Button/checked_mouseover" },
  sliderTrack = "HiddenObject/UI/Button/slider_track",          -- 260 x 24
  thumb = "HiddenObject/UI/Button/slider_thumb",                -- 30 x 30
  click = "HiddenObject/Audio/Sfx/buttonclick.ogg",
  rollover = "HiddenObject/Audio/Sfx/buttonrollover.ogg",
  font = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec",
  titleFont = "HiddenObject/UI/Font/times.mvec",
}

-- The shell's plain colour window; a plain window where it is not there.
if not Backdrop then
  function Backdrop(style)
    return Window(style)
  end
end

kInk = Color(250, 238, 214)      -- light text with a dark outline, on pictures and buttons
kBrown = Color(74, 40, 20)       -- text on the parchment panels
kGold = Color(246, 226, 170)
kShade = Color(14, 24, 21)       -- the backdrop under every screen
kVeil = Color(14, 24, 21, 150)   -- over a screen that a dialog stands in front of

-- A label shown as written (labels are otherwise looked up in the string table).
function Literal(text)
  return "#" .. text
end

-- The text of the string table's key, or the fallback where the table has none.
function Str(key, fallback)
  local text = GetString(key)
  if text == "#####" or text == "" then
    return fallback or key
  end
  return text
end

-- Half of a whole number, rounded down (the scripts have no maths library).
function Half(n)
  return (n - n % 2) / 2
end

function KitFont(size, colour, face)
  return { face or kMenuKit.font, size, colour or kInk }
end

-- Text drawn with a dark outline, readable on any picture.
function Outlined(text, size)
  return "<outline size='" .. (size or 1) .. "' color='#201408'>" .. text .. "</outline>"
end

-- The player's own text for the mark-up: shown as typed, never read as a tag.
function AsText(text)
  return (string.gsub(text, "([<\\])", "\\%1"))
end

-- A push button of the kit (188 x 54) at (x, y); extra style entries are added.
-- An extra "scale" draws the button (pictures and label) that much smaller or larger.
function MenuButton(name, x, y, label, command, extra)
  local scale = extra and extra.scale or 1
  -- Rounded to a whole pixel, as Half rounds (no maths library).
  local function Scaled(n)
    local v = n * scale + 0.5
    return v - v % 1
  end
  local style = { name = name, x = x, y = y, w = Scaled(188), h = Scaled(54), graphics = kMenuKit.button,
    sound = kMenuKit.click, rolloversound = kMenuKit.rollover, command = command,
    Text { name = name .. "_label", x = 0, y = Scaled(13), w = Scaled(188), h = Scaled(30), flags = kHAlignCenter,
           font = KitFont(Scaled(24)), label = Literal(Outlined(label)) },
  }
  for key, value in pairs(extra or {}) do
    style[key] = value
  end
  return Button(style)
end

-- The main menu's larger button (248 x 58).
function BigButton(name, x, y, label, command)
  return Button { name = name, x = x, y = y, w = 248, h = 58, graphics = kMenuKit.menuButton,
    sound = kMenuKit.click, rolloversound = kMenuKit.rollover, command = command,
    Text { name = name .. "_label", x = 0, y = 14, w = 248, h = 32, flags = kHAlignCenter,
           font = KitFont(26), label = Literal(Outlined(label)) },
  }
end

-- The greyed look of a button that cannot be used now.
function DisabledButton(name, x, y, label, big)
  local w, h = 188, 54
  if big then
    w, h = 248, 58
  end
  return Bitmap { name = name, image = big and kMenuKit.menuButtonDisabled or kMenuKit.buttonDisabled,
    x = x, y = y, w = w, h = h,
    -- The label where the enabled button has its own, so nothing moves when it switches.
    Text { name = name .. "_label", x = 0, y = big and 14 or 13, w = w, h = 32, flags = kHAlignCenter,
           font = KitFont(big and 26 or 24, Color(200, 188, 170)), label = Literal(label) },
  }
end

-- A check box with its label to the right; the command runs on each click.
function CheckBox(name, x, y, label, command, ink)
  return Button { name = name, x = x, y = y, w = 300, h = 34, type = kToggle, graphics = kMenuKit.check,
    sound = kMenuKit.click, command = command,
    Text { name = name .. "_label", x = 44, y = 5, w = 256, h = 28, font = KitFont(22, ink or kBrown), label = Literal(label) },
  }
end

-- A horizontal volume slider over its track (260 x 24); the thumb is the slider's own.
function VolumeSlider(name, x, y)
  return Group {
    Bitmap { name = name .. "_track", image = kMenuKit.sliderTrack, x = x, y = y + 3 },
    Slider { name = name, x = x, y = y, w = 260, h = 30, hslider = true, sliderimage = kMenuKit.thumb,
             sliderrollimage = kMenuKit.thumb },
  }
end

-- A panel picture (w x h) with its top left at (x, y) and the style's entries inside: a plain
-- window over the picture, so they stay in place and clickable whatever the picture's size.
function PanelAt(picture, x, y, w, h, style)
  style.name = style.name or "panel"
  style.x, style.y, style.w, style.h = x, y, w, h
  return Group {
    Bitmap { name = "panelpicture", image = picture, x = x, y = y },
    Window(style),
  }
end

-- A dialog: the panel picture (w x h) centred on the screen, with the style's entries inside,
-- over a veil that dims the screen behind it, so that the buttons of the screen under the
-- dialog show dimmed, not whole on one side of the panel and cut by it on the other. A
-- dialog with only a plain picture behind it (bare true) has no veil.
function DialogPanel(picture, w, h, style, bare)
  return Group {
    bare and function() end or Backdrop { name = "veil", x = 0, y = 0, w = 800, h = 600, color = kVeil },
    PanelAt(picture, Half(800 - w), Half(600 - h), w, h, style),
  }
end

-- A heading in the title face: brown on parchment, or outlined gold on a picture.
function Heading(label, x, y, w, size, onPicture)
  return Text { name = "title", x = x, y = y, w = w, h = size + 14, flags = kHAlignCenter,
                font = KitFont(size, onPicture and kGold or kBrown, kMenuKit.titleFont),
                label = Literal(onPicture and Outlined(label, 2) or label) }
end

-- Hides a window of the screen (shown again by the screen's class or script).
function HideWindow(name)
  EnableWindow(name, false)
end

-- The main menu's file, and the name entry opened as a dialog over a screen.
kMainMenuScript = "HiddenObject/script/mainmenu.lua"
kNewPlayerScript = "HiddenObject/script/newplayer.lua"

function AskNewPlayer()
  gNewPlayerIsDialog = true
  local result = DoModal(kNewPlayerScript)
  gNewPlayerIsDialog = nil
  return result
end

-- The same dialog for a new name of player `player` (0 is the first), now called `name`.
function AskRenamePlayer(player, name)
  gRenamePlayer, gRenamePlayerName = player, name
  local result = AskNewPlayer()
  gRenamePlayer, gRenamePlayerName = nil, nil
  return result
end

-- A notice over the current screen: a title, the message, a line of advice and "OK", which
-- closes it (as Escape and Return do). `name` names the dialog.
function NoticeDialog(name, title, message, advice)
  MakeDialog {
    name = name,
    DialogPanel("HiddenObject/UI/Background/pausedialog", 472, 412, {
      Heading(title, 0, 36, 472, 36),
      Text { name = "body", x = 40, y = 110, w = 392, h = 80, flags = kHAlignCenter,
             font = KitFont(22, kBrown), label = Literal(message) },
      Text { name = "advice", x = 40, y = 196, w = 392, h = 90, flags = kHAlignCenter,
             font = KitFont(20, kBrown), label = Literal(advice) },
      MenuButton("ok", 142, 296, Str("ok", "OK"), function() PopModal(name) end, { default = true, cancel = true }),
    }),
  }
end

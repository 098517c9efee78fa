-- The pieces the menu screens share: the pictures of the menu kit, the fonts, and small
-- constructors for buttons, check boxes, sliders and panels. Each menu file reads it
-- first. A missing picture only leaves its place empty: every button also carries its
-- label as text, and every screen lies on a plain backdrop, so the screens stay usable.

kMenuKit = {
  background = "HiddenObject/UI/Background/mainmenu",
  screenBackground = "HiddenObject/UI/Background/menuscreen",
  title = "HiddenObject/UI/MainMenu/title",
  layers = { "HiddenObject/UI/MainMenu/layer0", "HiddenObject/UI/MainMenu/layer1",
             "HiddenObject/UI/MainMenu/layer2", "HiddenObject/UI/MainMenu/layer3" },
  panel = "HiddenObject/UI/Background/menupanel",
  field = "HiddenObject/UI/MainMenu/namefield",
  button = { "HiddenObject/UI/Button/button", "HiddenObject/UI/Button/buttondown",
             "HiddenObject/UI/Button/buttonover" },
  buttonDisabled = "HiddenObject/UI/Button/buttondisabled",
  check = { "HiddenObject/UI/Button/checkbox", "HiddenObject/UI/Button/checkboxon",
            "HiddenObject/UI/Button/checkboxover" },
  railTop = "HiddenObject/UI/Slider/railleft",
  railMid = "HiddenObject/UI/Slider/railmiddle",
  railBottom = "HiddenObject/UI/Slider/railright",
  thumb = "HiddenObject/UI/Slider/thumb",
  thumbOver = "HiddenObject/UI/Slider/thumbover",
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
kGold = Color(246, 226, 170)
kShade = Color(14, 24, 21)       -- the backdrop under every screen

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

-- A push button of the kit, 200 x 48 at (x, y) unless the extra style says otherwise.
function MenuButton(name, x, y, label, command, extra)
  local style = { name = name, x = x, y = y, w = 200, h = 48, graphics = kMenuKit.button,
    sound = kMenuKit.click, rolloversound = kMenuKit.rollover, command = command,
    Text { name = name .. "_label", x = 0, y = 10, w = 200, h = 30, flags = kHAlignCenter,
           font = KitFont(24), label = Outlined(label) },
  }
  for key, value in pairs(extra or {}) do
    style[key] = value
  end
  return Button(style)
end

-- The greyed look of a button that cannot be used now.
function DisabledButton(name, x, y, label)
  return Bitmap { name = name, image = kMenuKit.buttonDisabled, x = x, y = y, w = 200, h = 48,
    Text { name = name .. "_label", x = 0, y = 10, w = 200, h = 30, flags = kHAlignCenter,
           font = KitFont(24, Color(150, 140, 125)), label = label },
  }
end

-- A check box with its label to the right; the command runs on each click.
function CheckBox(name, x, y, label, command)
  return Button { name = name, x = x, y = y, w = 300, h = 32, type = kToggle, graphics = kMenuKit.check,
    sound = kMenuKit.click, command = command,
    Text { name = name .. "_label", x = 40, y = 4, w = 260, h = 28, font = KitFont(22), label = Outlined(label) },
  }
end

-- A horizontal volume slider 260 pixels long.
function VolumeSlider(name, x, y)
  return Slider { name = name, x = x, y = y, w = 260, h = 32, hslider = true,
    railtop = kMenuKit.railTop, railmid = kMenuKit.railMid, railbot = kMenuKit.railBottom,
    sliderimage = kMenuKit.thumb, sliderrollimage = kMenuKit.thumbOver }
end

-- A dialog's dimmed screen and its panel, w x h, centred; the style's entries are placed
-- inside the panel (a plain window over the panel's picture, so the entries stay in
-- place and clickable whatever the picture's size).
function DialogPanel(w, h, style)
  local x, y = math.floor((800 - w) / 2), math.floor((600 - h) / 2)
  style.name = style.name or "panel"
  style.x, style.y, style.w, style.h = x, y, w, h
  return Group {
    Backdrop { name = "dim", x = 0, y = 0, w = 800, h = 600, color = Color(0, 0, 0, 140) },
    Backdrop { name = "panelshade", x = x, y = y, w = w, h = h, color = Color(58, 36, 22, 235) },
    Bitmap { name = "panelpicture", image = kMenuKit.panel, x = x, y = y, w = w, h = h },
    Window(style),
  }
end

-- A heading in the title face.
function Heading(label, x, y, w, size)
  return Text { name = "title", x = x, y = y, w = w, h = size + 14, flags = kHAlignCenter,
                font = KitFont(size, kGold, kMenuKit.titleFont), label = Outlined(label, 2) }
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

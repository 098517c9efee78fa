-- The pieces the menu screens share: the pictures of the menu kit, the fonts, and small
-- constructors for buttons, toggles and panels. Each screen file reads it first.
-- A picture that is missing only leaves its place empty: every button also carries its
-- label as text, so the screens stay usable.

kMenuKit = {
  background = "HiddenObject/UI/Menu/mainmenu_bg",
  title = "HiddenObject/UI/Menu/title",
  layers = { "HiddenObject/UI/Menu/layer0", "HiddenObject/UI/Menu/layer1",
             "HiddenObject/UI/Menu/layer2", "HiddenObject/UI/Menu/layer3" },
  screenBackground = "HiddenObject/UI/Menu/screen_bg",
  panel = "HiddenObject/UI/Dialog/panel",
  field = "HiddenObject/UI/Dialog/field",
  button = { "HiddenObject/UI/Buttons/button_up", "HiddenObject/UI/Buttons/button_down",
             "HiddenObject/UI/Buttons/button_over" },
  buttonDisabled = "HiddenObject/UI/Buttons/button_disabled",
  -- A toggle shows layers 0/1 (off/on), 1/0 pressed and 2/3 under the pointer.
  check = { "HiddenObject/UI/Buttons/check_off", "HiddenObject/UI/Buttons/check_on",
            "HiddenObject/UI/Buttons/check_off_over", "HiddenObject/UI/Buttons/check_on_over" },
  railTop = "HiddenObject/UI/Slider/rail_top",
  railMid = "HiddenObject/UI/Slider/rail_mid",
  railBottom = "HiddenObject/UI/Slider/rail_bot",
  thumb = "HiddenObject/UI/Slider/thumb",
  thumbOver = "HiddenObject/UI/Slider/thumb_over",
  click = "HiddenObject/Audio/sfx/click.ogg",
  font = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec",
  bodyFont = "HiddenObject/UI/Font/times.mvec",
}

kInk = Color(74, 40, 20)         -- dark brown text on parchment
kCream = Color(250, 238, 205)    -- light text on the red buttons and dark screens
kGold = Color(238, 200, 110)

function KitFont(size, colour, face)
  return { face or kMenuKit.font, size, colour or kInk }
end

-- A push button of the kit: 200 x 48 unless the extra style says otherwise.
function MenuButton(name, x, y, label, command, extra)
  local style = { name = name, x = x, y = y, w = 200, h = 48, sound = kMenuKit.click,
    graphics = kMenuKit.button, command = command,
    Text { name = name .. "_label", x = 0, y = 11, w = 200, h = 30, label = label, flags = 1,
           font = KitFont(22, kCream) },
  }
  for key, value in pairs(extra or {}) do
    style[key] = value
  end
  return Button(style)
end

-- The greyed look of a button that cannot be used now (no command).
function DisabledButton(name, x, y, label)
  return Bitmap { name = name, image = kMenuKit.buttonDisabled, x = x, y = y, w = 200, h = 48,
    Text { name = name .. "_label", x = 0, y = 11, w = 200, h = 30, label = label, flags = 1,
           font = KitFont(22, Color(170, 150, 130)) },
  }
end

-- A check box with its label to the right.
function CheckBox(name, x, y, label, command)
  return Group {
    Button { name = name, x = x, y = y, w = 32, h = 32, type = kToggle, sound = kMenuKit.click,
             graphics = kMenuKit.check, command = command },
    Text { name = name .. "_label", x = x + 42, y = y + 4, w = 260, h = 30, label = label,
           font = KitFont(22) },
  }
end

-- A horizontal volume slider.
function VolumeSlider(name, x, y)
  return Slider { name = name, x = x, y = y, w = 260, h = 32, hslider = true,
    railtop = kMenuKit.railTop, railmid = kMenuKit.railMid, railbot = kMenuKit.railBottom,
    sliderimage = kMenuKit.thumb, sliderrollimage = kMenuKit.thumbOver }
end

-- The parchment panel of a dialog, centred; its children are placed inside it.
function Panel(style)
  style.image = kMenuKit.panel
  style.x = style.x or kCenter
  style.y = style.y or kCenter
  return Bitmap(style)
end

-- Hides a window of the screen (shown again by the screen's class or script).
function HideWindow(name)
  EnableWindow(name, false)
end

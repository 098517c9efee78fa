-- The sample's dialog: a name field, a volume slider, a picture, and the buttons OK
-- (Enter) and Cancel (Escape). OK keeps what was entered for the screen.

local function DialogButton(name, x, label, extra)
  local style = { name = name, x = x, y = 210, close = true, sound = "sample/click.ogg",
    graphics = { "sample/button_up.png", "sample/button_down.png", "sample/button_over.png" },
    Text { name = "label", x = 0, y = 6, w = 100, h = 24, label = label, flags = 1 },
  }
  for key, value in pairs(extra) do
    style[key] = value
  end
  return Button(style)
end

MakeDialog {
  SetStyle { font = { "fonts/default.mvec", 18, Color(20, 24, 40) } },
  Bitmap { name = "panel", image = "sample/panel.png", x = kCenter, y = kCenter,
    Text { name = "question", x = 16, y = 8, w = 328, h = 28, label = "What is your name?",
           font = { "fonts/default.mvec", 20, Color(255, 255, 255) } },
    Bitmap { name = "field", image = "sample/field.png", x = 20, y = 56 },
    TextEdit { name = "name", x = 26, y = 58, w = 190, h = 24, length = 16 },
    Bitmap { name = "picture", image = "sample/picture.png", x = 240, y = 52 },
    Text { name = "volumelabel", x = 20, y = 112, w = 200, h = 24, label = "Volume" },
    Slider { name = "volume", x = 20, y = 140, w = 200, h = 24,
             railtop = "sample/rail_top.png", railmid = "sample/rail_mid.png", railbot = "sample/rail_bot.png",
             sliderimage = "sample/thumb.png", sliderrollimage = "sample/thumb_over.png" },
    DialogButton("ok", 50, "OK", { default = true,
      command = function()
        gAnswerName = GetLabel("name")
        gAnswerVolume = SampleSliderPercent("volume")
      end }),
    DialogButton("cancel", 210, "Cancel", { cancel = true }),
  },
  function()
    SetFocus("name")
    SampleSnapshot()
  end,
}

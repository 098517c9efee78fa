-- The sample's dialog: a name field, a volume slider, a picture, and the buttons OK
-- (Enter) and Cancel (Escape). OK keeps what was entered for the screen.

local function DialogButton(name, x, label, extra)
  local style = { name = name, x = x, y = 210, w = 100, h = 32, close = true, sound = "sample/click.ogg",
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
  Window { name = "panel", x = kCenter, y = kCenter, w = 360, h = 260,
    Text { name = "question", x = 16, y = 8, w = 328, h = 28, label = "What is your name?",
           font = { "fonts/default.mvec", 20, Color(255, 255, 255) } },
    TextEdit { name = "name", x = 20, y = 56, w = 200, h = 28, length = 16 },
    Text { name = "volumelabel", x = 20, y = 100, w = 200, h = 24, label = "Volume" },
    DialogButton("ok", 50, "OK", { default = true,
      command = function()
        gAnswerName = GetLabel("name")
        if SampleSliderPercent then gAnswerVolume = SampleSliderPercent("volume") end
      end }),
    DialogButton("cancel", 210, "Cancel", { cancel = true }),
  },
  function() SetFocus("name") end,
}

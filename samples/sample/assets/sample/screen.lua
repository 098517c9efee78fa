-- The sample's screen: a background picture, a title, the status line and the buttons
-- "Dialog" and "Quit".

local function ScreenButton(name, x, label)
  return Button { name = name, x = x, y = 520, sound = "sample/click.ogg",
    graphics = { "sample/button_up.png", "sample/button_down.png", "sample/button_over.png" },
    Text { name = "label", x = 0, y = 6, w = 100, h = 24, label = label, flags = 1 },
  }
end

MakeDialog {
  Bitmap { name = "background", image = "sample/background.png", scale = 4 },
  SetStyle { font = { "fonts/default.mvec", 20, Color(240, 240, 250) } },
  Text { name = "title", x = 40, y = 30, w = 720, h = 40, label = "Kestrelix sample", flags = 1,
         font = { "HiddenObject/UI/Font/times.mvec", 32, Color(255, 255, 255) } },
  Text { name = "status", x = 40, y = 140, w = 720, h = 30, label = "Waiting for the dialog", flags = 1 },
  ScreenButton("open", 280, "Dialog"),
  ScreenButton("quit", 420, "Quit"),
}

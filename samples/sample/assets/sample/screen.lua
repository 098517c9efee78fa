-- The sample's screen: a title, the status line and the buttons "Dialog" and "Quit".

local function ScreenButton(name, x, label)
  return Button { name = name, x = x, y = 520, w = 100, h = 32, sound = "sample/click.ogg",
    graphics = { "sample/button_up.png", "sample/button_down.png", "sample/button_over.png" },
    Text { name = "label", x = 0, y = 6, w = 100, h = 24, label = label, flags = 1 },
  }
end

MakeDialog {
  SetStyle { font = { "fonts/default.mvec", 20, Color(240, 240, 250) } },
  Text { name = "title", x = 40, y = 30, w = 720, h = 36, label = "Kestrelix sample", flags = 1,
         font = { "HiddenObject/UI/Font/times.mvec", 32, Color(255, 255, 255) } },
  Text { name = "status", x = 40, y = 80, w = 720, h = 30, label = "Waiting for the dialog", flags = 1 },
  ScreenButton("open", 280, "Dialog"),
  ScreenButton("quit", 420, "Quit"),
}

-- The title screen, shown while the game has no main menu: the background, the game's
-- name and a button that ends the run.
MakeDialog {
  name = "title",
  Backdrop { name = "night", x = 0, y = 0, w = 800, h = 600, color = Color(14, 24, 21) },
  Bitmap { name = "background", image = "HiddenObject/UI/Background/introscreen", x = 0, y = 0 },
  Text { name = "gametitle", x = 0, y = 170, w = 800, h = 90, flags = kHAlignCenter,
         font = { "HiddenObject/UI/Font/times.mvec", 72, Color(246, 226, 170) },
         label = "<outline size='2' color='#302010'>Fernhollow</outline>" },
  Text { name = "subtitle", x = 0, y = 260, w = 800, h = 40, flags = kHAlignCenter,
         font = { "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec", 28, Color(220, 210, 190) },
         label = "A hidden-object mystery" },
  Button { name = "quitgame", x = 325, y = 460, w = 150, h = 50,
    graphics = { "HiddenObject/UI/Button/button", "HiddenObject/UI/Button/buttondown",
                 "HiddenObject/UI/Button/buttonover" },
    Text { name = "label", x = 0, y = 10, w = 150, h = 30, flags = kHAlignCenter,
           font = { "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec", 26, Color(250, 240, 220) },
           label = "Quit" },
  },
}

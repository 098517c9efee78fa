-- How to play, opened by the game's help button and once per player as its tutorial.
ReadFile("HiddenObject/script/minigameframe.lua")

MiniGameDialog {
  name = "simonhelp", picture = "HiddenObject/UI/HelpWindow/background", w = 652, h = 472, size = 23,
  title = MiniGameText("simonhelptitle", "The Bell Tower"),
  text = MiniGameText("simonhelptext", "Listen to the bells, then ring them back in the same order. Each round adds one more bell."),
  buttons = { { MiniGameText("ok", "OK"), nil, "helpok", default = true, cancel = true } },
}

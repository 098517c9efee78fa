-- How to play, opened by the game's help button and once per player as its tutorial.
ReadFile("HiddenObject/script/minigameframe.lua")

MiniGameDialog {
  name = "concentrationhelp", picture = "HiddenObject/UI/HelpWindow/background", w = 652, h = 472, size = 23,
  title = MiniGameText("concentrationhelptitle", "Memory Cards"),
  text = MiniGameText("concentrationhelptext", "Turn two cards at a time and find the pairs. The golden card matches any card. Clear the board to see the picture puzzle underneath; the faster you are, the more hints you earn."),
  buttons = { { MiniGameText("ok", "OK"), nil, "helpok", default = true, cancel = true } },
}

-- How to play, opened by the game's help button and once per player as its tutorial.
ReadFile("HiddenObject/script/minigameframe.lua")

MiniGameDialog {
  name = "mastermindhelp", picture = "HiddenObject/UI/HelpWindow/background", w = 652, h = 472, size = 23,
  title = MiniGameText("mastermindhelptitle", "The Coloured Lock"),
  text = MiniGameText("mastermindhelptext", "Drag coloured pegs into the glowing row and press Go. Each try gets one mark for each of its five pegs, in the same order, at the left of its row. Gold: that peg is right. Slate: that peg is wrong. Open the lock in as few tries as you can."),
  buttons = { { MiniGameText("ok", "OK"), nil, "helpok", default = true, cancel = true } },
}

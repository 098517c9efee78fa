-- How to play, opened by the game's help button and once per player as its tutorial.
ReadFile("HiddenObject/script/minigameframe.lua")

MiniGameDialog {
  name = "mastermindhelp", picture = "HiddenObject/UI/HelpWindow/background", w = 640, h = 460, size = 23,
  title = MiniGameText("mastermindhelptitle", "The Coloured Lock"),
  text = MiniGameText("mastermindhelptext", "Drag coloured pegs into the glowing row and press Go. A bright mark means the right colour in the right place, a grey one the right colour in the wrong place. Break the code in as few tries as you can."),
  buttons = { { MiniGameText("ok", "OK"), nil, "helpok" } },
}

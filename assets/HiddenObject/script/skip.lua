-- The skip dialog of the mini-games: leaving the game earns no hints.
ReadFile("HiddenObject/script/minigameframe.lua")

MiniGameDialog {
  name = "skipdialog", picture = "HiddenObject/UI/Background/smalldialog", w = 432, h = 252,
  title = MiniGameText("skiptitle", "Skip this game?"),
  text = MiniGameText("skiptext", "You will earn no hints for it."),
  buttons = {
    { MiniGameText("yes", "Yes"), function() SendGameMessage("skip") end, "skipyes" },
    { MiniGameText("no", "No"), nil, "skipno" },
  },
}

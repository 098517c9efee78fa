-- The skip dialog of the mini-games: leaving the game earns no hints.
ReadFile("HiddenObject/script/minigameframe.lua")

MiniGameDialog {
  name = "skipdialog", picture = "HiddenObject/UI/Background/namedialog", w = 472, h = 312,
  title = MiniGameText("skiptitle", "Skip this game?"),
  text = MiniGameText("skiptext", "You will earn no hints for it."),
  buttons = {
    { MiniGameText("yes", "Yes"), function() SendGameMessage("skip") end, "skipyes" },
    -- A skip earns no hints: Return and Escape keep the puzzle, as they keep a player from
    -- being deleted.
    { MiniGameText("no", "No"), nil, "skipno", default = true, cancel = true },
  },
}

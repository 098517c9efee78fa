-- A wrong bell: the sequence starts again from one note when the player is ready.
ReadFile("HiddenObject/script/minigameframe.lua")

MiniGameDialog {
  name = "simonfailure", picture = "Simon/UI/dialog", w = 452, h = 272,
  title = MiniGameText("simonfailure", "Wrong bell!"),
  text = MiniGameText("simonfailuretext", "Listen closely and try again."),
  buttons = { { MiniGameText("continue", "Continue"), function() SendGameMessage("continue") end, "failurecontinue" } },
}

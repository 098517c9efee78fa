-- The bell-tower screen: the game's window (which draws the bells under the tower's
-- frame, the round count, the hints and the result panel) and the screen's buttons.
ReadFile("HiddenObject/script/minigameframe.lua")

MakeDialog {
  name = "SimonWindow",
  SimonWindow { name = "simon", x = 0, y = 0, w = 800, h = 600 },
  MiniGameFrameButtons("simonhint", "HiddenObject/Script/simonhelp.lua", 666, 40),
  MiniGameButton { name = "statistics_ok", x = 336, y = 372, label = MiniGameText("ok", "OK"), once = true,
                   command = function() SendGameMessage("ok") end },
  MiniGameHide { "pause", "simonhint", "skip", "pause_Disabled", "simonhint_Disabled", "skip_Disabled", "statistics_ok" },
}

-- The card-memory screen: the room behind the board, the game's window (which draws the
-- rebus, the cards, the clock, the hints and its messages) and the screen's buttons.
ReadFile("HiddenObject/script/minigameframe.lua")

MakeDialog {
  name = "ConcentrationWindow",
  Bitmap { name = "background", image = "Concentration/Image/background", x = 0, y = 0 },
  ConcentrationWindow { name = "concentration", x = 0, y = 0, w = 800, h = 600 },
  MiniGameFrameButtons("hint", "HiddenObject/Script/concentrationhelp.lua", 666, 70),
  -- The rebus answer, under the message that shows it (low on the board, below the puzzle).
  MiniGameButton { name = "rebus_ok", x = 340, y = 468, label = MiniGameText("ok", "OK"), once = true,
                   command = function() SendGameMessage("rebus") end },
  -- Under the result panel.
  MiniGameButton { name = "ok", x = 336, y = 372, label = MiniGameText("ok", "OK"), once = true,
                   command = function() SendGameMessage("ok") end },
  -- Under the retry message.
  MiniGameButton { name = "retry_yes", x = 262, y = 380, label = MiniGameText("retry", "Retry"), once = true,
                   also = { "retry_no" }, command = function() SendGameMessage("retry") end },
  MiniGameButton { name = "retry_no", x = 418, y = 380, label = MiniGameText("continue", "Continue"), once = true,
                   also = { "retry_yes" }, command = function() SendGameMessage("next") end },
  MiniGameHide { "pause", "hint", "skip", "pause_Disabled", "hint_Disabled", "skip_Disabled", "rebus_ok", "ok", "retry_yes",
                 "retry_no" },
}

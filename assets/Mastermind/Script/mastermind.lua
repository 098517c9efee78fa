-- The code-breaking screen: the board and its room, the game's window (which draws the
-- pegs, the marks, the palette and its messages) and the screen's buttons. The result
-- panel stands 36 pixels lower than the other games' (the code stays in sight above it),
-- and its "ok" with it.
ReadFile("HiddenObject/script/minigameframe.lua")

MakeDialog {
  name = "MastermindWindow",
  Bitmap { name = "background", image = "Mastermind/Image/background", x = 0, y = 0 },
  MastermindWindow { name = "mastermind", x = 0, y = 0, w = 800, h = 600 },
  MiniGameFrameButtons("hint", "HiddenObject/Script/mastermindhelp.lua", 666, 10),
  -- Go and Reveal stand in one window, "gamebuttons", which the screen hides with the
  -- column while a dialog is up over it (the pause dialog would cover a corner of Go).
  Window {
    name = "gamebuttons", x = 616, y = 446, w = 178, h = 142,
    Button { name = "go", x = 0, y = 0, w = 84, h = 80,
             graphics = { "Mastermind/Image/go_normal", "Mastermind/Image/go_mousedown", "Mastermind/Image/go_mouseover" },
             command = function() SendGameMessage("go") end },
    MiniGameButton { name = "reveal", x = 50, y = 94, label = MiniGameText("reveal", "Reveal"),
                     command = function() SendGameMessage("reveal") end },
  },
  MiniGameButton { name = "ok", x = 336, y = 408, label = MiniGameText("ok", "OK"), once = true,
                   command = function() SendGameMessage("ok") end },
  MiniGameButton { name = "retry_yes", x = 262, y = 380, label = MiniGameText("retry", "Retry"), once = true,
                   also = { "retry_no" }, command = function() SendGameMessage("retry") end },
  MiniGameButton { name = "retry_no", x = 418, y = 380, label = MiniGameText("continue", "Continue"), once = true,
                   also = { "retry_yes" }, command = function() SendGameMessage("retryNo") end },
  MiniGameHide { "pause", "hint", "skip", "pause_Disabled", "hint_Disabled", "skip_Disabled", "go", "reveal", "ok", "retry_yes",
                 "retry_no" },
}

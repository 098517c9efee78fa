-- The splash screen: the studio's, the engine's and the game's movies one after the other.
-- A click, Enter or Escape skips a movie; after the last one the screen runs StartGame(),
-- which the start-up script defines to open the first real screen.
MakeDialog {
  name = "FlashContainer",
  FlashContainer { name = "flashcontainer", x = 0, y = 0, w = 800, h = 600 },
}

-- The developer screen (developer mode only, key 4): every entry of the game flow as a
-- cell of a grid; a click on a cell opens that screen.
MakeDialog {
  name = "debug",
  DebugWindow { name = "grid", x = 0, y = 0, w = 800, h = 600 },
}

-- The first script when no player exists yet: no splash movies, straight to the new
-- player's name (or the first screen there is).
ReadFile("HiddenObject/script/shell.lua")

return ServeScreens(StartGame)

-- The first script of a returning player: the splash movies, then the game's first
-- screen (StartGame, which the splash screen runs when its movies end).
ReadFile("HiddenObject/script/shell.lua")

return ServeScreens(function()
  if GameFileExists(gScreens.splash) then
    ShowScreen(gScreens.splash)
  else
    StartGame()
  end
end)

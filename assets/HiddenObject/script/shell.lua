-- The game's screen helpers, read by the first scripts (mainloop.lua and bypassflash.lua).
--
-- The game's screens live in one modal layer above the root screen window. A screen
-- script fills that layer and names it (MakeDialog { name = "mainmenu", ... }); moving to
-- another screen swaps the layer's content (SwapToModal). Dialogs open above it with
-- DoModal. The first script's coroutine then waits for messages for ever, so that every
-- Lua line the program sends (StartGame(), SwapToModal(...), DoModal(...)) runs inside it.

gScreens = {
  splash = "Splash/splash.lua",                       -- the splash movies ("FlashContainer")
  newPlayer = "HiddenObject/script/newplayer.lua",    -- the first player types a name
  mainMenu = "HiddenObject/script/mainmenu.lua",      -- the main menu ("mainmenu")
  title = "HiddenObject/script/title.lua",            -- shown when there is no main menu
}

-- Replaces the current screen by the screen of that file.
function ShowScreen(file)
  SwapToModal(file)
end

-- The first screen after the splash movies: the new player's name when there is no
-- player yet, else the main menu.
function StartGame()
  if GetNumUsers() == 0 and GameFileExists(gScreens.newPlayer) then
    ShowScreen(gScreens.newPlayer)
  elseif GameFileExists(gScreens.mainMenu) then
    ShowScreen(gScreens.mainMenu)
  else
    ShowScreen(gScreens.title)
  end
end

-- A screen whose script fails to load or run: a screen of the game flow is skipped (the
-- flow goes on and is saved at the next one, and the player is told); the high-score
-- screen gives way to the main menu, the main menu to the title screen. The program says
-- so in its log.
function OnScreenFailed(file, err)
  if FlowScreenFailed(file) then
    return
  end
  local fallback
  if string.lower(file) == string.lower(gScreens.mainMenu) then
    fallback = gScreens.title
  elseif string.lower(file) ~= string.lower(gScreens.title) then
    fallback = gScreens.mainMenu
  end
  if fallback and GameFileExists(fallback) then
    GameLog("the screen " .. file .. " cannot be shown; " .. fallback .. " is shown instead")
    SwapToModal(fallback)
  else
    GameLog("the screen " .. file .. " cannot be shown and has no replacement")
  end
end

-- Ends the run: the program saves and leaves as on any quit request.
function QuitGame()
  PostMessage(CreateNamedMessage(kQuitNow, "quit"))
end

-- A wait that only a message ends (a day without one gives nil): the loop sleeps meanwhile
-- instead of looking in at every pass.
local kUntilAMessage = 24 * 60 * 60 * 1000

-- The coroutine of a first script: opens the screen layer, runs `first` in it and then
-- serves messages. A button named "quitgame" on any screen ends the run.
function ServeScreens(first)
  return function()
    PushModal("screens")
    first()
    while true do
      local message = WaitForMessage(kUntilAMessage)
      if message and message.type == kButtonPress and message.name == "quitgame" then
        QuitGame()
      end
    end
  end
end

-- The pause dialog ("pausemenu") over a game screen. The program opens it when the game
-- window loses the focus; the screens open it from their pause button. Escape resumes, as
-- the program does for an open pause dialog.
ReadFile("HiddenObject/script/dialogkit.lua")

local function Resume()
  SendGameMessage("resume")
  PopModal("pausemenu")
end

local function Options()
  local options = "HiddenObject/script/options.lua"
  if GameFileExists(options) then
    DoModal(options)
  end
end

-- The game saves itself on "quit"; the main menu then replaces the screen.
local function MainMenu()
  SendGameMessage("quit")
  PopModal("pausemenu")
  if GameFileExists(gScreens.mainMenu) then
    ShowScreen(gScreens.mainMenu)
  else
    ShowScreen(gScreens.title)
  end
end

MakeDialog {
  name = "pausemenu",
  Bitmap { name = "panel", image = "HiddenObject/UI/Background/pausedialog", x = kCenter, y = 60 },
  DialogTitle("Paused", 100),
  DialogButton("resume", "Resume", 400, 175, Resume),
  DialogButton("options", "Options", 400, 235, Options),
  DialogButton("mainmenu", "Main Menu", 400, 295, MainMenu),
  DialogButton("quit", "Quit Game", 400, 355, QuitGame),
}

-- The pause dialog ("pausemenu") over a game screen. The program opens it when the game
-- window loses the focus; the screens open it from their pause button. Escape resumes, as
-- the program does for an open pause dialog.
ReadFile("HiddenObject/script/menukit.lua")

local function Resume()
  SendGameMessage("resume")
  PopModal("pausemenu")
end

local function Options()
  DoModal("HiddenObject/script/options.lua")
end

-- The game saves itself on "quit"; the main menu then replaces the screen.
local function MainMenu()
  SendGameMessage("quit")
  PopModal("pausemenu")
  SwapToModal(kMainMenuScript)
end

MakeDialog {
  name = "pausemenu",
  DialogPanel(300, 330, {
    Heading("Paused", 0, 20, 300, 40),
    MenuButton("resume", 50, 90, "Resume", Resume, { cancel = true }),
    MenuButton("options", 50, 146, "Options", Options),
    MenuButton("mainmenu", 50, 202, "Main Menu", MainMenu),
    MenuButton("quitgame", 50, 258, "Quit Game", function() PostMessage(CreateNamedMessage(kQuitNow, "quit")) end),
  }),
}

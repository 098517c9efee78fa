-- The pause dialog ("pausemenu") over a game screen. The program opens it when the game
-- window loses the focus; the screens open it from their pause button. Escape resumes, as
-- the program does for an open pause dialog.
ReadFile("HiddenObject/script/zoomdialog.lua")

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

-- Quit asks first, as it does in the main menu; the game saves itself on the way out.
local function Quit()
  if DoModal("HiddenObject/script/quitconfirm.lua") == "yes" then
    PostMessage(CreateNamedMessage(kQuitNow, "quit"))
  end
end

MakeDialog {
  name = "pausemenu",
  ZoomPanel("HiddenObject/UI/Background/pausedialog", 472, 412, {
    Heading(Str("paused", "Paused"), 0, 36, 472, 40),
    MenuButton("resume", 142, 110, Str("resume", "Resume"), Resume, { cancel = true }),
    MenuButton("options", 142, 172, Str("options", "Options"), Options),
    MenuButton("mainmenu", 142, 234, Str("mainmenu", "Main Menu"), MainMenu),
    MenuButton("quitgame", 142, 296, Str("quitgame", "Quit Game"), Quit),
  }),
}

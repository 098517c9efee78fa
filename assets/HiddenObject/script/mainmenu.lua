-- The main menu screen ("mainmenu"). Its window class starts the music, shows the player's
-- name and the right continue button, starts or continues the game and flashes the four
-- decorative layers; the buttons open the other menus.
ReadFile("HiddenObject/script/menukit.lua")

-- A dialog over the menu: the menu's animation rests meanwhile.
local function OpenDialog(file)
  SendGameMessage("pause")
  DoModal(file)
  SendGameMessage("resume")
end

local function ChangePlayer()
  OpenDialog("HiddenObject/script/chooseplayer.lua")
  SetWelcomeName()
end

local kColumn = 300

MakeDialog {
  name = "mainmenu",
  Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  Bitmap { name = "background", image = kMenuKit.background, x = 0, y = 0 },
  MainMenu { name = "menu", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "layer0", image = kMenuKit.layers[1], x = 0, y = 0 },
    Bitmap { name = "layer1", image = kMenuKit.layers[2], x = 0, y = 0 },
    Bitmap { name = "layer2", image = kMenuKit.layers[3], x = 0, y = 0 },
    Bitmap { name = "layer3", image = kMenuKit.layers[4], x = 0, y = 0 },
    Text { name = "gametitle", x = 0, y = 40, w = 800, h = 90, flags = kHAlignCenter,
           font = KitFont(72, kGold, kMenuKit.titleFont), label = Outlined("Fernhollow", 2) },
    Text { name = "welcome", x = 40, y = 552, w = 480, h = 32, font = KitFont(24), label = " " },
    MenuButton("changeplayer", 560, 540, "Change Player", ChangePlayer),
    MenuButton("newgame", kColumn, 180, "New Game", function() SendGameMessage("resetlevel") end),
    MenuButton("loadgame", kColumn, 236, "Continue", function() SendGameMessage("loadLevel") end),
    DisabledButton("loadgame_disabled", kColumn, 236, "Continue"),
    MenuButton("options", kColumn, 292, "Options", function() OpenDialog("HiddenObject/script/options.lua") end),
    MenuButton("highscores", kColumn, 348, "High Scores",
               function() SwapToModal("HiddenObject/script/hiscore.lua") end),
    MenuButton("credits", kColumn, 404, "Credits", function() OpenDialog("HiddenObject/script/credits.lua") end),
    MenuButton("quit", kColumn, 460, "Quit", function() PostMessage(CreateNamedMessage(kQuitNow, "quit")) end),
    CheckBox("timelessmodebutton", 40, 500, "Relaxed mode (no clock)", function()
      SendGameMessage("timeless")
      SendGameMessage("saveTimeMode")
    end),
  },
  function()
    for i = 0, 3 do
      HideWindow("layer" .. i)
    end
    -- A menu reached without a player (a damaged preference file) asks for one first.
    if GetNumUsers() == 0 then
      AskNewPlayer()
      SetWelcomeName()
    end
  end,
}

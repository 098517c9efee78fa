-- The main menu screen ("mainmenu"): the menu's window class starts the music, shows the
-- player's name and the right continue button, starts or continues the game and flashes
-- the four decorative layers. Without a player, the name is asked for first.
ReadFile("HiddenObject/Script/menukit.lua")

local function OpenDialog(file)
  SendGameMessage("pause")
  DoModal(file)
  SendGameMessage("resume")
end

local function ChangePlayer()
  OpenDialog("HiddenObject/Script/chooseplayer.lua")
  SetWelcomeName()
end

local function AskFirstPlayer()
  if GetNumUsers() == 0 then
    DoModal("HiddenObject/Script/newplayer.lua")
    SetWelcomeName()
  end
end

local kColumn = 300

MakeDialog {
  name = "mainmenu",
  Bitmap { name = "background", image = kMenuKit.background, x = 0, y = 0, w = 800, h = 600 },
  MainMenu { name = "menu", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "layer0", image = kMenuKit.layers[1], x = 0, y = 0 },
    Bitmap { name = "layer1", image = kMenuKit.layers[2], x = 0, y = 0 },
    Bitmap { name = "layer2", image = kMenuKit.layers[3], x = 0, y = 0 },
    Bitmap { name = "layer3", image = kMenuKit.layers[4], x = 0, y = 0 },
    Bitmap { name = "title", image = kMenuKit.title, x = 200, y = 20 },
    Text { name = "welcomelabel", x = 40, y = 548, w = 120, h = 30, label = "welcome",
           font = KitFont(22, kCream) },
    Text { name = "welcome", x = 160, y = 548, w = 300, h = 30, label = "#",
           font = KitFont(22, kGold) },
    MenuButton("changeplayer", 560, 540, "changeplayer", ChangePlayer),
    MenuButton("newgame", kColumn, 200, "newgame", function() SendGameMessage("resetlevel") end),
    MenuButton("loadgame", kColumn, 256, "continue", function() SendGameMessage("loadLevel") end),
    DisabledButton("loadgame_disabled", kColumn, 256, "continue"),
    MenuButton("options", kColumn, 312, "options",
               function() OpenDialog("HiddenObject/Script/options.lua") end),
    MenuButton("highscores", kColumn, 368, "highscores",
               function() SwapToModal("HiddenObject/Script/hiscore.lua") end),
    MenuButton("credits", kColumn, 424, "credits",
               function() OpenDialog("HiddenObject/Script/credits.lua") end),
    MenuButton("quit", kColumn, 480, "quit", function() PostMessage(CreateNamedMessage(kQuitNow, "quit")) end),
    CheckBox("timelessmodebutton", 40, 490, "untimed", function()
      SendGameMessage("timeless")
      SendGameMessage("saveTimeMode")
    end),
  },
  function()
    for i = 0, 3 do
      HideWindow("layer" .. i)
    end
    AskFirstPlayer()
  end,
}

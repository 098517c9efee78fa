-- The main menu screen ("mainmenu"). Its window class starts the music, shows the player's
-- name and the right continue button, starts or continues the game and flashes the four
-- decorative layers; the buttons open the other menus.
ReadFile("HiddenObject/script/menukit.lua")

-- A dialog over the menu: the menu's animation rests meanwhile. Gives the dialog's answer.
local function OpenDialog(file)
  SendGameMessage("pause")
  local answer = DoModal(file)
  SendGameMessage("resume")
  return answer
end

-- Quit asks first; only Yes ends the run.
local function Quit()
  if OpenDialog("HiddenObject/script/quitconfirm.lua") == "yes" then
    PostMessage(CreateNamedMessage(kQuitNow, "quit"))
  end
end

-- New Game and Continue play the game flow: when its file is damaged the game refuses,
-- and the menu says so and stays (the saved game is kept).
local function Play(message)
  SendGameMessage(message)
  if not GameCanBePlayed() then
    OpenDialog("HiddenObject/script/datadamaged.lua")
  end
end

local function ChangePlayer()
  OpenDialog("HiddenObject/script/chooseplayer.lua")
  SetWelcomeName()
end

-- The buttons stand on the parchment of the background picture, right of the window.
local kColumn = 501

MakeDialog {
  name = "mainmenu",
  Backdrop { name = "shade", x = 0, y = 0, w = 800, h = 600, color = kShade },
  Bitmap { name = "background", image = kMenuKit.background, x = 0, y = 0 },
  MainMenu { name = "menu", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "layer0", image = kMenuKit.layers[1], x = 315, y = 10 },
    Bitmap { name = "layer1", image = kMenuKit.layers[2], x = 45, y = 35 },
    Bitmap { name = "layer2", image = kMenuKit.layers[3], x = 330, y = 290 },
    Bitmap { name = "layer3", image = kMenuKit.layers[4], x = 640, y = 40 },
    -- The greeting ends where the name begins (one blank apart), whatever its length;
    -- in English it starts under the check box above.
    Text { name = "welcomelabel", x = 0, y = 556, w = 118, h = 32, flags = kHAlignRight, font = KitFont(24),
           label = Literal(Outlined(Str("welcome", "Welcome,"))) },
    Text { name = "welcome", x = 121, y = 556, w = 273, h = 32, font = KitFont(24, kGold), label = Literal(" ") },
    BigButton("newgame", kColumn, 167, Str("newgame", "New Game"), function() Play("resetlevel") end),
    BigButton("loadgame", kColumn, 235, Str("continue", "Continue"), function() Play("loadLevel") end),
    DisabledButton("loadgame_disabled", kColumn, 235, Str("continue", "Continue"), true),
    BigButton("options", kColumn, 303, Str("options", "Options"),
              function() OpenDialog("HiddenObject/script/options.lua") end),
    BigButton("highscores", kColumn, 371, Str("highscores", "High Scores"),
              function() SwapToModal("HiddenObject/script/hiscore.lua") end),
    BigButton("credits", kColumn, 439, Str("credits", "Credits"),
              function() OpenDialog("HiddenObject/script/credits.lua") end),
    CheckBox("timelessmodebutton", 30, 510, Outlined(Str("untimed", "Relaxed mode")), function()
      SendGameMessage("timeless")
      SendGameMessage("saveTimeMode")
    end, kInk),
    MenuButton("changeplayer", 400, 536, Str("changeplayer", "Change Player"), ChangePlayer),
    MenuButton("quit", 600, 536, Str("quit", "Quit"), Quit),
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

-- The game's data is damaged (its game flow cannot be read whole): no game can be started
-- or continued, and the main menu opens this dialog instead. "OK" closes it; the saved
-- game is kept for when the data is mended.
ReadFile("HiddenObject/script/menukit.lua")

NoticeDialog("datadamaged", Str("datadamagedtitle", "Game data damaged"),
             Str("datadamagedtext", "The game's data is damaged: no game can be started or continued."),
             Str("datadamagedadvice", "Your saved game is kept. Installing the game again mends its data."))

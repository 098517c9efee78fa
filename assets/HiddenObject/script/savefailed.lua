-- A save has failed (the player folder is read-only or full): the program sets
-- gSaveFailedText to the message and opens this dialog once per run. "OK" closes it and the
-- game goes on.
ReadFile("HiddenObject/script/menukit.lua")

NoticeDialog("savefailed", Str("savefailedtitle", "Progress not saved"),
             gSaveFailedText or "Your progress cannot be saved",
             Str("savefailedadvice", "You can play on, but what you do now will be lost when the game closes."))

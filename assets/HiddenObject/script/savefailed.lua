-- A notice for the player: a save has failed (the player folder is read-only or full), the
-- shared high-score table could not be written while the player's own progress was, the
-- saved game was found damaged, players' names were found damaged and replaced by stand-ins,
-- screens of the game were skipped because their data is damaged, or players' values were cut
-- off the end of the players' file. The program sets gNoticeKind ("savefailed", "saveddamaged",
-- "namedamaged", "screensskipped", "scoresnotsaved", "playerscut") and
-- gSaveFailedText to the message and opens this dialog once for each thing to tell.
-- "OK" closes it and the game goes on.
ReadFile("HiddenObject/script/menukit.lua")

local kind = gNoticeKind or "savefailed"
local titles = {
  savefailed = "Progress not saved",
  saveddamaged = "Saved game damaged",
  namedamaged = "Player name damaged",
  screensskipped = "Damaged game data",
  scoresnotsaved = "High scores not saved",
  playerscut = "Players' file damaged",
}
local advice = {
  savefailed = "You can play on, but what you do now will be lost when the game closes.",
  saveddamaged = "A new game starts from the beginning. The damaged file is kept as prefs.dat.damaged.",
  namedamaged = "Rename them under Change Player. The damaged file is kept as prefs.dat.damaged.",
  screensskipped = "Your progress from here on is saved.",
  scoresnotsaved = "Your own progress is saved. The game tries again after your next room.",
  playerscut = "The file as it was found is kept as prefs.dat.damaged.",
}

NoticeDialog("savefailed", Str(kind .. "title", titles[kind]),
             gSaveFailedText or "Your progress cannot be saved",
             Str(kind .. "advice", advice[kind]))

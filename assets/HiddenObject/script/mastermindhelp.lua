-- The help of a game screen: shown once per player when the screen is first played (its
-- tutorial) and whenever the player asks for it. OK closes it.
ReadFile("HiddenObject/script/dialogkit.lua")

MakeDialog {
  name = "helpdialog",
  DialogTitle("Mastermind", 95),
  DialogText("Guess the hidden row of colours. Fill a row with pegs and check it: a dark peg marks a right colour in the right place, a light peg a right colour in the wrong place.<br><br>Break the code before you run out of rows.", 160, 160, 480, 220),
  DialogButton("ok", "OK", 400, 385, CloseDialog("helpdialog")),
}

-- The help of a game screen: shown once per player when the screen is first played (its
-- tutorial) and whenever the player asks for it. OK closes it.
ReadFile("HiddenObject/script/dialogkit.lua")

MakeDialog {
  name = "helpdialog",
  DialogTitle("Concentration", 95),
  DialogText("Turn over two cards at a time and find the matching pairs. A matched pair stays face up.<br><br>Clear the board to reveal the picture puzzle beneath the cards, and answer it before the clock runs out.", 160, 160, 480, 220),
  DialogButton("ok", "OK", 400, 385, CloseDialog("helpdialog")),
}

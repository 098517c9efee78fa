-- The help of a game screen: shown once per player when the screen is first played (its
-- tutorial) and whenever the player asks for it. OK closes it.
ReadFile("HiddenObject/script/dialogkit.lua")

MakeDialog {
  name = "helpdialog",
  DialogTitle("Simon", 95),
  DialogText("Watch the pads light up and listen to their notes, then repeat the sequence by clicking the pads in the same order.<br><br>Each round adds one note. Reach the end of the tune to win.", 160, 160, 480, 220),
  DialogButton("ok", "OK", 400, 385, CloseDialog("helpdialog")),
}

-- The help of a game screen: shown once per player when the screen is first played (its
-- tutorial) and whenever the player asks for it. OK closes it.
ReadFile("HiddenObject/script/dialogkit.lua")

MakeDialog {
  name = "helpdialog",
  DialogTitle("How to Play", 95),
  DialogText("Find the ten objects named in the list at the bottom of the screen and click on each of them. Every find scores points, and a quick run of finds earns a bonus.<br><br>Stuck? The hint button shows where one object hides. Clicking at random costs time.<br><br>Escape pauses the game.", 160, 160, 480, 220),
  DialogButton("ok", "OK", 400, 385, CloseDialog("helpdialog")),
}

-- Shown after a quick-find bonus while the player wants these tips: how the bonus is won.
ReadFile("HiddenObject/script/dialogkit.lua")

MakeDialog {
  name = "bonushelp",
  DialogTitle("Quick Find Bonus!", 95),
  DialogText("Two finds in quick succession earn extra points. Keep your eyes moving and find the next object before the moment passes.",
             170, 160, 460, 170),
  DialogCheckBox("bonuschkbox", "Show this tip again", 250, 335, function() ToggleForcedBonusHelp() end),
  DialogButton("ok", "OK", 400, 385, CloseDialog("bonushelp")),
}

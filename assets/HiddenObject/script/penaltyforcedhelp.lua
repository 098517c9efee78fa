-- Shown after a penalty while the player wants these tips: why time (or points) was lost.
ReadFile("HiddenObject/script/dialogkit.lua")

MakeDialog {
  name = "penaltyhelp",
  DialogTitle("Careful!", 95),
  DialogText("Clicking at random costs you: three misses within three seconds take time off the clock, or points when you play without a clock.<br><br>Look closely, then click.",
             170, 160, 460, 170),
  DialogCheckBox("penaltychkbox", "Show this tip again", 250, 335, function() ToggleForcedPenaltyHelp() end),
  DialogButton("ok", "OK", 400, 385, CloseDialog("penaltyhelp")),
}

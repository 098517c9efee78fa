-- Shown after a penalty while the player wants these tips: why time (or points) went.
ReadFile("HiddenObject/script/zoomdialog.lua")

MakeDialog {
  name = "penaltyhelp",
  ZoomPanel("HiddenObject/UI/Background/dialog", 512, 392, {
    Heading(Str("penaltyhelptitle", "Careful!"), 0, 36, 512, 40),
    ZoomText(Str("penaltyhelptext", "Clicking at random costs you: three misses within three seconds take time off the clock, or points when you play without a clock. Look closely, then click."), 60, 100, 392, 150),
    CheckBox("penaltychkbox", 106, 260, Str("showtipagain", "Show this tip again"), function() ToggleForcedPenaltyHelp() end),
    MenuButton("ok", 162, 308, Str("ok", "OK"), function() PopModal("penaltyhelp") end, { default = true, cancel = true }),
  }),
  -- The tip shows only while it is wanted: the box starts ticked.
  function() SetButtonToggleState("penaltychkbox", true) end,
}

-- Shown after a quick-find bonus while the player wants these tips: how the bonus is won.
ReadFile("HiddenObject/script/zoomdialog.lua")

MakeDialog {
  name = "bonushelp",
  ZoomPanel("HiddenObject/UI/Background/dialog", 512, 392, {
    Heading(Str("bonushelptitle", "Quick Find Bonus!"), 0, 36, 512, 40),
    ZoomText(Str("bonushelptext", "Finds in quick succession earn extra points. Keep your eyes moving and find the next object before the moment passes."), 60, 100, 392, 150),
    CheckBox("bonuschkbox", 106, 260, Str("showtipagain", "Show this tip again"), function() ToggleForcedBonusHelp() end),
    MenuButton("ok", 162, 308, Str("ok", "OK"), function() PopModal("bonushelp") end, { default = true, cancel = true }),
  }),
  -- The tip shows only while it is wanted: the box starts ticked.
  function() SetButtonToggleState("bonuschkbox", true) end,
}

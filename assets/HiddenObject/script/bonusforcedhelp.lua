-- Shown after a quick-find bonus while the player wants these tips: how the bonus is won.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "bonushelp",
  DialogPanel(480, 330, {
    Heading("Quick Find Bonus!", 0, 20, 480, 40),
    Text { name = "body", x = 30, y = 80, w = 420, h = 150, flags = kHAlignCenter, font = KitFont(22),
           label = Outlined("Finds in quick succession earn extra points. Keep your eyes moving and find the next object before the moment passes.") },
    CheckBox("bonuschkbox", 90, 226, "Show this tip again", function() ToggleForcedBonusHelp() end),
    MenuButton("ok", 140, 268, "OK", function() PopModal("bonushelp") end, { default = true, cancel = true }),
  }),
  -- The tip shows only while it is wanted: the box starts ticked.
  function() SetButtonToggleState("bonuschkbox", true) end,
}

-- Shown after a penalty while the player wants these tips: why time (or points) went.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "penaltyhelp",
  DialogPanel(480, 330, {
    Heading("Careful!", 0, 20, 480, 40),
    Text { name = "body", x = 30, y = 80, w = 420, h = 150, flags = kHAlignCenter, font = KitFont(22),
           label = Outlined("Clicking at random costs you: three misses within three seconds take time off the clock, or points when you play without a clock. Look closely, then click.") },
    CheckBox("penaltychkbox", 90, 226, "Show this tip again", function() ToggleForcedPenaltyHelp() end),
    MenuButton("ok", 140, 268, "OK", function() PopModal("penaltyhelp") end, { default = true, cancel = true }),
  }),
  -- The tip shows only while it is wanted: the box starts ticked.
  function() SetButtonToggleState("penaltychkbox", true) end,
}

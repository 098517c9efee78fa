-- How to play a scene: opened by the scene's help and once per player as its tutorial.
ReadFile("HiddenObject/script/zoomdialog.lua")

MakeDialog {
  name = "helpdialog",
  ZoomPanel("HiddenObject/UI/HelpWindow/background", 648, 470, {
    Heading(Str("helptitle", "How to Play"), 0, 36, 648, 40),
    ZoomText(Str("hiddenobjecthelp",
      "Find the ten objects named in the list at the bottom of the screen and click on each of them. "
      .. "Every find scores points, and finds in quick succession earn a bonus.<br><br>"
      .. "Stuck? The hint button shows where one object hides. Clicking at random costs time.<br><br>"
      .. "Escape pauses the game."), 70, 110, 508, 240),
    MenuButton("ok", 230, 380, Str("ok", "OK"), function() PopModal("helpdialog") end, { default = true, cancel = true }),
  }),
}

-- How to play a scene: opened by the scene's help and once per player as its tutorial.
ReadFile("HiddenObject/script/menukit.lua")

MakeDialog {
  name = "helpdialog",
  DialogPanel(520, 380, {
    Heading("How to Play", 0, 20, 520, 40),
    Text { name = "body", x = 30, y = 84, w = 460, h = 220, flags = kHAlignCenter, font = KitFont(22),
           label = Outlined("Find the ten objects named in the list at the bottom of the screen and click on each of them. "
             .. "Every find scores points, and finds in quick succession earn a bonus.<br><br>"
             .. "Stuck? The hint button shows where one object hides. Clicking at random costs time.<br><br>"
             .. "Escape pauses the game.") },
    MenuButton("ok", 160, 312, "OK", function() PopModal("helpdialog") end, { default = true, cancel = true }),
  }),
}

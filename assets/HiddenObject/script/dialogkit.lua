-- Pieces of the game's dialogs (pause, help, forced help), read by each dialog file.
-- A dialog lies centred on (400, 255), over the picture that the screen's zoom left at full
-- size (or its own panel picture).

kDialogFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"
kDialogTitleFont = "HiddenObject/UI/Font/times.mvec"
kDialogInk = Color(250, 238, 214)
kDialogButtonPictures = { "HiddenObject/UI/Button/dialogbutton", "HiddenObject/UI/Button/dialogbuttondown",
                          "HiddenObject/UI/Button/dialogbuttonover" }
kDialogCheckPictures = { "HiddenObject/UI/Button/checkbox", "HiddenObject/UI/Button/checkboxon",
                         "HiddenObject/UI/Button/checkboxover" }

-- A heading across the dialog at height y.
function DialogTitle(label, y)
  return Text { name = "title", x = 150, y = y, w = 500, h = 50, flags = kHAlignCenter,
                font = { kDialogTitleFont, 40, kDialogInk },
                label = "<outline size='2' color='#201408'>" .. label .. "</outline>" }
end

-- Body text in a box of w x h at (x, y).
function DialogText(label, x, y, w, h)
  return Text { name = "body", x = x, y = y, w = w, h = h, flags = kHAlignCenter,
                font = { kDialogFont, 22, kDialogInk },
                label = "<outline size='1' color='#201408'>" .. label .. "</outline>" }
end

-- A push button 200 x 48 centred on x at height y; the command runs in the screen script.
function DialogButton(name, label, x, y, command)
  return Button { name = name, x = x - 100, y = y, w = 200, h = 48, graphics = kDialogButtonPictures,
                  sound = "HiddenObject/Audio/Sfx/buttonclick.ogg",
                  rolloversound = "HiddenObject/Audio/Sfx/buttonrollover.ogg",
                  command = command,
                  Text { name = "label", x = 0, y = 10, w = 200, h = 30, flags = kHAlignCenter,
                         font = { kDialogFont, 24, kDialogInk },
                         label = "<outline size='1' color='#201408'>" .. label .. "</outline>" } }
end

-- A check box with its label, on at the start; the command runs on each click.
function DialogCheckBox(name, label, x, y, command)
  return Button { name = name, x = x, y = y, w = 300, h = 32, type = kToggle, on = true,
                  graphics = kDialogCheckPictures, command = command,
                  Text { name = "label", x = 40, y = 4, w = 260, h = 28,
                         font = { kDialogFont, 20, kDialogInk },
                         label = "<outline size='1' color='#201408'>" .. label .. "</outline>" } }
end

-- A command that closes the dialog of that name (the screen's zoom then shrinks away).
function CloseDialog(name)
  return function() PopModal(name) end
end

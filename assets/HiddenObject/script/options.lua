-- The options dialog ("optionsmenu"): effect and music volumes that act while the sliders
-- move, mute and full screen. OK stores the volumes and applies the display, Cancel puts
-- back what was there when the dialog opened, Defaults resets everything.
ReadFile("HiddenObject/script/menukit.lua")

local function Label(name, text, y)
  return Text { name = name, x = 40, y = y, w = 180, h = 30, font = KitFont(22), label = Outlined(text) }
end

MakeDialog {
  name = "optionsmenu",
  DialogPanel(520, 420, {
    OptionsWindow { name = "options", x = 0, y = 0, w = 520, h = 420,
      Heading("Options", 20, 24, 480, 36),
      Label("sfxlabel", "Sound effects", 92),
      VolumeSlider("sfxlevelslider", 220, 90),
      Label("musiclabel", "Music", 142),
      VolumeSlider("musiclevelslider", 220, 140),
      CheckBox("mutebox", 40, 194, "Mute all sound", function() ToggleSoundMute() end),
      CheckBox("fullscreen", 40, 240, "Full screen"),
      MenuButton("defaults", 160, 290, "Defaults", function() OnReset() end),
      MenuButton("optionsok", 40, 350, "OK", function()
        SaveVolumes()
        OnApply()
        CloseWindow("ok")
      end, { default = true }),
      MenuButton("optionscancel", 280, 350, "Cancel", function()
        OnClose()
        CloseWindow("cancel")
      end, { cancel = true }),
    },
  }),
}

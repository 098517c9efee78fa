-- The options dialog ("optionsmenu"): effect and music volumes that act while the sliders
-- move, mute and full screen. OK stores the volumes and applies the display, Cancel puts
-- back what was there when the dialog opened, Defaults resets everything.
ReadFile("HiddenObject/script/menukit.lua")

local function Label(name, text, y)
  return Text { name = name, x = 50, y = y, w = 200, h = 30, font = KitFont(22, kBrown), label = Literal(text) }
end

MakeDialog {
  name = "optionsmenu",
  DialogPanel(kMenuKit.optionsPanel, 572, 432, {
    OptionsWindow { name = "options", x = 0, y = 0, w = 572, h = 432,
      Heading(Str("options", "Options"), 20, 28, 532, 38),
      Label("sfxlabel", Str("soundvolume", "Sound effects"), 100),
      VolumeSlider("sfxlevelslider", 250, 96),
      Label("musiclabel", Str("musicvolume", "Music"), 150),
      VolumeSlider("musiclevelslider", 250, 146),
      CheckBox("mutebox", 50, 200, Str("mute", "Mute all sound"), function() ToggleSoundMute() end),
      CheckBox("fullscreen", 50, 246, Str("fullscreen", "Full screen")),
      MenuButton("defaults", 192, 296, Str("defaults", "Defaults"), function() OnReset() end),
      MenuButton("optionsok", 88, 356, Str("ok", "OK"), function()
        SaveVolumes()
        OnApply()
        CloseWindow("ok")
      end, { default = true }),
      MenuButton("optionscancel", 296, 356, Str("cancel", "Cancel"), function()
        OnClose()
        CloseWindow("cancel")
      end, { cancel = true }),
    },
  }),
}

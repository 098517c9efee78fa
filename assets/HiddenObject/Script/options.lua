-- The options dialog ("optionsmenu"): effect and music volumes that act while the sliders
-- move, mute and full screen. OK stores the volumes and applies the display, Cancel puts
-- back what was there when the dialog opened, Defaults resets everything.
ReadFile("HiddenObject/Script/menukit.lua")

MakeDialog {
  name = "optionsmenu",
  Panel { name = "panel", w = 520, h = 420,
    OptionsWindow { name = "options", x = 0, y = 0, w = 520, h = 420,
      Text { name = "title", x = 20, y = 24, w = 480, h = 40, label = "optionstitle", flags = 1,
             font = KitFont(32) },
      Text { name = "sfxlabel", x = 40, y = 92, w = 180, h = 30, label = "soundvolume", font = KitFont(22) },
      VolumeSlider("sfxlevelslider", 220, 90),
      Text { name = "musiclabel", x = 40, y = 142, w = 180, h = 30, label = "musicvolume", font = KitFont(22) },
      VolumeSlider("musiclevelslider", 220, 140),
      CheckBox("mutebox", 40, 196, "mute", function() ToggleSoundMute() end),
      CheckBox("fullscreen", 40, 244, "fullscreen"),
      MenuButton("defaults", 160, 296, "defaults", function() OnReset() end),
      MenuButton("optionsok", 40, 350, "ok", function()
        SaveVolumes()
        OnApply()
        CloseWindow("ok")
      end, { default = true }),
      MenuButton("optionscancel", 280, 350, "cancel", function()
        OnClose()
        CloseWindow("cancel")
      end, { cancel = true }),
    },
  },
}

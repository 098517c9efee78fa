/*
 * Exercises the options dialog with real sliders, toggle buttons, player settings and the sound
 * manager. Each test stores a player's values first, because opening the dialog reads them, then
 * works the controls or calls the dialog's functions, directly or through Lua. Results are read
 * from the controls, from the group volumes and from the player's settings. Moving a slider
 * changes the volumes at once, while the stored level waits for SaveVolumes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/platform/gamestate.h"
#include "core/sound/sound.h"
#include "core/window/button.h"
#include "core/window/image.h"
#include "core/window/slider.h"
#include "game/shell/options.h"
#include "menu_fixture.h"

using kxtest::Std;

namespace {
struct OptionsTest : menutest::MenuFixture {
    TModalWindow* dialog = nullptr;
    TSlider* sfx = nullptr;
    TSlider* music = nullptr;
    TButton* full = nullptr;
    TButton* mute = nullptr;

    // The dialog as its script builds it: the class with both sliders and both boxes.
    TOptions* Open() {
        // The controls are named and adopted before Make runs Init and PostChildrenInit, so the
        // dialog finds them in place and can set them from the stored values.
        dialog = PushDialog("optionsmenu");
        auto* options = new TOptions();
        sfx = Named(options, new TSlider(), "sfxlevelslider");
        music = Named(options, new TSlider(), "musiclevelslider");
        full = Named(options, new TButton(), "fullscreen");
        mute = Named(options, new TButton(), "mutebox");
        full->SetKind(TButton::kToggle);
        mute->SetKind(TButton::kToggle);
        return Make(dialog, options);
    }
    template <class W>
    static W* Named(TWindow* parent, W* w, const char* name) {
        w->SetName(name);
        parent->AdoptChild(w, true);
        return w;
    }
    // Takes the dialog out of its parent before deleting it, so that the parent is not left with a
    // dead child. Tests use it to see what the dialog's destruction stops or unbinds.
    void Close(TOptions* options) {
        dialog->OrphanChild(options);
        delete options;
    }
    // The default of -1 keeps a key that was never stored apart from a stored 0.
    int Stored(const char* key) { return TSettings::GetInstance()->GetUserInt(key, -1); }
};
}  // namespace

TEST_F(OptionsTest, OpeningAppliesTheStoredLevelsAndSavingUnmovedKeepsThem) {
    TSettings* settings = MakeSettings({"Ann"});
    // Levels are stored in thousandths, so 700 opens as slider value and volume 0.7. The effects
    // slider drives groups 1000 and 0, the music slider group 1001.
    settings->SetUserInt("soundlevel", 700);
    settings->SetUserInt("musiclevel", 290);
    TOptions* options = Open();
    EXPECT_FLOAT_EQ(sfx->GetValue(), 0.7f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.7f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.7f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.29f);
    options->SaveVolumes();
    EXPECT_EQ(Stored("soundlevel"), 700);  // not 699
    EXPECT_EQ(Stored("musiclevel"), 290);

    sfx->SetValue(0.5f, false);  // the player moves a slider: heard at once, stored later
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.5f);
    EXPECT_EQ(Stored("soundlevel"), 700);
    // 0.9999 is stored as 999: the part below a thousandth is cut off, not rounded up to 1000.
    music->SetValue(0.9999f, false);
    Run("SaveVolumes()");
    EXPECT_EQ(Stored("soundlevel"), 500);
    EXPECT_EQ(Stored("musiclevel"), 999);
    Close(options);
}

TEST_F(OptionsTest, CancelAfterOpeningMutedRestoresTheGroupVolumesAndTheMute) {
    TSettings* settings = MakeSettings({"Ann"});
    settings->SetUserInt("soundlevel", 600);
    settings->SetUserInt("musiclevel", 400);
    settings->SetSoundForCurrentUser();
    settings->ToggleSoundMute();  // muted: the master volume is 0
    ASSERT_FLOAT_EQ(sound->GetVolume(-1), 0.0f);

    TOptions* options = Open();
    EXPECT_TRUE(mute->IsOn());
    // Both levels and the mute are changed, so cancelling has to undo all three.
    sfx->SetValue(0.1f, false);
    music->SetValue(1.0f, false);
    settings->ToggleSoundMute();  // the player unmutes in the dialog
    Run("OnClose()");
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.0f);  // muted again
    EXPECT_EQ(Stored("soundoff"), 1);
    EXPECT_EQ(Std(TGameState::GetInstance()->GetState(TGameState::kMute)), "1");
    settings->ToggleSoundMute();  // unmuting later brings back the levels of the opening
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.6f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.6f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.4f);
    Close(options);
}

TEST_F(OptionsTest, ResetPutsEverythingBackToTheDefaults) {
    TSettings* settings = MakeSettings({"Ann"});
    // The levels and the mute start away from their defaults, so the 0.75, the 750 and the unmuted
    // state below must come from OnReset. It also stores them itself: no SaveVolumes follows.
    settings->SetUserInt("soundlevel", 100);
    settings->SetUserInt("musiclevel", 200);
    settings->ToggleSoundMute();
    TOptions* options = Open();
    options->OnReset();
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 1.0f);
    for (int group : {1000, 0, 1001}) EXPECT_FLOAT_EQ(sound->GetVolume(group), 0.75f) << group;
    EXPECT_FLOAT_EQ(sfx->GetValue(), 0.75f);
    EXPECT_TRUE(full->IsOn());
    EXPECT_FALSE(mute->IsOn());
    EXPECT_EQ(Stored("soundlevel"), 750);
    EXPECT_EQ(Stored("musiclevel"), 750);
    EXPECT_EQ(Stored("soundoff"), 0);
    EXPECT_EQ(Stored("fullscreen"), 1);
    EXPECT_EQ(Std(TGameState::GetInstance()->GetState(TGameState::kMute)), "0");
    Close(options);
}

TEST_F(OptionsTest, OwnMusicOnlyOverAGameScreenAndItStopsWithTheDialog) {
    WriteSound(TOptions::kMusic);
    TSettings* settings = MakeSettings({"Ann"});
    TOptions* fromMenu = Open();
    ASSERT_TRUE(fromMenu->music) << log.Joined();
    EXPECT_EQ(fromMenu->music->GetInstanceCount(), 0u);
    Close(fromMenu);

    // Until here the settings counted as being in the main menu, so the first dialog loaded its
    // music without playing it.
    settings->SetMainMenu(false);
    TOptions* overGame = Open();
    // This second reference keeps the sound alive after the dialog is deleted, so its instance
    // count can still be read.
    std::shared_ptr<TSound> musicHeld = overGame->music;
    EXPECT_EQ(musicHeld->GetInstanceCount(), 1u);
    Close(overGame);
    EXPECT_EQ(musicHeld->GetInstanceCount(), 0u);
}

TEST_F(OptionsTest, FunctionsAreUnboundWithTheDialog) {
    MakeSettings({"Ann"});
    Close(Open());
    // A function left bound would reach a deleted dialog, so each name must be nil again.
    for (const char* name : {"SaveVolumes", "OnApply", "OnClose", "OnReset"}) EXPECT_EQ(Global(name), "<nil>") << name;
}

// A click on a track beside the knob moves the knob a step towards the click, and the
// volume follows at once.
TEST_F(OptionsTest, AClickOnASlidersTrackMovesItsKnob) {
    MakeSettings({"Ann"});
    TOptions* options = Open();
    ASSERT_FLOAT_EQ(sfx->GetValue(), 0.75f);
    TRect knob = sfx->GetThumb()->GetRect();
    // The point lies 40 past the knob on both axes, so it is after the knob whichever way the
    // slider runs. One click adds 0.1: 0.75 becomes 0.85.
    sfx->OnMouseDown(TPoint(knob.right + 40, knob.bottom + 40));  // after the knob
    EXPECT_NEAR(sfx->GetValue(), 0.85f, 1e-5);
    EXPECT_NEAR(sound->GetVolume(1000), 0.85f, 1e-5);
    knob = music->GetThumb()->GetRect();
    music->OnMouseDown(TPoint(knob.left - 40, knob.top - 40));  // before it
    EXPECT_NEAR(music->GetValue(), 0.65f, 1e-5);
    EXPECT_NEAR(sound->GetVolume(1001), 0.65f, 1e-5);
    // From 0.85 the clicks give 0.95 and then 1.0, where the remaining ones leave it. The knob
    // moves with the value, so its rectangle is read again before each click.
    for (int i = 0; i < 5; ++i) {
        knob = sfx->GetThumb()->GetRect();
        sfx->OnMouseDown(TPoint(knob.right + 40, knob.bottom + 40));
    }
    EXPECT_FLOAT_EQ(sfx->GetValue(), 1.0f);  // never past the end
    Close(options);
}

/*
 * Connects the dialog's sliders and buttons with the sound manager, the current player's
 * preferences and the display. The constructor binds the script's four functions and records the
 * volumes and the mute switch; PostChildrenInit then fills the controls. Slider moves reach the
 * sound at once through OnMessage, but they are written to the preferences only by SaveVolumes.
 * OnClose sets the sound back to the recorded values, while OnReset puts controls, sound and
 * display to the defaults.
 */
#include "game/shell/options.h"

#include <climits>

#include "core/foundation/debug.h"
#include "core/foundation/message.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/platform/prefs.h"
#include "core/sound/sound.h"
#include "core/sound/soundmanager.h"
#include "core/window/button.h"
#include "core/window/slider.h"
#include "game/shell/settings.h"

namespace {
// Sound groups. The effects slider sets kEffects and kButtons alike, but only kEffects is read
// back when the dialog opens.
constexpr int kEffects = 1000;
constexpr int kButtons = 0;
constexpr int kMusicGroup = 1001;

// May be null; the setters below then drop the change, and GroupVolume falls back to the stored
// level.
TSoundManager* Sound() { return TSoundManager::GetInstance(); }

void SetGroup(int group, float volume) {
    if (TSoundManager* s = Sound()) s->SetTypeVolume(group, volume);
}

void SetMaster(float volume) {
    if (TSoundManager* s = Sound()) s->SetVolume(volume);
}

// A group's own volume. The manager reports master x group; with the master at 0 (muted)
// that says nothing, and the player's stored level is what the group was set to.
float GroupVolume(int group, const char* key) {
    TSoundManager* s = Sound();
    float master = s ? s->GetVolume(INT_MIN) : 1.0f;  // a group nobody sets: the master alone
    // Dividing takes the master out again: a reported 0.3 with the master at 0.5 is a group volume
    // of 0.6.
    if (s && master > 0) return s->GetVolume(group) / master;
    TSettings* settings = TSettings::GetInstance();
    // Levels are stored in thousandths, so the default 750 gives 0.75, the level OnReset sets.
    return (settings ? settings->GetUserInt(key, 750) : 750) / 1000.0f;
}

TPrefs* Prefs() {
    TSettings* settings = TSettings::GetInstance();
    return settings ? settings->GetPrefs() : nullptr;
}

// "curuser" belongs to no single player, so it is read under player -1; -1 is also the answer when
// there are no preferences or no current player.
int CurrentUser() {
    TPrefs* prefs = Prefs();
    return prefs ? prefs->GetInt("curuser", -1, -1) : -1;
}

void SetMuteState(int soundOff) {
    if (TGameState* state = TGameState::GetInstance()) state->SetState(TGameState::kMute, soundOff);
}
}  // namespace

TWindow* TOptionsDynamicCreate() { return new TOptions(); }
TClassId TOptions::ClassId() { return KX_CLASS_ID_OF(TOptionsDynamicCreate); }

// Truncated like a plain cast, after a thousandth of slack: 0.7f is 699.99997 thousandths
// and would otherwise come back as 699.
int TOptions::ToThousandths(float value) { return static_cast<int>(static_cast<double>(value) * 1000.0 + 0.001); }

TOptions::TOptions() {
    mGlobals.Bind("SaveVolumes", this, &TOptions::SaveVolumes);
    mGlobals.Bind("OnApply", this, &TOptions::OnApply);
    mGlobals.Bind("OnClose", this, &TOptions::OnClose);
    mGlobals.Bind("OnReset", this, &TOptions::OnReset);
    // Read before the sliders can change anything, because OnClose puts these values back.
    effectVolume = GroupVolume(kEffects, "soundlevel");
    musicVolume = GroupVolume(kMusicGroup, "musiclevel");
    TSettings* settings = TSettings::GetInstance();
    soundOff = settings ? settings->GetUserInt("soundoff", 0) : 0;
    WriteDbg("Options: opened with effects %.3f, music %.3f, sound %s", effectVolume, musicVolume,
             soundOff ? "off" : "on");
    music = TSound::Get(kMusic, true, kMusicGroup);
    // At the main menu the music is loaded but not started, since that screen starts its own.
    if (music && settings && !settings->IsMainMenu()) music->Play(true);
}

TOptions::~TOptions() {
    if (music) {
        // Kill comes first: reset only gives up this dialog's share of the sound, which need not
        // end it.
        music->Kill();
        music.reset();
    }
}

// Callers test the result for null and skip a control that was not found.
TSlider* TOptions::Slider(const char* name) { return GetCast<TSlider>(GetChildWindow(name, -1)); }
TButton* TOptions::Button(const char* name) { return GetCast<TButton>(GetChildWindow(name, -1)); }

void TOptions::PostChildrenInit(TWindowStyle&) {
    TSettings* settings = TSettings::GetInstance();
    TPrefs* prefs = Prefs();
    if (TButton* full = Button("fullscreen")) full->SetOn(settings && settings->IsFullScreen());
    if (TButton* mute = Button("mutebox")) mute->SetOn(settings && settings->GetUserInt("soundoff", 0) == 1);
    int user = CurrentUser();
    // The knobs show the player's stored levels, not the volumes the constructor took from the
    // sound manager. Without preferences they stand at 0.75.
    if (TSlider* sfx = Slider("sfxlevelslider"))
        sfx->SetValue((prefs ? prefs->GetInt("soundlevel", 750, user) : 750) / 1000.0f, false);
    if (TSlider* mus = Slider("musiclevelslider"))
        mus->SetValue((prefs ? prefs->GetInt("musiclevel", 750, user) : 750) / 1000.0f, false);
}

bool TOptions::OnMessage(TMessage* message) {
    if (!message) return false;
    // A click on a slider's track moves its knob a tenth towards the click; the new
    // value comes back as a change and is heard at once.
    if (message->mType == TMessage::kSliderPageDown || message->mType == TMessage::kSliderPageUp) {
        // Other sliders' messages are reported as not handled.
        if (message->mName != "sfxlevelslider" && message->mName != "musiclevelslider") return false;
        TSlider* slider = Slider(message->mName.c_str());
        if (!slider) return false;
        // Page down raises the value and page up lowers it: from 0.5, a page down gives 0.6 and a
        // page up 0.4.
        const float step = message->mType == TMessage::kSliderPageDown ? kTrackStep : -kTrackStep;
        slider->SetValue(slider->GetValue() + step, false);
        return true;
    }
    if (message->mType != TMessage::kSliderValChanged) return false;
    if (message->mName == "sfxlevelslider") {
        TSlider* slider = Slider("sfxlevelslider");
        if (!slider) return false;
        // One slider drives both groups, so button sounds stay as loud as the other effects.
        SetGroup(kEffects, slider->GetValue());
        SetGroup(kButtons, slider->GetValue());
        return true;
    }
    if (message->mName == "musiclevelslider") {
        TSlider* slider = Slider("musiclevelslider");
        if (!slider) return false;
        SetGroup(kMusicGroup, slider->GetValue());
        return true;
    }
    return false;
}

void TOptions::SaveVolumes() {
    TPrefs* prefs = Prefs();
    if (!prefs) return;
    if (TSlider* sfx = Slider("sfxlevelslider"))
        prefs->SetInt("soundlevel", ToThousandths(sfx->GetValue()), CurrentUser(), true);
    if (TSlider* mus = Slider("musiclevelslider"))
        prefs->SetInt("musiclevel", ToThousandths(mus->GetValue()), CurrentUser(), true);
    // The levels are read back from the preferences, so the log shows what they now hold, or 750
    // for a level that is not there.
    WriteDbg("Options: stored soundlevel %d, musiclevel %d", prefs->GetInt("soundlevel", 750, CurrentUser()),
             prefs->GetInt("musiclevel", 750, CurrentUser()));
}

void TOptions::OnApply() {
    TButton* full = Button("fullscreen");
    // Without the button there is no choice to apply, and the display stays as it is.
    if (!full) return;
    bool on = full->IsOn();
    if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplay(800, 600, on);
    if (TSettings* settings = TSettings::GetInstance()) settings->SetFullScreen(on);
}

void TOptions::OnClose() {
    // Undoes what the sliders did to the sound: opened at 0.6 and dragged to 0.9, the effects are
    // heard at 0.6 again.
    SetGroup(kEffects, effectVolume);
    SetGroup(kButtons, effectVolume);
    SetGroup(kMusicGroup, musicVolume);
    if (TPrefs* prefs = Prefs()) prefs->SetInt("soundoff", soundOff, CurrentUser(), true);
    SetMuteState(soundOff);
    // Muting works through the master alone, so the groups keep their own volumes for when the
    // sound returns.
    SetMaster(soundOff ? 0.0f : 1.0f);
}

void TOptions::OnReset() {
    if (TSlider* sfx = Slider("sfxlevelslider")) {
        sfx->SetValue(0.75f, false);
        SetGroup(kEffects, 0.75f);
        SetGroup(kButtons, 0.75f);
    }
    if (TSlider* mus = Slider("musiclevelslider")) {
        mus->SetValue(0.75f, false);
        SetGroup(kMusicGroup, 0.75f);
    }
    TSettings* settings = TSettings::GetInstance();
    if (TButton* full = Button("fullscreen")) {
        full->SetOn(true);
        if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplay(800, 600, true);
        if (settings) settings->SetFullScreen(true);
    }
    if (TButton* mute = Button("mutebox")) {
        // The preference is written here only if the dialog has a mute button; the mute state and
        // the master volume below are reset either way.
        if (TPrefs* prefs = Prefs()) prefs->SetInt("soundoff", 0, CurrentUser(), true);
        mute->SetOn(false);
    }
    if (settings) settings->ResetOptions();
    SetMuteState(0);
    SetMaster(1.0f);
}

#pragma once
// TOptions: the options dialog. Two sliders set the effect and music volumes and act on
// the sound while they move; the dialog's script stores them (SaveVolumes), applies the
// display choice (OnApply), puts back what was there when the dialog opened (OnClose) or
// resets everything to the defaults (OnReset). Over a game screen it plays its own music.

#include <memory>

#include "core/window/window.h"
#include "game/shell/screenglobals.h"

class TSound;
class TSlider;
class TButton;

class TOptions : public TWindow {
    KX_WINDOW_CLASS(TOptions, TWindow)
public:
    static constexpr const char* kMusic = "HiddenObject/Audio/Music/mainmenumusic1.ogg";

    TOptions();
    ~TOptions() override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMessage(TMessage* message) override;

    void SaveVolumes();
    void OnApply();
    void OnClose();
    void OnReset();

    // A slider value as stored thousandths, so that a stored level read into a slider and
    // saved back unmoved is the same number.
    static int ToThousandths(float value);

    // The group volumes themselves (not times the master volume) found at opening, and
    // the player's mute switch then.
    float effectVolume = 0.75f;
    float musicVolume = 0.75f;
    int soundOff = 0;
    std::shared_ptr<TSound> music;

private:
    // How far a click on a slider's track moves its knob.
    static constexpr float kTrackStep = 0.1f;
    TSlider* Slider(const char* name);
    TButton* Button(const char* name);
    ScreenGlobals mGlobals;
};

TWindow* TOptionsDynamicCreate();

#pragma once
// TMainMenu: the main menu screen's window. It starts the menu music, shows the current
// player's name and the right continue button, keeps the untimed-mode switch in step with
// the player's choice, starts a new game or continues the saved one, and plays the ambient
// animation: every two to four seconds one of four decorative layers ("layer0".."layer3")
// shows for a quarter of a second.

#include <cstdint>

#include "core/foundation/str.h"
#include "core/window/window.h"
#include "game/shell/screenglobals.h"

class TMainMenu : public TWindow {
    KX_WINDOW_CLASS(TMainMenu, TWindow)
public:
    TMainMenu();
    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnTaskAnimate() override;

    void SetWelcomeName();
    void SendGameMessage(str message);

    // One step of the ambient animation at time `now` (ms); true when a layer was shown
    // or hidden, so the screen needs drawing.
    bool Step(uint32_t now);
    // Milliseconds from the last step until the next one that changes a layer: the
    // animation sleeps that long instead of stepping at every pass.
    int MsUntilNextChange() const;
    static constexpr unsigned kBackgroundLookMs = 1000;

    int layer = -1;
    int elapsed = 0;
    int interval = 3000;
    bool paused = false;

private:
    void ChooseContinueButton();
    void StartNewGame();
    void Show(const char* name, bool shown);
    void ShowLayer(int index, bool shown);

    // The time of the last animation step; each menu keeps its own.
    uint32_t mLastUpdate = 0;
    bool mHasLastUpdate = false;
    ScreenGlobals mGlobals;
};

TWindow* TMainMenuDynamicCreate();

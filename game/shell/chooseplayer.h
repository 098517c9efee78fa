#pragma once
// TChoosePlayer: the player-selection screen's window. The screen's script draws the
// buttons; this class hands it the players' names ("UpdatePlayerChoices") and tells it
// which player button is on.

#include "core/foundation/str.h"
#include "core/window/window.h"
#include "game/shell/screenglobals.h"
#include "game/shell/settings.h"

class TChoosePlayer : public TWindow {
    KX_WINDOW_CLASS(TChoosePlayer, TWindow)
public:
    static constexpr int kMaxShown = TSettings::kMaxPlayers;

    TChoosePlayer();
    void PostChildrenInit(TWindowStyle& style) override;

    // Calls the script's UpdatePlayerChoices(current, count, names) with the names of the
    // first ten players as a Lua table built value by value, so a name is never read as
    // Lua source.
    void SetPlayerChoices();
    // The index of the first "button0".."button9" that is on; 0 when none is.
    int GetCurrentSelectedUser();
    str GetSelectedPlayerName();

private:
    ScreenGlobals mGlobals;
};

TWindow* TChoosePlayerDynamicCreate();

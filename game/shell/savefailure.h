#pragma once
// SaveFailure: tells the player, once per run of the game, that progress cannot be saved. A
// failed save of the preference file or the high-score table is reported here (with the
// system's reason); the main loop shows the first report on screen as soon as an ordinary
// screen is up, as the dialog "HiddenObject/script/savefailed.lua".

#include "core/foundation/str.h"

class SaveFailure {
public:
    static constexpr const char* kScript = "HiddenObject/script/savefailed.lua";

    // Records a failed save; only the first of the run is kept for the player.
    static void Report(const str& reason);
    // Whether a report waits to be shown.
    static bool Pending();
    // The text to show when a report waits and has not been shown yet; it counts as shown.
    static bool TakeMessage(str* text);
    // Forgets everything (tests).
    static void Reset();
};

#pragma once
// SaveFailure: a failed save of the preference file or the high-score table (with the
// system's reason) is logged, and the first of the run is told to the player on screen
// (PlayerNotice).

#include "core/foundation/str.h"

class SaveFailure {
public:
    // Records a failed save; only the first of the run is kept for the player.
    static void Report(const str& reason);
};

#pragma once
// SaveFailure: a failed save (with the system's reason) is logged, and the first of the run
// is told to the player on screen (PlayerNotice). The player's own preference file holds
// their progress; the high-score table is shared by every account of the computer, and its
// failure is told as such: the player's progress is not concerned by it.

#include "core/foundation/str.h"

class SaveFailure {
public:
    // The preference file (the player's progress and settings) could not be saved.
    static void Report(const str& reason);
    // The shared high-score table could not be saved.
    static void ReportSharedScores(const str& reason);
};

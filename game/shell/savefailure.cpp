/*
 * Writes a reported save failure to the debug log and posts a notice with the reason, using
 * separate notice kinds for the player's progress and the shared scores.
 */
#include "game/shell/savefailure.h"

#include "core/foundation/debug.h"
#include "game/shell/playernotice.h"

void SaveFailure::Report(const str& reason) {
    WriteDbg("SaveFailure: a save failed: %s", reason.c_str());
    PlayerNotice::Post(PlayerNotice::kSaveFailed, str("Your progress cannot be saved: ") + reason);
}

void SaveFailure::ReportSharedScores(const str& reason) {
    WriteDbg("SaveFailure: the shared high-score table could not be saved: %s", reason.c_str());
    PlayerNotice::Post(PlayerNotice::kScoresNotSaved, str("The high scores cannot be saved: ") + reason);
}

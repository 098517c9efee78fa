#include "game/shell/savefailure.h"

#include "core/foundation/debug.h"
#include "game/shell/playernotice.h"

void SaveFailure::Report(const str& reason) {
    WriteDbg("SaveFailure: a save failed: %s", reason.c_str());
    PlayerNotice::Post(PlayerNotice::kSaveFailed, str("Your progress cannot be saved: ") + reason);
}

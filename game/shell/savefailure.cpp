#include "game/shell/savefailure.h"

#include "core/foundation/debug.h"

namespace {
bool gReported = false;
bool gShown = false;
str gReason;
}  // namespace

void SaveFailure::Report(const str& reason) {
    WriteDbg("SaveFailure: a save failed: %s", reason.c_str());
    if (gReported) return;
    gReported = true;
    gReason = reason;
}

bool SaveFailure::Pending() { return gReported && !gShown; }

bool SaveFailure::TakeMessage(str* text) {
    if (!gReported || gShown) return false;
    gShown = true;
    *text = str("Your progress cannot be saved: ") + gReason;
    WriteDbg("SaveFailure: the player is told: %s", text->c_str());
    return true;
}

void SaveFailure::Reset() {
    gReported = gShown = false;
    gReason = str();
}

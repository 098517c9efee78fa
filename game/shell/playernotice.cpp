/*
 * Keeps one slot per kind of notice for the whole run. Post fills a slot, Pending looks for one
 * posted but not yet shown, and Take hands out the first such slot in EKind order and marks it
 * shown.
 */
#include "game/shell/playernotice.h"

#include "core/foundation/debug.h"

namespace {
struct TNotice {
    bool posted = false;
    bool shown = false;
    str text;
};
TNotice gNotices[PlayerNotice::kKinds];
}  // namespace

void PlayerNotice::Post(EKind kind, const str& text) {
    TNotice& notice = gNotices[kind];
    // A slot stays posted after Take, so a later notice of the same kind is dropped even once the
    // first was shown.
    if (notice.posted && kind != kScreensSkipped) return;
    notice.posted = true;
    notice.shown = false;
    notice.text = text;
}

bool PlayerNotice::Pending() {
    for (const TNotice& notice : gNotices)
        if (notice.posted && !notice.shown) return true;
    return false;
}

bool PlayerNotice::Pending(EKind kind) { return gNotices[kind].posted && !gNotices[kind].shown; }

bool PlayerNotice::Take(EKind* kind, str* text) {
    for (int k = 0; k < kKinds; ++k) {
        TNotice& notice = gNotices[k];
        if (!notice.posted || notice.shown) continue;
        notice.shown = true;
        *kind = static_cast<EKind>(k);
        *text = notice.text;
        WriteDbg("PlayerNotice: the player is told: %s", text->c_str());
        return true;
    }
    // With nothing waiting, the caller's kind and text are left unchanged.
    return false;
}

const char* PlayerNotice::Name(EKind kind) {
    static const char* const kNames[kKinds] = {"savefailed", "saveddamaged", "namedamaged", "screensskipped",
                                                         "scoresnotsaved", "playerscut"};
    // A value outside the table, kKinds included, gets "savefailed".
    return kind >= 0 && kind < kKinds ? kNames[kind] : kNames[kSaveFailed];
}

void PlayerNotice::Reset() {
    for (TNotice& notice : gNotices) notice = TNotice();
}

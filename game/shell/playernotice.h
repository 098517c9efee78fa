#pragma once
// PlayerNotice: what the game has to tell the player: a save that failed (the player's own,
// or the high-score table shared by every account), a saved game that was found damaged,
// players' names that were found damaged (each once per run), screens of the game flow
// skipped because their data is damaged (once per notice posted: the game flow says each
// screen once), players' values lost from an older game's file (PrefsCut). The main loop
// shows a waiting notice as soon as an ordinary screen is up, as the dialog
// "HiddenObject/script/savefailed.lua" with the kind's title and advice from the string
// table ("<kind>title", "<kind>advice").

#include "core/foundation/str.h"

class PlayerNotice {
public:
    enum EKind { kSaveFailed, kSavedGameDamaged, kNameDamaged, kScreensSkipped, kScoresNotSaved, kPlayersCut, kKinds };
    static constexpr const char* kScript = "HiddenObject/script/savefailed.lua";

    // Records a notice; only the first of each kind in a run is shown, except for skipped
    // screens: a new text of that kind replaces one still waiting, or, once that was shown,
    // is shown again.
    static void Post(EKind kind, const str& text);
    // Whether a notice waits to be shown (of the kind).
    static bool Pending();
    static bool Pending(EKind kind);
    // The next notice waiting, which counts as shown from now on.
    static bool Take(EKind* kind, str* text);
    // The string-table prefix of a kind ("savefailed", "saveddamaged", "namedamaged",
    // "screensskipped", "scoresnotsaved", "playerscut").
    static const char* Name(EKind kind);
    // Forgets everything (tests).
    static void Reset();
};

#pragma once
// PlayerNotice: what the game has to tell the player, once per run for each kind: a save
// that failed, a saved game that was found damaged, players' names that were found damaged.
// The main loop shows a waiting notice as soon as an ordinary screen is up, as the dialog
// "HiddenObject/script/savefailed.lua" with the kind's title and advice from the string
// table ("<kind>title", "<kind>advice").

#include "core/foundation/str.h"

class PlayerNotice {
public:
    enum EKind { kSaveFailed, kSavedGameDamaged, kNameDamaged, kKinds };
    static constexpr const char* kScript = "HiddenObject/script/savefailed.lua";

    // Records a notice; only the first of each kind in a run is shown.
    static void Post(EKind kind, const str& text);
    // Whether a notice waits to be shown.
    static bool Pending();
    // The next notice waiting, which counts as shown from now on.
    static bool Take(EKind* kind, str* text);
    // The string-table prefix of a kind ("savefailed", "saveddamaged", "namedamaged").
    static const char* Name(EKind kind);
    // Forgets everything (tests).
    static void Reset();
};

#pragma once
// NameRepair: a player whose stored name cannot serve as one (missing, empty, not readable
// text, holding a control or format character, starting with a blank) keeps everything else
// they saved under a readable stand-in name, "Player 2", which no other player has. A
// readable name longer than the 14 bytes a name is kept in is cut to them.
// Each such name is named once in the debug log, the file as found is kept aside, and the
// player is told once on screen (PlayerNotice). Run when the preference file is read, so
// that the name check at quit never finds such a player to delete.

#include <string>

#include "core/foundation/str.h"

class TPrefs;

class NameRepair {
public:
    // Gives every player of the store whose name is damaged a stand-in (not yet saved);
    // returns how many.
    static int Repair(TPrefs& prefs);
    // Why a stored "name" value (its bytes with the closing 0 byte; null when the player has
    // none) is no name; null when it is one.
    static const char* Damage(const std::string* value);
    // Bytes for a log line (LoggableName): printable characters as they are; control and
    // format characters, bytes of no character, a quote and a backslash as \xNN.
    static str Escaped(const std::string& bytes);
};

#include "game/shell/prefscut.h"

#include <algorithm>

#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/platform/prefs.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/shell/namerepair.h"
#include "game/shell/playernotice.h"

namespace {
// What a new player is made with (TSettings::CreateNewUser), in name order.
const char* const kEveryPlayer[] = {"fullscreen", "musiclevel", "name", "soundlevel", "soundoff"};

bool Holds(const TPrefs& prefs, const char* name, int player) { return prefs.GetBinary(name, nullptr, 0, player) >= 0; }

bool HoldsSavedGameIn(const TPrefs& prefs, int player, bool timeless) {
    return Holds(prefs, SavableGameData::PreferenceName("SavableGameData", timeless).c_str(), player);
}

// "a", "a and b", "a, b and c", each quoted.
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
    return out;
}

// The player's stored name when it can be shown (NameRepair replaces any other).
std::string ShownName(const TPrefs& prefs, int player) {
    int size = prefs.GetBinary("name", nullptr, 0, player);
    if (size < 0) return "";
    std::string value(static_cast<size_t>(size), '\0');
    prefs.GetBinary("name", value.data(), static_cast<unsigned>(size), player);
    return NameRepair::Damage(&value) ? "" : std::string(value.c_str());
}
}  // namespace

std::vector<std::string> PrefsCut::Lacking(const TPrefs& prefs, int player) {
    std::vector<std::string> names;
    for (const char* name : kEveryPlayer)
        if (!Holds(prefs, name, player)) names.push_back(name);
    // A game saved in a mode: its record, its "newUser" and "timelessmode" were written
    // together (the record's name comes first: a cut keeps it before the others).
    bool saved = false;
    for (bool timeless : {false, true}) {
        str newUser = SavableGameData::PreferenceName("newUser", timeless);
        if (!HoldsSavedGameIn(prefs, player, timeless) && prefs.GetInt(newUser, 1, player) != 0) continue;
        saved = true;
        if (!Holds(prefs, newUser.c_str(), player)) names.push_back(newUser.c_str());
    }
    if (saved && !Holds(prefs, "timelessmode", player)) names.push_back("timelessmode");
    std::sort(names.begin(), names.end());
    return names;
}

bool PrefsCut::HoldsSavedGame(const TPrefs& prefs, int player) {
    return HoldsSavedGameIn(prefs, player, false) || HoldsSavedGameIn(prefs, player, true);
}

bool PrefsCut::Check(TPrefs& prefs) {
    if (!prefs.Unchecked()) return false;
    const int players = static_cast<int>(prefs.GetNumUsers());
    const int current = prefs.GetInt("curuser", -1, -1);
    std::string found, told;
    if (current >= players) {
        // A current player beyond the players would play games that are never saved: the
        // last player the file still holds is current instead.
        found = "the current player " + std::to_string(current) + " is not in it";
        if (players > 0) {
            found += " (player " + std::to_string(players - 1) + " is current instead)";
            prefs.SetInt("curuser", players - 1, -1, false);
        }
        told = "the player who played last could not be read";
    }
    for (int player = 0; player < players; ++player) {
        std::vector<std::string> lacking = Lacking(prefs, player);
        if (lacking.empty()) continue;
        std::string name = ShownName(prefs, player);
        found += (found.empty() ? "" : "; ") + ("player " + std::to_string(player)) +
                 (name.empty() ? "" : " (\"" + LoggableName(name) + "\")") + " lacks " + Listed(lacking);
        // A lost name is told with its stand-in.
        if (name.empty()) continue;
        bool keeps = HoldsSavedGame(prefs, player);
        told += (told.empty() ? "" : ", and ") + ("some of " + name + "'s settings are back to their defaults") +
                (keeps ? " (" + name + "'s saved game is kept)" : "");
    }
    if (found.empty()) return false;
    WriteDbg("TSettings: %s, an older game's file without check values, has lost values the game always writes "
             "(cut off its end, or damaged): %s", prefs.FileName().c_str(), found.c_str());
    prefs.KeepAside("values the game always writes are lost");
    if (!told.empty())
        PlayerNotice::Post(PlayerNotice::kPlayersCut, ("Part of the players' file was lost: " + told + ".").c_str());
    return true;
}

#include "game/shell/namerepair.h"

#include <cstring>
#include <vector>

#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/platform/prefs.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/shell/playernotice.h"
#include "game/shell/prefscut.h"
#include "game/shell/settings.h"

namespace {
// The first "Player <n>" from the player's own number (counted from 1) that no other player
// is called.
str StandIn(const std::vector<str>& names, size_t player) {
    for (size_t n = player + 1;; ++n) {
        str name = str::getFormatted("Player %zu", n);
        bool taken = false;
        for (size_t i = 0; i < names.size(); ++i) taken = taken || (i != player && TSettings::ComparedName(names[i]) == TSettings::ComparedName(name));
        if (!taken) return name;
    }
}

// "a", "a and b", "a, b and c", each quoted.
str Listed(const std::vector<str>& names) {
    str list;
    for (size_t k = 0; k < names.size(); ++k)
        list += str(k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + "\"" + names[k] + "\"";
    return list;
}

// What the players are told: what the renamed players are called now, and which of them
// keep a saved game.
str Notice(const std::vector<str>& standIns, const std::vector<bool>& keeps) {
    std::vector<str> keepers;
    for (size_t k = 0; k < standIns.size(); ++k)
        if (keeps[k]) keepers.push_back(standIns[k]);
    if (standIns.size() == 1)
        return str("A player's name could not be read. The player is now called ") + Listed(standIns) +
               (keepers.empty() ? "." : " and keeps their saved game.");
    str text = str::getFormatted("%zu players' names could not be read. They are now called ", standIns.size()) +
               Listed(standIns);
    if (keepers.size() == standIns.size()) return text + " and keep their saved games.";
    if (keepers.empty()) return text + ".";
    return text + "; " + Listed(keepers) + (keepers.size() == 1 ? " keeps a saved game." : " keep their saved games.");
}
}  // namespace

const char* NameRepair::Damage(const std::string* value) {
    if (!value) return "it is missing";
    size_t length = strnlen(value->data(), value->size());
    // The writer keeps a name as its text and one 0 byte.
    if (length + 1 != value->size()) return "it is garbled";
    if (length == 0) return "it is empty";
    // A name that ends in a character cut short (by an older game) is shown without it.
    str text = HighScoreManager::WithoutCutCharacter(str(value->data(), length));
    if (text.empty()) return "it is not readable text";
    if (!HighScoreManager::IsReadableName(text.c_str(), text.length())) return "it is not readable text";
    // What the name entry refuses: a character that changes how the name reads (a
    // right-to-left override turns it round in the chooser and the high scores).
    if (!IsPlainText(text.c_str(), text.length())) return "it holds a format character";
    if (text.c_str()[0] == ' ') return "it starts with a blank";
    return nullptr;
}

str NameRepair::Escaped(const std::string& bytes) { return str(LoggableName(bytes).c_str()); }

int NameRepair::Repair(TPrefs& prefs) {
    size_t count = prefs.GetNumUsers();
    std::vector<str> names(count);
    std::vector<const char*> damage(count, nullptr);
    std::vector<std::string> values(count);
    std::vector<bool> missing(count, false);
    for (size_t i = 0; i < count; ++i) {
        int player = static_cast<int>(i);
        int size = prefs.GetBinary("name", nullptr, 0, player);
        if (size >= 0) {
            values[i].resize(static_cast<size_t>(size));
            prefs.GetBinary("name", values[i].data(), static_cast<unsigned>(size), player);
        }
        missing[i] = size < 0;
        damage[i] = Damage(missing[i] ? nullptr : &values[i]);
        if (damage[i]) continue;
        names[i] = str(values[i].c_str());
        // A longer name (from a game that did not cut names) is kept as a name is stored.
        str stored = TSettings::StoredName(names[i]);
        if (stored == names[i]) continue;
        WriteDbg("TSettings: the name of player %zu is longer than the %d letters a name is kept in; it is cut to \"%s\"",
                 i, TSettings::kMaxNameLetters, Escaped(std::string(stored.c_str())).c_str());
        names[i] = stored;
        prefs.SetStr("name", stored, static_cast<int>(i), false);
    }
    std::vector<str> standIns;
    // Whether each stand-in still holds a saved game: a cut that took a name took what the
    // file held after it, the saved game among it, so the notice promises only what is kept.
    std::vector<bool> keeps;
    for (size_t i = 0; i < count; ++i) {
        if (!damage[i]) continue;
        // Every stand-in differs from every name, the other stand-ins included.
        names[i] = StandIn(names, i);
        standIns.push_back(names[i]);
        keeps.push_back(PrefsCut::HoldsSavedGame(prefs, static_cast<int>(i)));
        str found = missing[i] ? str() : str(" (\"") + Escaped(values[i]) + "\")";
        WriteDbg("TSettings: the name of player %zu is damaged: %s%s; the player is kept%s and is called \"%s\"",
                 i, damage[i], found.c_str(), keeps.back() ? " with their saved game" : " (no saved game is left)",
                 names[i].c_str());
        prefs.SetStr("name", names[i], static_cast<int>(i), false);
        // Renamed, the player may take back a name only a row of high scores holds: most
        // likely their own, lost with the damage (TSettings::IsNameInUse).
        prefs.SetInt(TSettings::kNameRepairedKey, 1, static_cast<int>(i), false);
    }
    if (standIns.empty()) return 0;
    // The name as it was found stays in the file kept aside.
    if (!prefs.FoundDamaged()) prefs.KeepAside("a player's name");
    PlayerNotice::Post(PlayerNotice::kNameDamaged, Notice(standIns, keeps));
    return static_cast<int>(standIns.size());
}

#pragma once
// PrefsCut: tells a cut in a preference file an older game wrote (or values lost to damage in
// it: see TPrefsChunks for the line that names the damage). Such a file holds no check
// value, so the store cannot tell one cut where a value ends from a whole one
// (TPrefs::Unchecked); the game can, by what it always writes:
//   - every player holds the values a new player is made with ("fullscreen", "musiclevel",
//     "name", "soundlevel", "soundoff");
//   - a player who holds a saved game's record (untimed: "SavableGameData_timeless"), or whose
//     "newUser" (untimed: "newUser_timeless") is 0, has saved a game in that mode: its
//     "newUser" and "timelessmode" were written with it;
//   - the current player ("curuser") is one of the players.
// A player's values come in name order and the file ends with the last player, so a cut
// leaves that player without the last of their values, or the current player without a
// slot (the last player it holds is made current then). Such a cut is named in the log, the
// file as found is kept aside, and the player is told once on screen what was lost (a player
// whose name was lost is told so by NameRepair).
// (A cut that takes whole players off the end, none of them the current one, leaves a whole
// file of fewer players: nothing the game writes tells it.) A saved game that was lost is
// told when it is continued (SavableGameData).

#include <string>
#include <vector>

class TPrefs;

class PrefsCut {
public:
    // Looks at a store read without a check value; returns whether values were found cut off.
    // Run before NameRepair, which replaces a lost name.
    static bool Check(TPrefs& prefs);
    // The values player `player` lacks that every player of their kind holds, in name order.
    static std::vector<std::string> Lacking(const TPrefs& prefs, int player);
    // Whether player `player` holds a saved game's record, of either mode.
    static bool HoldsSavedGame(const TPrefs& prefs, int player);
};

#pragma once
// TSettings: the players and their options. The list of players, the current player and
// every player's options live in the encrypted preference store "user:prefs.dat", which
// this object owns (GetPrefs). It applies a player's options to the sound manager and the
// display, offers the player operations of the menu scripts as Lua globals, and carries
// the run-time switches that the shell, the scene and the mini-games share.
//
// Per-player preference keys (integers unless said otherwise):
//   "name" (text), "soundlevel" 750, "musiclevel" 750, "soundoff" 0, "fullscreen" 1,
//   <gameName>"info" 1, "bonuschkbox" 1, "penaltychkbox" 1, "<screen>_tutorials" 1,
//   "timelessmode" 0, "newUser"[_timeless] 1, "SavableGameData"[_timeless] (88 bytes).
// Shared slot (-1): "curuser" -1.
//
// A player whose stored name is damaged gets a stand-in name when the file is read
// (NameRepair).
//
// One instance at a time, made by CreateSettings and deleted by DeleteSettings. Without a
// platform (unit tests) the display, sound and window operations quietly do nothing.

#include "core/foundation/str.h"

class TPrefs;
struct lua_State;

class TSettings {
public:
    static TSettings* CreateSettings();
    static void DeleteSettings();
    static TSettings* GetInstance();

    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // The most players one installation keeps: the player choice shows them all.
    static constexpr int kMaxPlayers = 10;
    // Set on a player whose damaged name was replaced by a stand-in, until they are renamed.
    static constexpr const char* kNameRepairedKey = "namerepaired";
    // The longest name a player can have, in letters (UTF-8 characters, not bytes).
    static constexpr int kMaxNameLetters = 14;
    // A name as it is stored for a player: trailing blanks removed, cut to kMaxNameLetters
    // letters (never inside one), trailing blanks removed again. The high-score table holds
    // it cut further to its field (HighScoreManager::CutName).
    static str StoredName(str name);
    // The form in which two names are one player: the stored forms agree, whatever the case,
    // as the high-score table would hold them (one row per player).
    static str ComparedName(str name);
    // The name a player of this installation goes by whose name the high-score table holds
    // as `tableName` (the table's field may be shorter than a name with accents); the table's
    // own text when no player's name is cut to it.
    str FullName(str tableName);

    // The preference store; never null while the instance lives.
    TPrefs* GetPrefs() const { return mPrefs; }

    // --- Bound to Lua globals of the same names -------------------------------------------
    bool ToggleFullScreen();
    void ToggleSoundMute();
    void SetCurrentGameMode(int mode);
    int GetNumUsers();
    // False (nothing stored, a debug line) when the list already holds kMaxPlayers or
    // the name holds a control character; the name is stored in its StoredName form.
    bool CreateNewUser(str name);
    void SetCurrentUser(int player);
    int GetCurrentUser();
    // The name is stored in its StoredName form; one with a control character is refused.
    void ChangeCurrentUserName(str name);
    // Player `player` (any player, not only the current one) is called `name` from now on:
    // their saved game, options and high-score row stay theirs. False, with a debug line and
    // nothing changed, when there is no such player or the name is invalid or another's.
    bool RenameUser(int player, str name);
    void DeleteUser(int player);
    void SetWindowText(str windowName, str text);
    // Whether `name` is another player's (`all`: any player's, `player`'s own included) or a
    // row's of the high scores. A player whose damaged name was replaced may take a name
    // only a row holds (their own row, most likely, under the name that was lost).
    bool IsNameInUse(str name, int player, bool all);
    // Empty, starting with a blank, or not plain text (IsPlainText: a control or format
    // character, or bytes of no character).
    bool IsNameInvalid(str name);
    bool IsPauseScreenDisabled() { return mPauseScreenDisabled; }
    bool IsMainMenu() { return mIsMainMenu; }
    str GetLowerCase(str text);
    str GetGame();
    void PopAllChildWindows();
    void ToggleSaveInfo();
    void ToggleForcedBonusHelp();
    void ToggleForcedPenaltyHelp();

    // --- Not bound --------------------------------------------------------------------------
    str GetCurrentUserName();
    str GetUserName(int player);
    bool IsFullScreen();
    void SetFullScreen(bool on);
    void UpdateFullScreen();
    void SetSoundForCurrentUser();
    void InitGameToSettings();
    void ResetOptions();

    // A current player's integer option (its slot, or the shared slot without a player),
    // and writing one (saved at once).
    int GetUserInt(str key, int defaultValue);
    void SetUserInt(str key, int value);

    // Run-time switches (not stored).
    void SetPauseScreenDisabled(bool disabled) { mPauseScreenDisabled = disabled; }
    void SetMainMenu(bool isMainMenu) { mIsMainMenu = isMainMenu; }
    void SetGameName(str name) { mGameName = name; }
    str GetGameName() const { return mGameName; }
    int GetCurrentGameMode() const { return mGameMode; }

    // The Lua state of the window manager's script, or null when there is none.
    static lua_State* ScriptState();
    // Sets a global of the window script to nil (nothing without a script).
    static void UnbindGlobal(const char* name);

private:
    TSettings();
    void BindLuaGlobals();

    TPrefs* mPrefs = nullptr;
    int mGameMode = 0;
    bool mPauseScreenDisabled = true;
    bool mIsMainMenu = true;
    str mGameName;
};

extern TSettings* gSettings;

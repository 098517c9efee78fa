/*
 * Keeps the players and their options in the preference store and offers them to the window script
 * as Lua globals. The constructor binds the globals, opens the store and has it checked and
 * repaired; CreateSettings then applies the current player through SetCurrentUser, which sets the
 * sound, the display and the owner of the saved game. Options belong to the player numbered in
 * "curuser", where -1 means no player. Names are shortened by StoredName before they are stored
 * and compared in the form ComparedName gives, against the other players and the high-score table.
 */
#include "game/shell/settings.h"

#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/platform/prefs.h"
#include "game/shell/namerepair.h"
#include "game/shell/prefscut.h"
#include "game/shell/savefailure.h"
#include "core/script/lpcd.h"
#include "core/sound/soundmanager.h"
#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "core/window/text.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"

TSettings* gSettings = nullptr;

namespace {
// The bound Lua globals, in the order they are registered.
const char* const kLuaGlobals[] = {
    "ToggleFullScreen",  "ToggleSoundMute",     "SetCurrentGameMode", "GetNumUsers",
    "CreateNewUser",     "SetCurrentUser",      "GetCurrentUser",     "ChangeCurrentUserName",
    "DeleteUser",        "SetWindowText",       "IsNameInUse",        "IsNameInvalid",
    "IsPauseScreenDisabled", "IsMainMenu",      "GetLowerCase",       "GetGame",
    "PopAllChildWindows", "ToggleSaveInfo",     "ToggleForcedBonusHelp", "ToggleForcedPenaltyHelp",
    "RenameUser",
};

// Dialogs that can lie over a game screen, closed in this order.
const char* const kChildDialogs[] = {
    "help",        "timerExpiryDialog",         "okDialog",       "optionsmenu",
    "pausemenu",   "penaltyForcedHelp",         "SimonRetryMessageDialog",
    "SaveInfoDialog", "SimonFailureMessageDialog", "SimonSucessMessageDialog",
    "skipWindow",  "yesNoDialog",               "bonusForcedHelp", "creditswindow",
};

// Only spaces at the end go, so a name made of nothing but spaces becomes empty.
str TrimTrailingBlanks(str s) {
    unsigned n = s.length();
    while (n > 0 && s.c_str()[n - 1] == ' ') --n;
    return n == s.length() ? s : s.substr(0, static_cast<int>(n));
}

str Lower(str s) {
    s.downcase();
    return s;
}

// A name is text as the name entry writes it: well-formed UTF-8 without control or format
// characters (a right-to-left override would turn the name round in every list it is in).
bool IsNotPlainText(const str& name) { return !IsPlainText(name.c_str(), name.length()); }


// The name's first `letters` UTF-8 characters (a byte of no character counts as one).
str FirstLetters(const str& name, int letters) {
    const char* p = name.c_str();
    const size_t n = name.length();
    size_t at = 0;
    for (int i = 0; i < letters && at < n; ++i) {
        uint32_t code = 0;
        // Advancing by whole characters keeps the cut from splitting one: with a limit of 2, a
        // name of three two-byte letters is cut after byte 4. The step of 1 for a malformed byte
        // keeps the loop moving.
        size_t length = Utf8Character(p + at, n - at, &code);
        at += length ? length : 1;
    }
    return at >= n ? name : str(p, static_cast<unsigned long>(at));
}

// Searches the topmost modal window alone; a dialog lying beneath another is not found.
TWindow* TopModalChild(str name) {
    TWindowManager* wm = TWindowManager::GetInstance();
    TModalWindow* top = wm ? wm->GetTopModalWindow() : nullptr;
    return top ? top->GetChildWindow(name, -1) : nullptr;
}
}  // namespace

// --- Instance ---------------------------------------------------------------------------

TSettings* TSettings::CreateSettings() {
    // The old instance must go first: its destructor sets the Lua globals to nil, which would undo
    // the bindings of the new one.
    DeleteSettings();
    gSettings = new TSettings();
    // Setting the stored player again looks redundant, but it is what applies their volume and
    // display mode and tells SavableGameData who they are.
    gSettings->SetCurrentUser(gSettings->GetCurrentUser());
    return gSettings;
}

void TSettings::DeleteSettings() {
    delete gSettings;
    gSettings = nullptr;
}

TSettings* TSettings::GetInstance() { return gSettings; }

TSettings::TSettings() {
    BindLuaGlobals();
    // Installed before the store is made, so that a save failing during the check or the repair
    // below is reported too.
    TPrefs::SetSaveFailedHook(&SaveFailure::Report);
    mPrefs = new TPrefs(true);
    PrefsCut::Check(*mPrefs);
    NameRepair::Repair(*mPrefs);
}

TSettings::~TSettings() {
    // The globals hold closures on this object, so they must not outlive it.
    for (const char* name : kLuaGlobals) UnbindGlobal(name);
    delete mPrefs;
}

lua_State* TSettings::ScriptState() {
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    return script ? script->GetLuaState() : nullptr;
}

void TSettings::UnbindGlobal(const char* name) {
    lua_State* L = ScriptState();
    if (!L) return;
    lua_pushstring(L, name);
    lua_pushnil(L);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

// The window script must exist by now, or nothing is bound. A name registered here must also stand
// in kLuaGlobals, or the destructor leaves Lua with a closure on a deleted object.
void TSettings::BindLuaGlobals() {
    lua_State* L = ScriptState();
    if (!L) return;
    using LPCD::Register;
    Register(L, "ToggleFullScreen", this, &TSettings::ToggleFullScreen);
    Register(L, "ToggleSoundMute", this, &TSettings::ToggleSoundMute);
    Register(L, "SetCurrentGameMode", this, &TSettings::SetCurrentGameMode);
    Register(L, "GetNumUsers", this, &TSettings::GetNumUsers);
    Register(L, "CreateNewUser", this, &TSettings::CreateNewUser);
    Register(L, "SetCurrentUser", this, &TSettings::SetCurrentUser);
    Register(L, "GetCurrentUser", this, &TSettings::GetCurrentUser);
    Register(L, "ChangeCurrentUserName", this, &TSettings::ChangeCurrentUserName);
    Register(L, "DeleteUser", this, &TSettings::DeleteUser);
    Register(L, "SetWindowText", this, &TSettings::SetWindowText);
    Register(L, "IsNameInUse", this, &TSettings::IsNameInUse);
    Register(L, "IsNameInvalid", this, &TSettings::IsNameInvalid);
    Register(L, "IsPauseScreenDisabled", this, &TSettings::IsPauseScreenDisabled);
    Register(L, "IsMainMenu", this, &TSettings::IsMainMenu);
    Register(L, "GetLowerCase", this, &TSettings::GetLowerCase);
    Register(L, "GetGame", this, &TSettings::GetGame);
    Register(L, "PopAllChildWindows", this, &TSettings::PopAllChildWindows);
    Register(L, "ToggleSaveInfo", this, &TSettings::ToggleSaveInfo);
    Register(L, "ToggleForcedBonusHelp", this, &TSettings::ToggleForcedBonusHelp);
    Register(L, "ToggleForcedPenaltyHelp", this, &TSettings::ToggleForcedPenaltyHelp);
    Register(L, "RenameUser", this, &TSettings::RenameUser);
}

// --- Players ----------------------------------------------------------------------------

int TSettings::GetNumUsers() { return static_cast<int>(mPrefs->GetNumUsers()); }

int TSettings::GetCurrentUser() { return mPrefs->GetInt("curuser", -1, -1); }

void TSettings::SetCurrentUser(int player) {
    // Numbers past the last player are refused, but a negative one passes: it records that there
    // is no current player, and the volumes are then left as they are.
    if (player >= GetNumUsers()) return;
    mPrefs->SetInt("curuser", player, -1, true);
    if (player >= 0) SetSoundForCurrentUser();
    // The game in memory was the player's before (the same number may now be another
    // player, after a deletion): it must never be saved as this player's.
    SavableGameData::GetInstance()->ForgetGame();
    SavableGameData::GetInstance()->SetCurrentUserID(static_cast<unsigned>(player));
    if (TPlatform* platform = TPlatform::GetInstance()) {
        // A player without a stored choice keeps the mode the display is in now.
        int f = mPrefs->GetInt("fullscreen", platform->IsFullscreen() ? 1 : 0, player);
        platform->SetDisplay(800, 600, f == 1);
    }
}

str TSettings::StoredName(str name) {
    // The cut can expose a blank inside the name, hence the second trim: with a limit of 5
    // letters, "Anna Maria" becomes "Anna " and then "Anna".
    return TrimTrailingBlanks(FirstLetters(TrimTrailingBlanks(name), kMaxNameLetters));
}

// Names that differ only in case, or only beyond the length the high-score table keeps, count as
// the same, since their rows in the table could not be told apart reliably.
str TSettings::ComparedName(str name) { return Lower(HighScoreManager::CutName(StoredName(name))); }

str TSettings::FullName(str tableName) {
    if (tableName.empty()) return tableName;
    // The current player first: their row is the one a score was just written to.
    const int n = GetNumUsers();
    const int current = GetCurrentUser();
    for (int i = -1; i < n; ++i) {
        const int player = i < 0 ? current : i;
        // Skips the first round when there is no current player, or when the stored number fits no
        // player.
        if (player < 0 || player >= n) continue;
        str name = GetUserName(player);
        // The table holds shortened names, so the player's name is cut the same way before
        // comparing. A row that matches no player keeps its table name.
        if (HighScoreManager::CutName(name) == tableName) return name;
    }
    return tableName;
}

bool TSettings::CreateNewUser(str name) {
    if (GetNumUsers() >= kMaxPlayers) {
        WriteDbg("TSettings: there are already %d players; no new player is made", kMaxPlayers);
        return false;
    }
    if (IsNotPlainText(name)) {
        WriteDbg("TSettings: a name with a control or format character (or bytes of no character) is refused");
        return false;
    }
    name = StoredName(name);
    // Players are numbered from 0, so the count is the next free number: with two players, 0 and
    // 1, the new one is 2.
    int n = GetNumUsers();
    // The new player inherits the current player's sound settings, which must be read before
    // SetCurrentUser changes who that is.
    int current = GetCurrentUser();
    int sound = mPrefs->GetInt("soundlevel", 750, current);
    int music = mPrefs->GetInt("musiclevel", 750, current);
    int off = mPrefs->GetInt("soundoff", 0, current);
    bool full = IsFullScreen();
    // The new player's values reach the disk together, with "curuser" (SetCurrentUser).
    mPrefs->SetStr("name", name, n, false);
    mPrefs->SetInt("soundlevel", sound, n, false);
    mPrefs->SetInt("musiclevel", music, n, false);
    mPrefs->SetInt("soundoff", off, n, false);
    mPrefs->SetInt("fullscreen", full ? 1 : 0, n, false);
    // Must follow the writes above: they create the player's slot, and SetCurrentUser ignores a
    // number that is not below the count.
    SetCurrentUser(n);
    ScoreManager::GetScoreMgr()->SetTotalTime(0);
    ScoreManager::GetScoreMgr()->SetTotalScore(0);
    SavableGameData::GetInstance()->SetCurrentUserID(static_cast<unsigned>(n));
    return true;
}

void TSettings::DeleteUser(int player) {
    if (player >= 0) mPrefs->DeleteUser(static_cast<unsigned>(player));
    // The players behind the deleted one move down a number. Of three players, deleting 1 makes
    // the former player 2 current under number 1; deleting 2 leaves a count of 2, so player 1
    // becomes current. Deleting the last remaining player gives -1, no player.
    SetCurrentUser(player == GetNumUsers() ? player - 1 : player);
}

// A stored name that was cut inside its last character is shown (and matched) without it.
str TSettings::GetUserName(int player) {
    return HighScoreManager::WithoutCutCharacter(mPrefs->GetStr("name", "", player));
}

str TSettings::GetCurrentUserName() { return GetUserName(mPrefs->GetInt("curuser", 0, -1)); }

void TSettings::ChangeCurrentUserName(str name) {
    if (IsNotPlainText(name)) {
        WriteDbg("TSettings: a name with a control or format character (or bytes of no character) is refused");
        return;
    }
    name = StoredName(name);
    HighScoreManager::GetInstance()->ChangeUserName(name);
    int player = mPrefs->GetInt("curuser", 0, -1);
    // A name for no player would create an empty player slot.
    if (player < 0 || player >= GetNumUsers()) return;
    mPrefs->SetStr("name", name, player, true);
}

bool TSettings::RenameUser(int player, str name) {
    if (player < 0 || player >= GetNumUsers()) {
        WriteDbg("TSettings: there is no player %d to rename", player);
        return false;
    }
    // Passing false for `all` lets a player keep their own name in another spelling, such as
    // "anna" for "Anna".
    if (IsNameInvalid(name) || IsNameInUse(name, player, false)) {
        WriteDbg("TSettings: player %d is not renamed: the name is empty, starts with a blank, holds a control "
                 "or format character or is taken",
                 player);
        return false;
    }
    name = StoredName(name);
    // The old name is read from the store here, so this has to come before the new one is written.
    HighScoreManager::GetInstance()->ChangeUserName(GetUserName(player), name);
    // Ends the exemption that IsNameInUse grants a repaired name. It is not saved by itself but
    // goes to disk with the name below.
    mPrefs->SetInt(kNameRepairedKey, 0, player, false);
    mPrefs->SetStr("name", name, player, true);
    return true;
}

// StoredName trims only the end, so a leading blank has to be refused here; this also catches a
// name made only of blanks.
bool TSettings::IsNameInvalid(str name) { return name.empty() || name.c_str()[0] == ' ' || IsNotPlainText(name); }

bool TSettings::IsNameInUse(str name, int player, bool all) {
    str wanted = ComparedName(name);
    // With `all` false the player's own name is free to them; with `all` true it counts as taken
    // like the others.
    if (!all && ComparedName(GetUserName(player)) == wanted) return false;
    int n = GetNumUsers();
    for (int i = 0; i < n; ++i)
        if (ComparedName(GetUserName(i)) == wanted) return true;
    // A player whose name was damaged may rename to a name only the high scores hold.
    if (!all && player >= 0 && player < n && mPrefs->GetInt(kNameRepairedKey, 0, player)) return false;
    return HighScoreManager::GetInstance()->IsNameInUse(StoredName(name));
}

str TSettings::GetLowerCase(str text) { return TrimTrailingBlanks(Lower(text)); }

void TSettings::SetCurrentGameMode(int mode) {
    // Other values are ignored, and the earlier mode stays.
    if (mode == 0 || mode == 1) mGameMode = mode;
}

// --- Options ----------------------------------------------------------------------------

int TSettings::GetUserInt(str key, int defaultValue) { return mPrefs->GetInt(key, defaultValue, GetCurrentUser()); }

void TSettings::SetUserInt(str key, int value) { mPrefs->SetInt(key, value, GetCurrentUser(), true); }

void TSettings::SetSoundForCurrentUser() {
    int p = GetCurrentUser();
    int s = mPrefs->GetInt("soundlevel", 750, p);
    int m = mPrefs->GetInt("musiclevel", 750, p);
    TSoundManager* sound = TSoundManager::GetInstance();
    if (!sound) return;
    // Levels are stored in thousandths, so the default of 750 gives a volume of 0.75. Types 1000
    // and 0 follow the sound level, type 1001 the music level.
    sound->SetTypeVolume(1000, s / 1000.0f);
    sound->SetTypeVolume(0, s / 1000.0f);
    sound->SetTypeVolume(1001, m / 1000.0f);
    // Muting acts on the overall volume, so the separate levels survive it.
    sound->SetVolume(mPrefs->GetInt("soundoff", 0, p) != 0 ? 0.0f : 1.0f);
}

void TSettings::ToggleSoundMute() {
    int p = GetCurrentUser();
    // Turns 0 into 1 and 1 into 0.
    int v = (mPrefs->GetInt("soundoff", 0, p) + 1) % 2;
    TGameState* state = TGameState::GetInstance();
    if (state) state->SetState(TGameState::kMute, v);
    mPrefs->SetInt("soundoff", v, p, true);
    // The game state's own answer decides the volume, whatever the new flag says; the flag is used
    // only when there is no game state.
    bool muted = state ? state->QueryMuteGame() : v != 0;
    if (TSoundManager* sound = TSoundManager::GetInstance()) sound->SetVolume(muted ? 0.0f : 1.0f);
}

void TSettings::InitGameToSettings() {
    // Unlike in SetCurrentUser, a player without a stored choice gets full screen here.
    int f = GetUserInt("fullscreen", 1);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplay(800, 600, f == 1);
    SavableGameData::GetInstance()->UpdateTimelessMode();
    SetSoundForCurrentUser();
}

bool TSettings::IsFullScreen() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->IsFullscreen();
}

void TSettings::SetFullScreen(bool on) { SetUserInt("fullscreen", on ? 1 : 0); }

bool TSettings::ToggleFullScreen() {
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform) return false;
    bool on = !platform->IsFullscreen();
    // The choice is stored only after the switch succeeded, so the preference does not claim a
    // mode the display refused.
    if (!platform->SetFullscreen(on)) return false;
    SetFullScreen(on);
    return true;
}

void TSettings::UpdateFullScreen() {
    bool on = IsFullScreen();
    // Here the display leads: its actual mode is written to the preference and shown on the
    // "fullscreen" button, if the top window has one.
    SetFullScreen(on);
    if (TButton* button = TWindow::GetCast<TButton>(TopModalChild("fullscreen"))) button->SetOn(on);
}

void TSettings::ToggleSaveInfo() {
    // The flag is kept per game name and per player. One never written counts as 1, so the first
    // toggle stores 0.
    str key = mGameName + "info";
    SetUserInt(key, GetUserInt(key, 1) ^ 1);
}

str TSettings::GetGame() {
    if (mGameName.empty()) return str();
    // Returns the game's name while its info flag is on and an empty string once it is off, so the
    // caller learns both from one value.
    return GetUserInt(mGameName + "info", 1) == 1 ? mGameName : str();
}

// As with the info flag, a missing value counts as on and the first toggle turns it off.
void TSettings::ToggleForcedBonusHelp() { SetUserInt("bonuschkbox", GetUserInt("bonuschkbox", 1) ^ 1); }

void TSettings::ToggleForcedPenaltyHelp() { SetUserInt("penaltychkbox", GetUserInt("penaltychkbox", 1) ^ 1); }

void TSettings::ResetOptions() {
    int p = GetCurrentUser();
    // Only the last of the four writes saves, so the defaults reach the disk together. The running
    // volume and display mode are not changed here.
    mPrefs->SetInt("soundlevel", 750, p, false);
    mPrefs->SetInt("musiclevel", 750, p, false);
    mPrefs->SetInt("soundoff", 0, p, false);
    mPrefs->SetInt("fullscreen", 1, p, true);
}

// --- Windows ----------------------------------------------------------------------------

void TSettings::PopAllChildWindows() {
    TWindowManager* wm = TWindowManager::GetInstance();
    if (!wm) return;
    for (const char* name : kChildDialogs) wm->PopModal(name);
}

void TSettings::SetWindowText(str windowName, str text) {
    // Does nothing when the top modal window has no child of that name or the child is not a
    // TText.
    if (TText* window = TWindow::GetCast<TText>(TopModalChild(windowName))) window->SetText(text);
}

/*
 * Steps the player through an ordered list of screens read from an XML file, each a Lua script
 * path paired with an information string. Finishing, skipping or choosing a screen leads to
 * MoveOn, which advances the current index, resets and saves the per-screen state, then opens the
 * next script through the window script, or the high-score screen once the list is used up. A
 * saved game enters at its stored index instead. The index is shared by nearly all of this and may
 * stand one step outside the list at either end, so the public entry points check it before use.
 */
#include "game/hiddenobject/levelselector.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/sound/sound.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/playernotice.h"
#include "game/shell/settings.h"

namespace {
LevelSelector* gLevelSelector = nullptr;
}

LevelSelector* LevelSelector::GetInstance() {
    if (!gLevelSelector) gLevelSelector = new LevelSelector();
    return gLevelSelector;
}

// Pointers taken from GetInstance before this call dangle afterwards; the next GetInstance builds
// a fresh selector with no game flow loaded.
void LevelSelector::ResetInstance() {
    delete gLevelSelector;
    gLevelSelector = nullptr;
}

LevelSelector::LevelSelector() {
    mMusic = TSound::Get(kMenuMusic, false, 1001);
    // The configuration value alone; the start-up code adds its command line.
    if (TPlatform::GetConfig("developer", "0").to_int() != 0) SetDeveloperMode(true);
}

LevelSelector::~LevelSelector() = default;

bool LevelSelector::LoadGameFlow(const char* file) {
    TXmlNode doc;
    doc.ParseFile(file);
    if (!doc.GetDamage().empty()) {
        WriteDbg("LevelSelector: %s is damaged: %s; no game can be started or continued until it is mended, and "
                 "saved games are kept",
                 file, doc.GetDamage().c_str());
        // Set for a damaged file alone, so callers can tell it from a file that parses but lacks
        // the GameFlow node, which also returns false.
        mFlowDamaged = true;
        return false;
    }
    TXmlNode* root = doc.GetChild("GameFlow");
    if (!root) {
        WriteDbg("LevelSelector: %s has no GameFlow; the game flow is empty", file);
        return false;
    }
    str name;
    TXmlNode* child = nullptr;
    root->ResetChildren();
    while (root->GetNextChild(&name, &child)) {
        if (name != "Screen") continue;
        // Both lists grow together, one entry per Screen node, so a single index serves both and
        // the range checks need only one count.
        mFlow.Script.push_back(child->GetChildContent("Script"));
        mFlow.Information.push_back(child->GetChildContent("Information"));
    }
    return true;
}

str LevelSelector::GetLevelInfo() const {
    // The index is -1 before the first screen and equals the count after the last; both give an
    // empty string here.
    if (mCurrent < 0 || mCurrent >= GetLevelCount()) return str();
    return mFlow.Information[static_cast<size_t>(mCurrent)];
}

// Unlike the overload without an argument, this returns the script path, not the information
// string, and an index out of range falls back to screen 0.
str LevelSelector::GetLevelInfo(int i) const {
    if (mFlow.Script.empty()) return str();
    if (i < 0 || i >= GetLevelCount()) i = 0;
    return mFlow.Script[static_cast<size_t>(i)];
}

// Counts the screens up to and including the current one that use the same script, so the result
// starts at 1. With scripts A, B, A and index 2 it returns 2; outside the list it returns 0.
int LevelSelector::GetGameInstanceIndex() const {
    if (mCurrent < 0 || mCurrent >= GetLevelCount()) return 0;
    const str& script = mFlow.Script[static_cast<size_t>(mCurrent)];
    int count = 0;
    for (int i = 0; i <= mCurrent; ++i)
        if (mFlow.Script[static_cast<size_t>(i)] == script) ++count;
    return count;
}

str LevelSelector::SwapToModalText(str script) {
    // The text ends up inside a single-quoted Lua string, so a backslash, quote or line break left
    // as it is would end or alter that string. The script a'b becomes SwapToModal('a\'b');
    str quoted;
    for (const char* p = script.c_str(); *p; ++p) {
        switch (*p) {
        case '\\': quoted += "\\\\"; break;
        case '\'': quoted += "\\'"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        default: quoted += *p;
        }
    }
    return "SwapToModal('" + quoted + "');";
}

void LevelSelector::RunScript(str text) {
    TWindowManager* wm = TWindowManager::GetInstance();
    TScript* script = wm ? wm->GetScript() : nullptr;
    if (!script) {
        WriteDbg("LevelSelector: no window script to run %s", text.c_str());
        return;
    }
    script->DoLuaString(text, -1, 0);
}

void LevelSelector::ChangeToNextLevel() { MoveOn(); }

// The high-score table is written at every change of screen, not only when the game
// ends: a game that is killed keeps the scores reached. The running score is entered first,
// since a resumed screen (a room saved complete) may finish without a find that would
// enter it.
void LevelSelector::SaveHighScores() {
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return;
    HighScoreManager* table = HighScoreManager::GetInstance();
    table->LogScore(ScoreManager::GetScoreMgr()->GetTotalScore());
    table->SaveIfChanged();
}

bool LevelSelector::AdvanceAndSave() {
    ++mCurrent;
    if (mCurrent >= GetLevelCount()) {
        // Keeps the index at exactly one past the end even when SetLevel was given a larger
        // number, so the range checks elsewhere see a finished game.
        mCurrent = GetLevelCount();
        SaveHighScores();
        // The game is finished: Continue must not play its last screen again.
        WriteDbg("LevelSelector: the game is played to its end; there is nothing to continue");
        SavableGameData::GetInstance()->EndGame();
        return false;
    }
    SavableGameData* save = SavableGameData::GetInstance();
    save->SetPenality(0);
    // Only puts the new index into the save data; SaveGame below writes it out together with the
    // cleared values, so it has to come after all of them.
    SaveCurrentLevel();
    save->SetLevelHint(0);
    save->SetLevelScore(0);
    save->SetLevelQuickFindBonus(0);
    save->SetLevelTimeSaveBonus(0);
    save->SetElapsedTime(0);
    // The objects of the screen before were not found in this one: a game continued here
    // before this screen saved its own choice finds nothing done yet.
    save->ResetHiddenObjectStatus();
    // The save takes its time from the score manager: a new screen starts at 0, so a
    // game stopped before the screen's first save resumes with a fresh clock.
    ScoreManager::GetScoreMgr()->SetTotalTime(0);
    save->SaveGame();
    SaveHighScores();
    return true;
}

void LevelSelector::MoveOn() {
    if (TSettings* settings = TSettings::GetInstance()) settings->PopAllChildWindows();
    if (AdvanceAndSave()) {
        // May come back here through SkipCurrentScreen when the next script is an empty file. The
        // index grows by one on each pass, so the chain stops at the end of the list at the
        // latest.
        OpenCurrentScreen();
        return;
    }
    RunScript(SwapToModalText(kHighScoreScript));
    if (mMusic) {
        // Restarts the music directly, since StartMusic does nothing after its first successful
        // start.
        mMusic->Kill();
        mMusic->Play(true);
    }
}

// Advances and saves as MoveOn does but opens no window, for a game that closes between two
// screens. Called on the last screen, it ends the saved game.
void LevelSelector::SaveMoveOn() {
    if (mCurrent < 0 || mCurrent >= GetLevelCount()) return;
    WriteDbg("LevelSelector: the game ends on the way to the screen %d; it is saved there", mCurrent + 1);
    AdvanceAndSave();
}

// The index must be inside the list. Only a script that opens and has size 0 is skipped here; one
// that cannot be opened is still handed to the window script, whose failure can be reported
// through ScreenScriptFailed.
void LevelSelector::OpenCurrentScreen() {
    const str& file = mFlow.Script[static_cast<size_t>(mCurrent)];
    TFile script;
    if (script.Open(file, kFileRead) && script.Size() == 0) {
        script.Close();
        SkipCurrentScreen("its script is an empty file");
        return;
    }
    script.Close();
    RunScript(SwapToModalText(file));
}

void LevelSelector::SkipCurrentScreen(const char* why) {
    WriteDbg("LevelSelector: the screen %d of the game flow (%s) cannot be shown (%s); it is skipped and the game "
             "goes on with the next screen, where it is saved",
             mCurrent, mFlow.Script[static_cast<size_t>(mCurrent)].c_str(), why);
    // Must come before MoveOn, which changes the index that the notice takes its title from.
    TellSkipped();
    MoveOn();
}

// Each skipped screen is told once in a run; screens skipped before the player has seen the
// notice join it, so a run of skipped screens gives one notice.
void LevelSelector::TellSkipped() {
    // The insert reports false for an index already in the set, so coming to the same bad screen
    // again posts nothing.
    if (!mToldSkipped.insert(mCurrent).second) return;
    if (!PlayerNotice::Pending(PlayerNotice::kScreensSkipped)) mUntoldSkipped.clear();
    mUntoldSkipped.push_back(ScreenTitle(mCurrent));
    PlayerNotice::Post(PlayerNotice::kScreensSkipped, SkippedText(mUntoldSkipped));
}

str LevelSelector::ScreenTitle(int i) const {
    str info = mFlow.Information[static_cast<size_t>(i)], script = mFlow.Script[static_cast<size_t>(i)];
    str lower = info;
    lower.downcase();
    // A room: "HiddenObject/Levels/Study/Level.xml" is the Study.
    const std::string path = info.c_str();
    // 9 is the length of "level.xml"; the longer-than test asks for something in front of it. The
    // match uses the lowercased copy, while the title is cut from the original to keep its
    // capitals.
    if (lower.length() > 9 && std::string(lower.c_str()).ends_with("level.xml")) {
        std::string folder = path.substr(0, path.size() - 9);
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        // With no slash left, find_last_of gives npos and adding 1 wraps to 0, so the whole string
        // is kept. An empty folder falls through to the script tests below.
        folder = folder.substr(folder.find_last_of('/') + 1);
        if (!folder.empty()) return str("the ") + folder.c_str();
    }
    lower = script;
    lower.downcase();
    if (strstr(lower.c_str(), "storyscreen")) return "a story scene";
    // A mini-game: "Concentration/Script/concentration.lua" is the Concentration game.
    const std::string name = script.c_str();
    const size_t slash = name.find('/');
    if (slash != std::string::npos && slash > 0) return str("the ") + name.substr(0, slash).c_str() + " game";
    return "a screen";
}

str LevelSelector::SkippedText(const std::vector<str>& titles) {
    if (titles.empty()) return str();
    str text;
    if (titles.size() == 1) {
        text = titles[0] + "'s data is damaged, so it is skipped.";
    } else {
        text = "The data of ";
        for (size_t i = 0; i < titles.size(); ++i) {
            // Three titles read "The data of the Study, a story scene and a screen is damaged": a
            // comma before the middle ones, "and" before the last.
            if (i > 0) text += i + 1 == titles.size() ? " and " : ", ";
            text += titles[i];
        }
        text += " is damaged, so they are skipped.";
    }
    std::string out = text.c_str();
    // Titles start in lower case, so "the Study's data" needs its first letter raised. The
    // unsigned char cast is required because toupper is undefined for negative char values.
    out[0] = static_cast<char>(toupper(static_cast<unsigned char>(out[0])));
    return out.c_str();
}

void LevelSelector::SetLevel(int i) {
    // ChangeToNextLevel adds one before opening, so the screen shown is i + 1: pass -1 to start at
    // screen 0. Anything lower is treated as -1.
    mCurrent = i < -1 ? -1 : i;
    ChangeToNextLevel();
}

bool LevelSelector::LoadSavedLevel() {
    int level = SavableGameData::GetInstance()->GetLevel();
    if (level < 0) level = 0;
    // Also refuses every save when the game flow is empty, leaving the current index as it was.
    if (level >= GetLevelCount()) {
        WriteDbg("LevelSelector: saved screen %d is not in a game flow of %d screens", level, GetLevelCount());
        return false;
    }
    mCurrent = level;
    mResumed = true;
    OpenCurrentScreen();
    return true;
}

bool LevelSelector::ScreenScriptFailed(str file) {
    if (mCurrent < 0 || mCurrent >= GetLevelCount()) return false;
    str a = mFlow.Script[static_cast<size_t>(mCurrent)], b = file;
    a.downcase();
    b.downcase();
    // Paths are compared without regard to case. A failing script that is not the current screen's
    // returns false and moves nothing, so the caller still has to deal with it.
    if (a != b) return false;
    SkipCurrentScreen("its script failed");
    return true;
}

bool LevelSelector::SkipUnplayableScreen(const char* why) {
    if (mCurrent < 0 || mCurrent >= GetLevelCount()) return false;
    SkipCurrentScreen(why);
    return true;
}

void LevelSelector::SaveCurrentLevel() { SavableGameData::GetInstance()->SetLevel(mCurrent); }

void LevelSelector::StartMusic() {
    if (mMusicStarted) return;
    if (!mMusic) mMusic = TSound::Get(kMenuMusic, false, 1001);
    if (!mMusic) return;
    // Set only once a sound was obtained, so a failed load is tried again on the next call.
    mMusicStarted = true;
    mMusic->Play(true);
}

void LevelSelector::PauseMusic(bool pause) {
    if (mMusic) mMusic->Pause(pause);
}

void LevelSelector::ConfigureDeveloperMode(str commandLine) {
    bool on = TPlatform::GetConfig("developer", "0").to_int() != 0;
    // Whole words of the command line only.
    const char* p = commandLine.c_str();
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        // Trailing blanks produce an empty last word, which matches nothing; "--developer2" does
        // not match either. The switch can only turn the mode on, never override a configuration
        // that enables it.
        if (str(start, static_cast<unsigned long>(p - start)) == "--developer") on = true;
    }
    SetDeveloperMode(on);
}

void LevelSelector::SetDeveloperMode(bool on) {
    mDeveloperMode = on;
    // Leaving the mode clears both aids, since the toggles below ignore calls while it is off and
    // could not switch them off any more.
    if (!on) mMarkedObjects = mFreeHints = false;
    if (on) WriteDbg("LevelSelector: developer mode is on");
}

void LevelSelector::ToggleMarkedObjects() {
    if (mDeveloperMode) mMarkedObjects = !mMarkedObjects;
}

void LevelSelector::ToggleFreeHints() {
    if (mDeveloperMode) mFreeHints = !mFreeHints;
}

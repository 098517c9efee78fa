#include "game/hiddenobject/levelselector.h"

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
#include "game/shell/settings.h"

namespace {
LevelSelector* gLevelSelector = nullptr;
}

LevelSelector* LevelSelector::GetInstance() {
    if (!gLevelSelector) gLevelSelector = new LevelSelector();
    return gLevelSelector;
}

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
        mFlow.Script.push_back(child->GetChildContent("Script"));
        mFlow.Information.push_back(child->GetChildContent("Information"));
    }
    return true;
}

str LevelSelector::GetLevelInfo() const {
    if (mCurrent < 0 || mCurrent >= GetLevelCount()) return str();
    return mFlow.Information[static_cast<size_t>(mCurrent)];
}

str LevelSelector::GetLevelInfo(int i) const {
    if (mFlow.Script.empty()) return str();
    if (i < 0 || i >= GetLevelCount()) i = 0;
    return mFlow.Script[static_cast<size_t>(i)];
}

int LevelSelector::GetGameInstanceIndex() const {
    if (mCurrent < 0 || mCurrent >= GetLevelCount()) return 0;
    const str& script = mFlow.Script[static_cast<size_t>(mCurrent)];
    int count = 0;
    for (int i = 0; i <= mCurrent; ++i)
        if (mFlow.Script[static_cast<size_t>(i)] == script) ++count;
    return count;
}

str LevelSelector::SwapToModalText(str script) {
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

void LevelSelector::ChangeToNextLevel() { MoveOn(true); }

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

void LevelSelector::MoveOn(bool reached) {
    if (TSettings* settings = TSettings::GetInstance()) settings->PopAllChildWindows();
    ++mCurrent;
    if (mCurrent < GetLevelCount()) {
        SavableGameData* save = SavableGameData::GetInstance();
        if (reached) save->ReleaseSaves();
        save->SetPenality(0);
        SaveCurrentLevel();
        save->SetLevelHint(0);
        save->SetLevelScore(0);
        save->SetLevelQuickFindBonus(0);
        save->SetLevelTimeSaveBonus(0);
        save->SetElapsedTime(0);
        // The save takes its time from the score manager: a new screen starts at 0, so a
        // game stopped before the screen's first save resumes with a fresh clock.
        ScoreManager::GetScoreMgr()->SetTotalTime(0);
        save->SaveGame();
        SaveHighScores();
        OpenCurrentScreen();
        return;
    }
    if (mCurrent > GetLevelCount()) mCurrent = GetLevelCount();
    SaveHighScores();
    RunScript(SwapToModalText(kHighScoreScript));
    if (mMusic) {
        mMusic->Kill();
        mMusic->Play(true);
    }
}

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
             "goes on with the next screen, the saved game staying at the screen the player reached",
             mCurrent, mFlow.Script[static_cast<size_t>(mCurrent)].c_str(), why);
    SavableGameData::GetInstance()->HoldSaves();
    MoveOn(false);
}

void LevelSelector::SetLevel(int i) {
    mCurrent = i < -1 ? -1 : i;
    ChangeToNextLevel();
}

bool LevelSelector::LoadSavedLevel() {
    int level = SavableGameData::GetInstance()->GetLevel();
    if (level < 0) level = 0;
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
        if (str(start, static_cast<unsigned long>(p - start)) == "--developer") on = true;
    }
    SetDeveloperMode(on);
}

void LevelSelector::SetDeveloperMode(bool on) {
    mDeveloperMode = on;
    if (!on) mMarkedObjects = mFreeHints = false;
    if (on) WriteDbg("LevelSelector: developer mode is on");
}

void LevelSelector::ToggleMarkedObjects() {
    if (mDeveloperMode) mMarkedObjects = !mMarkedObjects;
}

void LevelSelector::ToggleFreeHints() {
    if (mDeveloperMode) mFreeHints = !mFreeHints;
}

#pragma once
// LevelSelector: the position in the game flow ("gameflow.xml": GameFlow/Screen with a
// Script and an Information each), the menu music and the developer switches. It moves
// the player on by asking the window script to swap the top modal window for the next
// screen's script, resetting and saving the per-level parts of the saved game on the way.
//
// Developer mode is off unless the configuration value "developer" (settings.xml) is not
// 0 (read when the instance is built) or the command line holds "--developer" (the
// start-up code passes it to ConfigureDeveloperMode); the other two switches only toggle
// while it is on.

#include <memory>
#include <set>
#include <vector>

#include "core/foundation/str.h"

class TSound;

class LevelSelector {
public:
    struct GameFlow {
        std::vector<str> Script;
        std::vector<str> Information;
    };

    static constexpr const char* kMenuMusic = "HiddenObject/Audio/Music/mainmenumusic.ogg";
    static constexpr const char* kHighScoreScript = "HiddenObject/Script/hiscore.lua";

    // Built on first use: menu music fetched, current -1, switches off (developer mode
    // on when the configuration value "developer" is not 0).
    static LevelSelector* GetInstance();
    // Deletes the instance (tests); the next GetInstance builds a fresh one.
    static void ResetInstance();

    ~LevelSelector();
    LevelSelector(const LevelSelector&) = delete;
    LevelSelector& operator=(const LevelSelector&) = delete;

    // Appends every Screen of the file to the flow; false (with a debug line) when the
    // file has no GameFlow or is damaged. A damaged file (cut short, flipped bytes: see
    // TXmlNode::ParseFile) may still give screens, but not the whole flow: the game it
    // would play ends early at the high scores, so the flow is not played at all.
    bool LoadGameFlow(const char* file = "gameflow.xml");
    // Whether a game can be started or continued: the flow was read whole and has screens.
    bool IsPlayable() const { return !mFlowDamaged && !mFlow.Script.empty(); }
    int GetLevelCount() const { return static_cast<int>(mFlow.Script.size()); }
    const GameFlow& GetGameFlow() const { return mFlow; }
    // The Information of the current screen; empty without one.
    str GetLevelInfo() const;
    // The Script of screen i (screen 0 when i is out of range; empty for an empty flow).
    str GetLevelInfo(int i) const;
    // Screens 0..current with the current screen's Script (1 for its first occurrence).
    int GetGameInstanceIndex() const;
    int GetCurrentLevel() const { return mCurrent; }

    // Moves to the next screen (saving the game) or, past the last one, to the high
    // scores, the game ended (nothing left to continue).
    void ChangeToNextLevel();
    // The game ends while the current screen is being left for the next (the fade to it
    // has begun): the next screen is saved as reached, as ChangeToNextLevel saves it, but
    // nothing is opened.
    void SaveMoveOn();
    // current = i, then ChangeToNextLevel (screen i + 1 opens).
    void SetLevel(int i);
    // Opens the saved game's screen and sets the resumed flag; false (nothing opened)
    // when the saved level is not in the flow.
    bool LoadSavedLevel();
    void SaveCurrentLevel();
    // The screen script `file` failed to load or run. When it is the current screen of
    // the flow, that screen is skipped with a debug line and the flow moves on to the next
    // screen, where the game is saved as after a finished screen (a damaged screen cannot
    // be played, and holding the saved game at it would lose all that is done after it);
    // the player is told once in the run which screens are skipped (PlayerNotice). True
    // then; false for any other screen (the caller decides).
    bool ScreenScriptFailed(str file);
    // The current screen of the flow opened but cannot be played (a room whose level file
    // is damaged): it is skipped as a failed screen script is, with `why` in the debug
    // line. False (nothing done) when there is no current screen.
    bool SkipUnplayableScreen(const char* why);
    void Reset() { mCurrent = -1; }

    // Whether the running game was resumed from a saved game.
    bool IsResumedFromSave() const { return mResumed; }
    void SetResumedFromSave(bool resumed) { mResumed = resumed; }

    // Plays the menu music looping, only the first time in a run.
    void StartMusic();
    void PauseMusic(bool pause);
    std::shared_ptr<TSound> GetMusic() const { return mMusic; }

    // Developer switches. ConfigureDeveloperMode: on when the configuration value
    // "developer" is not 0 or the command line has the word "--developer", else off.
    void ConfigureDeveloperMode(str commandLine);
    void SetDeveloperMode(bool on);
    bool IsDeveloperMode() const { return mDeveloperMode; }
    bool IsMarkedObjects() const { return mMarkedObjects; }
    bool IsFreeHints() const { return mFreeHints; }
    void ToggleMarkedObjects();
    void ToggleFreeHints();

    // "SwapToModal('<script>');" with the script name quoted for Lua.
    static str SwapToModalText(str script);

private:
    LevelSelector();
    void RunScript(str text);
    // Moves on: the next screen is saved and opened, or past the last one the high scores.
    void MoveOn();
    // The saving half of MoveOn; false past the last screen (nothing saved but the scores;
    // the game is ended).
    bool AdvanceAndSave();
    // Swaps the current screen in; an empty script file is a failed screen, skipped.
    void OpenCurrentScreen();
    void SkipCurrentScreen(const char* why);
    // Tells the player (once per screen in a run) that the current screen is skipped.
    void TellSkipped();
    // How the notice names screen i: "the Study" for a room, "the Concentration game".
    str ScreenTitle(int i) const;

public:
    // "The Study's data is damaged, so it is skipped." / "The data of the Study and the
    // Kitchen is damaged, so they are skipped."
    static str SkippedText(const std::vector<str>& titles);

private:
    void SaveHighScores();

    GameFlow mFlow;
    bool mFlowDamaged = false;
    int mCurrent = -1;
    std::shared_ptr<TSound> mMusic;
    bool mMusicStarted = false;
    bool mDeveloperMode = false;
    bool mMarkedObjects = false;
    bool mFreeHints = false;
    bool mResumed = false;
    // Screens told as skipped in this run, and those of the notice not yet shown.
    std::set<int> mToldSkipped;
    std::vector<str> mUntoldSkipped;
};

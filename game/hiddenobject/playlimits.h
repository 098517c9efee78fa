#pragma once
// PlayLimits: the most that play can reach on each screen of the game flow, read from the
// game's own data: a room's level file (its time limit, its best points) and
// the scoring constants of the settings file (the quick-find and time-save bonuses). A
// value beyond them was never written by play: a saved game without a check value that
// holds one is damaged, and no such score enters the high-score table.
//
// A room gives at most ten finds at its best points, each of them a quick find, and its
// time-save bonus. Other screens (stories, mini-games) give no points. A flow without a
// room bounds nothing but the number of screens.

#include <vector>

#include "core/foundation/str.h"

class PlayLimits {
public:
    // No limit but the screen count (a flow whose screens are not known, or no room).
    explicit PlayLimits(int screenCount = 0);
    // The limits of a flow's screens: scripts[i] is screen i's Script, levels[i] its
    // Information (a room's level file). Reads the constants from the score manager.
    static PlayLimits FromFlow(const std::vector<str>& scripts, const std::vector<str>& levels);
    // The same for the game flow the level selector holds.
    static PlayLimits FromGameFlow();

    int ScreenCount() const { return mScreenCount; }
    // Whether any screen is a room (else only the screen count is bounded).
    bool HasRooms() const { return mHasRooms; }
    // The most points the whole game can give.
    int MostScore() const;
    // The most a score can be on screen `screen`: all the rooms up to it and its own.
    int MostScoreThrough(int screen) const;
    // The most one level's part of the score can be (its finds, its quick-find bonuses, its
    // time-save bonus): the screen's room, or the largest room for another screen.
    int MostLevelPoints(int screen) const;
    // The most milliseconds a level's clock can hold: a timed room's limit, or the longest
    // of them for another screen.
    int LongestTime(int screen) const;

private:
    struct Screen {
        bool room = false;
        int timeLimit = 0;   // ms; 0: untimed
        int points = 0;      // the most it can add to the score
    };
    static int Clamp(long value);
    // Screen i's limits (a screen that is no room gives nothing).
    const Screen& At(int screen) const;

    int mScreenCount = 0;
    std::vector<Screen> mScreens;
    bool mHasRooms = false;
    int mLongestTime = 0;
    int mMostPoints = 0;
};

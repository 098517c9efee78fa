#pragma once
// Timer: the game's play clock, advanced only by its owner's frame time. It counts down
// from a limit (the level time) or up from an offset (Concentration's clock) and keeps the
// shown time as text "MM:SS" for the head-up display.

#include "core/foundation/str.h"

class Timer {
public:
    Timer() = default;

    void SetLimit(int ms) { mLimit = ms; }
    int GetLimit() const { return mLimit; }
    // Adds the time unless paused and reformats the text. Counting down: true once the
    // limit is reached (on every later call too). Counting up: always true.
    bool Update(int dtMs, bool countDown);
    // "N/A" in the untimed mode, else the shown time ("Start" before the first Update).
    str GetTime() const;
    // Penalties make the count-down clock jump forward.
    void ApplyPenalty(int ms) { mElapsed += ms; }
    void Pause() { mPaused = true; }
    void UnPause() { mPaused = false; }
    bool IsPaused() const { return mPaused; }
    // Elapsed time 0 and running; the text keeps its value until the next Update.
    void Reset() {
        mElapsed = 0;
        mPaused = false;
    }
    // The value last shown: time left counting down, elapsed + limit counting up.
    int GetTimeLeft() const { return mShown; }
    int GetElapsedTime() const { return mElapsed; }
    void SetElapsedTime(int ms) { mElapsed = ms; }
    // The text without the untimed-mode rule.
    const str& GetText() const { return mText; }

    // "%d%d:%d%d" of minutes and whole seconds (754321 -> "12:34", 6000000 -> "100:00").
    static str FormatTime(int ms);

private:
    bool mPaused = false;
    int mElapsed = 0;
    int mLimit = 0;
    str mText = "Start";
    int mShown = 0;
};

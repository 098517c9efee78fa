#pragma once
// The mini-game frame's small helpers, shared by the three mini-game screens: showing
// and hiding the buttons of the screen's script by name, the frame clock, the way out
// through the screen fader, and the player's hint count and untimed mode.

#include <cstdint>
#include <initializer_list>

class TWindow;

// Sets or clears the shown-and-enabled flag (0x100) of the named descendant of `window`,
// or else of its modal window (the screen's script makes the buttons beside the game's
// window); a missing child is skipped.
void ShowChild(TWindow* window, const char* name, bool show);
void ShowChildren(TWindow* window, std::initializer_list<const char*> names, bool show);

// The frame clock of a screen: milliseconds since the previous reading. The first reading
// (and one after Restart) gives 0, so a screen's first frame never jumps its clocks.
class FrameClock {
public:
    uint32_t Step(uint32_t now) {
        uint32_t dt = mLast ? now - mLast : 0;
        mLast = now;
        return dt;
    }
    void Restart() { mLast = 0; }
    uint32_t Last() const { return mLast; }

private:
    uint32_t mLast = 0;
};

// A frame longer than 500 ms (a stall, a slow machine) advances the game by 500 ms only: no
// jump after a stall, and a machine drawing fewer than two frames a second still gets on.
inline uint32_t ClampFrame(uint32_t dt) { return dt > 500 ? 500 : dt; }

// The player's hint count (the game's score keeper), and whether the saved game is untimed.
int MiniGameHintCount();
void SetMiniGameHintCount(int count);
bool MiniGameUntimed();
// The screen's occurrence in the game flow (from 1) and the developer switch.
int MiniGameInstanceIndex();
bool MiniGameDeveloperMode();

#pragma once
// SceneRedraw: tells the window manager what the next frame of a hidden-object scene must
// draw again. A scene standing still (no effect, zoom, dialog, fade or pulse running) changes
// only where its moving layers show through the room, in the time box when the time shown
// changes and on the hint button when its state changes: only those parts are marked, so a
// frame redraws and presents a small part of the window. Anything else that changes, or a
// frame before or after one that was not standing still, marks the whole screen.

#include <cstdint>

#include "core/foundation/rect.h"
#include "core/foundation/str.h"

class TWindowManager;

class SceneRedraw {
public:
    // What a frame of the scene shows, as far as it can change while the scene stands still.
    struct Look {
        // Nothing but the parts below changes from frame to frame.
        bool still = false;
        // Where the room changes from frame to frame (the moving layers' box), screen pixels.
        TRect moving{0, 0, 0, 0};
        // The time shown, and the box its text stays inside.
        str time;
        TRect timeArea{0, 0, 0, 0};
        // The hint button's state and visibility, and the box it draws in.
        int hintState = 0;
        bool hintVisible = false;
        TRect hintArea{0, 0, 0, 0};
        // Everything else drawn that a frame standing still may not change: a change marks
        // the whole screen (score, hints held, names listed and found, text effect).
        int score = 0;
        int hints = 0;
        uint64_t names = 0;
    };

    // Marks what changed since the last frame's look; the first frame is marked whole.
    void Report(const Look& look, TWindowManager& wm);
    // The next frame is drawn whole (the scene left the still state in a way Report cannot
    // see, e.g. it was covered).
    void Forget() { mHasLast = false; }

private:
    Look mLast;
    bool mHasLast = false;
};

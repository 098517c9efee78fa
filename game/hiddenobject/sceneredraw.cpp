/*
 * Compares each frame's look with the last one and invalidates either the whole screen or just the
 * parts that differ.
 */
#include "game/hiddenobject/sceneredraw.h"

#include "core/window/windowmanager.h"

void SceneRedraw::Report(const Look& look, TWindowManager& wm) {
    const Look& last = mLast;
    // Time and hint state are left out, having boxes of their own; a moved box fails the test,
    // since its old place needs redrawing too.
    const bool parts = mHasLast && look.still && last.still && look.score == last.score && look.hints == last.hints &&
                       look.names == last.names && look.moving == last.moving && look.timeArea == last.timeArea &&
                       look.hintArea == last.hintArea;
    if (!parts) {
        wm.InvalidateScreen();
    } else {
        wm.InvalidateArea(look.moving);
        if (look.time != last.time) wm.InvalidateArea(look.timeArea);
        if (look.hintState != last.hintState || look.hintVisible != last.hintVisible) wm.InvalidateArea(look.hintArea);
    }
    mLast = look;
    mHasLast = true;
}

#pragma once
// FrameWatch: whether the frame thread waits for a lock on a file (the high-score table's,
// which another account may hold), for the whole-program checks. With
// FERNHOLLOW_FRAME_WATCH=1 the main loop measures its start-up, every pass of its loop (from
// the event it got to the end of its work) and its quit. A span that spent 1 ms or more
// taking locks (TFileLock) gives the debug line
//   "frames: <what> waited N ms for a lock (it took M ms)"
// and the end of the run "frames: the longest wait for a lock was N ms". The wait is the
// locks' own time, not the span's: a slow or busy machine makes a frame take longer, and
// that is no wait. Without the variable nothing is measured.

#include <cstdint>

#include "core/foundation/str.h"

class FrameWatch {
public:
    FrameWatch();
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // A span starts.
    void Begin();
    // The span ends; `what` names it in the debug line ("the start-up", "a frame on thegame").
    void End(const str& what);

private:
    bool mOn = false;
    uint32_t mBegan = 0;  // platform timer
    int64_t mTakingMs = 0;  // of the locks, when the span began
    int64_t mLongestMs = 0;
};

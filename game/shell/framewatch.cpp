/*
 * Measures lock waiting between Begin and End, which must be called in pairs on one thread, and
 * keeps the longest wait for the destructor to report.
 */
#include "game/shell/framewatch.h"

#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/filelock.h"
#include "core/platform/platform.h"

FrameWatch::FrameWatch() {
    const char* on = getenv("FERNHOLLOW_FRAME_WATCH");
    mOn = on && strcmp(on, "1") == 0;
}

FrameWatch::~FrameWatch() {
    if (mOn) WriteDbg("frames: the longest wait for a lock was %lld ms", static_cast<long long>(mLongestMs));
}

void FrameWatch::Begin() {
    if (!mOn) return;
    mBegan = TPlatform::Timer();
    mTakingMs = TFileLock::TakingMsOfThisThread();
}

void FrameWatch::End(const str& what) {
    if (!mOn) return;
    // The lock time is a running total for this thread, so the span's share is the difference from
    // Begin's reading.
    const int64_t waited = TFileLock::TakingMsOfThisThread() - mTakingMs;
    if (waited > mLongestMs) mLongestMs = waited;
    if (waited >= 1)
        WriteDbg("frames: %s waited %lld ms for a lock (it took %lld ms)", what.c_str(), static_cast<long long>(waited),
                 static_cast<long long>(TPlatform::Timer() - mBegan));
}

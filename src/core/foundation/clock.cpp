/*
 * Derives the time from the platform timer less the start and the total time spent paused, so
 * nothing needs ticking; while paused, GetTime returns the frozen mPausedAt.
 */
#include "core/foundation/clock.h"

#include "core/platform/platform.h"

void TClock::Start() {
    if (!mPaused) return;
    uint32_t now = TPlatform::Timer();
    if (!mStarted) {
        mStarted = true;
        mStartTime = now;
        mPausedAt = 0;
        mPausedTotal = 0;
    } else {
        // Adds only the latest pause: started at 1000, paused at 1500 and resumed at 1800, it adds
        // 300 and GetTime continues from 500.
        mPausedTotal += now - mStartTime - mPausedTotal - mPausedAt;
    }
    mPaused = false;
}

bool TClock::Pause() {
    if (mPaused) return true;
    mPausedAt = GetTime();
    mPaused = true;
    return false;
}

void TClock::Reset() {
    mStartTime = TPlatform::Timer();
    mPausedAt = 0;
    mPausedTotal = 0;
    mPaused = true;
}

uint32_t TClock::GetTime() const {
    if (mPaused) return mPausedAt;
    return TPlatform::Timer() - mStartTime - mPausedTotal;
}

/*
 * Keeps the latest three miss times and reports a penalty when first and last lie at most 3000 ms
 * apart, so misses at 0, 1500 and 3000 count.
 */
#include "game/hiddenobject/penaltysystem.h"

bool PenaltySystem::IsPenaltyApplicable(unsigned now) {
    mTimes.push_back(now);
    if (mTimes.size() > kCount) mTimes.pop_front();
    if (mTimes.size() < kCount) return false;
    if (mTimes.back() - mTimes.front() > kWindow) return false;
    mTimes.clear();
    return true;
}

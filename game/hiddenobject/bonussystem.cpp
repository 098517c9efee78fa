#include "game/hiddenobject/bonussystem.h"

bool BonusSystem::IsBonusApplicable(unsigned now) {
    mTimes.push_back(now);
    if (mTimes.size() > 2) mTimes.pop_front();
    if (mTimes.size() < 2) return false;
    // Unsigned on purpose: a clock that went backwards gives a huge gap, not a bonus.
    if (mTimes.back() - mTimes.front() > kWindow) return false;
    mTimes.clear();
    return true;
}

#pragma once
// PenaltySystem: three misses within 3000 ms make a penalty. The scene hands in the time
// of each counted miss (its window clock, in milliseconds).

#include <deque>

class PenaltySystem {
public:
    static constexpr unsigned kCount = 3;
    static constexpr unsigned kWindow = 3000;

    // Records a miss at `now`; true when it completes three within the window (the list
    // is then emptied).
    bool IsPenaltyApplicable(unsigned now);
    void Clear() { mTimes.clear(); }

private:
    std::deque<unsigned> mTimes;
};

#pragma once
// BonusSystem: two finds at most 900 ms apart earn the quick-find bonus. The scene hands
// in the time of each find (its window clock, in milliseconds).

#include <deque>

class BonusSystem {
public:
    static constexpr unsigned kWindow = 900;

    // Records a find at `now`; true when it completes a pair within the window (the
    // list is then emptied, so the next bonus needs two new finds).
    bool IsBonusApplicable(unsigned now);
    void Clear() { mTimes.clear(); }

private:
    std::deque<unsigned> mTimes;
};

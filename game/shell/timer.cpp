/*
 * Keeps elapsed time and derives the shown value and text from it on each update.
 */
#include "game/shell/timer.h"

#include "game/hiddenobject/savablegamedata.h"

bool Timer::Update(int dtMs, bool countDown) {
    if (!mPaused) mElapsed += dtMs;
    if (countDown) {
        // At equality both tests hold: limit 60000 with 60000 elapsed shows "00:00" and returns
        // true.
        if (mElapsed <= mLimit) {
            mShown = mLimit - mElapsed;
            mText = FormatTime(mShown);
        } else {
            mText = "00:00";
        }
        return mElapsed >= mLimit;
    }
    mShown = mElapsed + mLimit;
    mText = FormatTime(mShown);
    return true;
}

str Timer::GetTime() const {
    if (SavableGameData::GetInstance()->GetTimelessMode()) return "N/A";
    return mText;
}

str Timer::FormatTime(int ms) {
    // Part seconds are dropped, so 61999 gives "01:01".
    int minutes = ms / 60000;
    int seconds = (ms % 60000) / 1000;
    return str::getFormatted("%d%d:%d%d", minutes / 10, minutes % 10, seconds / 10, seconds % 10);
}

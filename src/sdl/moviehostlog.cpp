/*
 * Limits the host's log lines by one-second windows: Line writes up to kPerSecond and counts the
 * rest, which Flush reports and clears.
 */
#include "sdl/moviehostlog.h"

#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"

void TMovieHostLog::Line(const std::string& text, uint32_t now) {
    // Unsigned subtraction survives a timer wrap: from 0xFFFFFF00 to 0x2E8 is 1000 ms.
    if (!mStarted || now - mSecondStart >= 1000) {
        Flush(now, true);
        mStarted = true;
        mSecondStart = now;
        mInSecond = 0;
    }
    if (mInSecond >= kPerSecond) {
        ++mDropped;
        return;
    }
    ++mInSecond;
    WriteDbg("movie host: %s", LoggableName(text, kLongest).c_str());
}

void TMovieHostLog::Flush(uint32_t now, bool end) {
    if (!mDropped || (!end && now - mSecondStart < 1000)) return;
    WriteDbg("movie host: %lu more lines dropped (at most %u a second are kept)", mDropped, kPerSecond);
    mDropped = 0;
}

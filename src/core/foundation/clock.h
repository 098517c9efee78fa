#pragma once
// TClock: a pausable millisecond clock on the platform timer. Starts paused.

#include <cstdint>

class TClock {
public:
    TClock() = default;
    virtual ~TClock() = default;

    void Start();
    // Returns true (and changes nothing) when already paused.
    bool Pause();
    void Reset();
    uint32_t GetTime() const;
    bool IsPaused() const { return mPaused; }

private:
    bool mPaused = true;
    bool mStarted = false;
    uint32_t mStartTime = 0;
    uint32_t mPausedAt = 0;
    uint32_t mPausedTotal = 0;
};

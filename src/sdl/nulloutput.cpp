#include "sdl/nulloutput.h"

#include <pthread.h>

TNullOutput::TNullOutput(int frames, int rate, int frameBytes, SDL_AudioCallback callback, void* userdata)
    : mBuffer(static_cast<size_t>(frames) * static_cast<size_t>(frameBytes)),
      mPeriod(std::chrono::nanoseconds(std::chrono::seconds(1)) * frames / rate),
      mCallback(callback),
      mUserdata(userdata),
      mThread(&TNullOutput::Run, this) {}

TNullOutput::~TNullOutput() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    mThread.join();
}

void TNullOutput::Run() {
    pthread_setname_np(pthread_self(), "kx-audio-null");
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStop) {
        lock.unlock();
        mCallback(mUserdata, mBuffer.data(), static_cast<int>(mBuffer.size()));
        lock.lock();
        // Paced by the clock, not by the sleeps: a late wake shortens the next wait. After a
        // stall longer than a period (a machine too busy) the pace starts again from now
        // rather than catching up in a burst.
        next += mPeriod;
        const auto now = std::chrono::steady_clock::now();
        if (next + mPeriod < now) next = now;
        mWake.wait_until(lock, next, [this] { return mStop; });
    }
}

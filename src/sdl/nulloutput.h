#pragma once
// TNullOutput: an audio output that plays nowhere, in real time: its thread asks the
// callback for one period's frames once a period, the way a sound card would. It stands
// in for SDL's dummy driver (no sound hardware), which opens only one device, so that the
// music and the effects keep a period each there too and the streams still finish on time.

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TNullOutput {
public:
    // Starts the thread at once; `frameBytes` is the size of one output frame.
    TNullOutput(int frames, int rate, int frameBytes, SDL_AudioCallback callback, void* userdata);
    // Stops the thread and waits for it: no callback runs after.
    ~TNullOutput();
    TNullOutput(const TNullOutput&) = delete;
    TNullOutput& operator=(const TNullOutput&) = delete;

private:
    void Run();

    std::vector<Uint8> mBuffer;
    std::chrono::nanoseconds mPeriod;
    SDL_AudioCallback mCallback;
    void* mUserdata;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    std::thread mThread;
};

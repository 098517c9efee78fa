#pragma once
// TAudioChannel: one channel of the mixer. Every command takes the mixer's lock; the
// mixer calls MixInto with the lock held, on the audio thread when a device runs it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/sound/soundchannel.h"

class TAudioMixer;

class TAudioChannel : public TSoundChannel {
public:
    TAudioChannel(std::shared_ptr<TAudioMixer> mixer, int channels);
    ~TAudioChannel() override;

    bool SetVolume(uint32_t levels) override;
    bool PlayBuffer(const TSoundHeader& header) override;
    bool Quiet() override;
    bool Flush() override;
    bool Pause() override;
    bool Resume() override;
    bool QueueCallBack(TSoundCallBack fn, void* param) override;

    // Adds this channel's next `frames` output frames to `acc` (stereo pairs) and runs
    // the call-backs it reaches. Called with the mixer's lock held.
    void MixInto(int32_t* acc, int frames);
    // Its last PlayBuffer pulled from a source (a streamed music). Read with the lock held.
    bool IsStreamed() const { return mStreamed; }
    // Something to play or a call-back to run, and not held. Read with the lock held.
    bool IsBusy() const { return !mHeld && (mPlaying || mQueueCount > 0); }

private:
    struct TQueued {
        TSoundCallBack fn;
        void* param;
    };
    static constexpr size_t kQueueSize = 8;

    // Mixes from the current buffer; returns the frames written, clearing mPlaying at its end.
    int MixBuffer(int32_t* acc, int frames);
    // The same for a header with a source: pulls the frames into mPulled as they are due.
    int MixPulled(int32_t* acc, int frames);
    // Mixes frames [pos, end) of s; frames up to `limit` may be read for interpolation.
    int MixFrames(const int16_t* s, uint64_t end, uint64_t limit, int32_t* acc, int frames);
    // Keeps the frames from the current one on and pulls more behind them.
    void Refill();
    void Stop();

    std::shared_ptr<TAudioMixer> mMixer;
    TSoundHeader mHeader;
    uint64_t mPos = 0;   // source frame, 32.32 fixed point
    uint64_t mStep = 0;  // source frames per output frame, 32.32 fixed point
    bool mPlaying = false;
    bool mHeld = false;
    bool mStreamed = false;
    int32_t mLeft = kUnityLevel;
    int32_t mRight = kUnityLevel;
    std::array<TQueued, kQueueSize> mQueue{};
    size_t mQueueHead = 0;
    size_t mQueueCount = 0;
    // A pulled header's frames at hand (made on the main thread, never on the audio thread).
    // A streamed music is pulled (decoded, or copied from its loop cache) in blocks of about
    // three quarters of a second at 44.1 kHz, one period of the music's device, while the
    // effects keep a device with a short period for their latency.
    static constexpr uint64_t kPulledFrames = 32768;
    std::unique_ptr<int16_t[]> mPulled;
    uint64_t mPulledCount = 0;  // frames in mPulled
    bool mSourceEnded = false;
};

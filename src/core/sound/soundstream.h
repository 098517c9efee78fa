#pragma once
// TSoundStream: one playing instance of a sound on its own channel. The whole decoded
// sound goes to the channel as one buffer, or, for a streamed sound, the channel pulls its
// samples from the stream's source as it plays (and loops there, without a gap); the stream adds volume, pausing by the user
// and by the system (application deactivation), looping, stopping and the end
// notification. Streams are owned by the sound manager's registry.

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/sound/soundchannel.h"

class TSoundInstance;
class TSoundManager;
class TStreamNotify;
class TStreamSpooler;

class TSoundStream : public std::enable_shared_from_this<TSoundStream> {
public:
    // Creates a stream over `source` (which it owns and disposes of with Destroy) and
    // registers it with the manager, whose registry then owns it.
    static std::shared_ptr<TSoundStream> Create(TSoundManager* manager, TStreamSpooler* source, bool loop,
                                                int group, std::shared_ptr<TStreamNotify> listener);
    virtual ~TSoundStream();
    TSoundStream(const TSoundStream&) = delete;
    TSoundStream& operator=(const TSoundStream&) = delete;

    // Opens the channel for the source's data; false before the manager is started,
    // without data, for a format other than 16-bit PCM, or without a channel.
    bool Init(int rate, int channels, int bitsPerSample);
    // Queues the whole sound from its start.
    void Play();
    void Pause(bool pause);
    void SystemPause(bool pause);
    // Stops at once; not delayed, the stream also leaves the registry.
    void Kill(bool delayed);
    void SetVolume(float volume);

    // The channel's completion call-back (audio thread): sets the finished flag only.
    static void SoundCallback(void* stream);

    // The volume law: clamps the request to 0..1 into `stored` and returns the channel
    // level, trunc(v * v * 256).
    static uint32_t VolumeLevel(float requested, float* stored);

    int GetGroup() const { return mGroup; }
    bool IsLooping() const { return mLoop; }
    bool IsPaused() const { return mPaused; }
    bool IsSystemPaused() const { return mSystemPaused; }
    bool IsQueued() const { return mQueued; }
    bool IsFinished() const { return mFinished.load(std::memory_order_acquire); }
    void ClearFinished() { mFinished.store(false, std::memory_order_release); }
    float GetVolume() const { return mVolume; }
    TStreamSpooler* GetSource() const { return mSource; }

    std::shared_ptr<TStreamNotify> GetListener() const { return mListener.lock(); }
    void ClearListener() { mListener.reset(); }
    std::shared_ptr<TSoundInstance> GetInstance() const { return mInstance.lock(); }
    void SetInstance(std::weak_ptr<TSoundInstance> instance) { mInstance = std::move(instance); }

private:
    TSoundStream(TSoundManager* manager, TStreamSpooler* source, bool loop, int group,
                 std::shared_ptr<TStreamNotify> listener);
    // Gives the channel the buffer and the call-back behind it; false when there is no
    // channel or no data.
    bool QueueBuffer();

    TSoundManager* mManager;
    TStreamSpooler* mSource;
    std::weak_ptr<TStreamNotify> mListener;
    std::weak_ptr<TSoundInstance> mInstance;
    std::atomic<bool> mFinished{false};
    int32_t mGroup;
    bool mLoop;
    bool mPaused = false;
    bool mSystemPaused = false;

    // The channel block.
    std::unique_ptr<TSoundChannel> mChannel;
    TSoundHeader mHeader;
    std::shared_ptr<uint8_t[]> mSamples;  // keeps the header's samples alive while it plays
    bool mPulled = false;                 // the channel pulls from mSource
    float mVolume = 1.0f;
    bool mQueued = false;
    // Played while the application was inactive: queued on the first resume.
    bool mPending = false;
};

#pragma once
// TAudioMixer: the channel layer's mixer. It mixes every live channel into 16-bit stereo
// at 44.1 kHz, converting each source's rate and channel count on the fly. Without a
// device it mixes into a caller's buffer (tests, benchmarks); TAudioDevice drives it from
// the SDL audio callback.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/sound/soundchannel.h"

class TAudioChannel;

class TAudioMixer : public TSoundChannelLayer, public std::enable_shared_from_this<TAudioMixer> {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    TAudioMixer() = default;
    ~TAudioMixer() override = default;
    TAudioMixer(const TAudioMixer&) = delete;
    TAudioMixer& operator=(const TAudioMixer&) = delete;

    // The mixer must be held by a shared pointer: its channels keep it alive.
    std::unique_ptr<TSoundChannel> NewChannel(int channels) override;

    // Which channels a mix takes: all, or only those playing a pulled (streamed) source, or
    // only the others (buffers held whole: the effects). A channel keeps its kind from its
    // last PlayBuffer.
    enum class EMixSet { kAll, kStreamed, kBuffered };

    // Mixes `frames` stereo frames into `out` (overwriting it), under the mixer lock.
    void Mix(int16_t* out, int frames);
    size_t ChannelCount();

protected:
    friend class TAudioChannel;
    friend class TAudioLock;

    // The lock that every channel command and every disposal takes; the audio thread
    // holds it while it mixes.
    virtual void Lock() { mMutex.lock(); }
    virtual void Unlock() { mMutex.unlock(); }
    // Mixing with the lock already held; true when a channel of the set had something to
    // play or a call-back to run.
    bool MixLocked(int16_t* out, int frames, EMixSet set = EMixSet::kAll);
    // Called on the main thread, without the lock, after a command gave a channel of that
    // kind something to play (the device that plays it may have to open).
    virtual void OnBusy(bool /*streamed*/) {}

private:
    std::mutex mMutex;
    std::vector<TAudioChannel*> mChannels;
};

// Holds a mixer's lock for a scope.
class TAudioLock {
public:
    explicit TAudioLock(TAudioMixer& mixer) : mMixer(mixer) { mMixer.Lock(); }
    ~TAudioLock() { mMixer.Unlock(); }
    TAudioLock(const TAudioLock&) = delete;
    TAudioLock& operator=(const TAudioLock&) = delete;

private:
    TAudioMixer& mMixer;
};

#pragma once
// TLoopCache: the samples of a looping long sound (music), decoded once into memory so that
// its passes play from there instead of running the decoder all the time. It is filled whole
// on a thread of its own as soon as the loop starts (a burst on another core, done in well
// under a second of processor time for a piece of a minute); until it is
// complete the sound's spoolers decode as they play, and then they go on from memory at the
// same sample. Complete, it is read-only; the completion is published with release/acquire
// ordering, so readers on any thread see the samples whole.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "core/platform/file.h"

class TLoopCache {
public:
    // The longest sound kept: 16 MiB of samples, about 95 s of 44.1 kHz stereo. A longer
    // one is decoded as it plays, on every pass.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    // Room for `bytes` bytes of the samples of `encoded` (an Ogg Vorbis file's bytes); pages
    // are taken only as they are written.
    TLoopCache(size_t bytes, TFileBytes encoded);
    // Stops the decoding thread (at its next block) and waits for it.
    ~TLoopCache();
    TLoopCache(const TLoopCache&) = delete;
    TLoopCache& operator=(const TLoopCache&) = delete;

    // Fills the cache on a thread of its own (once).
    void Start();
    // Fills it here; true when the cache is complete. A sound that decodes to more than the
    // room, or to nothing, leaves it incomplete (its spoolers go on decoding).
    bool Fill();

    bool IsComplete() const { return mComplete.load(std::memory_order_acquire); }
    // Only once complete: the whole sound, from its first sample.
    const uint8_t* Samples() const { return mBuffer.get(); }
    size_t Size() const { return mSize; }
    size_t Capacity() const { return mCapacity; }

private:
    std::shared_ptr<uint8_t[]> mBuffer;
    size_t mCapacity = 0;
    size_t mSize = 0;
    TFileBytes mEncoded;
    std::atomic<bool> mComplete{false};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

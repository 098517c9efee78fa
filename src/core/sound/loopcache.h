#pragma once
// TLoopCache: the samples of a looping long sound (music), kept as its first pass decodes
// them, so that every later pass plays them from memory instead of running the decoder
// again. One spooler at a time records into it, from the sound's first sample on; once a
// pass has been recorded to the sound's end the cache is complete, read-only, and every
// spooler of the sound plays from it. Recording and reading happen on the audio thread;
// the completion is published with release/acquire ordering.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class TLoopCache {
public:
    // The longest sound kept: 16 MiB of samples, about 95 s of 44.1 kHz stereo. A longer
    // one is decoded as it plays, on every pass.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    // Room for `bytes` bytes of samples; pages are taken only as they are written.
    explicit TLoopCache(size_t bytes);
    TLoopCache(const TLoopCache&) = delete;
    TLoopCache& operator=(const TLoopCache&) = delete;

    // Makes the caller the recorder; false when another spooler records or it is complete.
    bool Claim();
    // Gives the recording up unfinished (what was recorded is dropped).
    void Release();
    // The recorder stores the pass's bytes [at, at + bytes); false when they do not fit.
    bool Write(size_t at, const void* samples, size_t bytes);
    // The recorder has reached the sound's end after `bytes` bytes from its start.
    void Complete(size_t bytes);

    bool IsComplete() const { return mComplete.load(std::memory_order_acquire); }
    // Only once complete: the whole pass.
    const uint8_t* Samples() const { return mBuffer.get(); }
    size_t Size() const { return mSize; }
    size_t Capacity() const { return mCapacity; }

private:
    std::shared_ptr<uint8_t[]> mBuffer;
    size_t mCapacity = 0;
    size_t mSize = 0;
    std::atomic<bool> mClaimed{false};
    std::atomic<bool> mComplete{false};
};

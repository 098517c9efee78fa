#pragma once
// TSoundData: a sound's decoded samples and its set of playing instances. It is the
// listener its streams tell when they finish.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/foundation/str.h"
#include "core/platform/file.h"
#include "core/sound/streamnotify.h"

class TLoopCache;
class TSound;
class TSoundInstance;
struct OggVorbis_File;

class TSoundData : public TStreamNotify {
public:
    TSoundData() = default;
    ~TSoundData() override;
    TSoundData(const TSoundData&) = delete;
    TSoundData& operator=(const TSoundData&) = delete;

    // Drops the finished stream's instance from the set.
    void StreamFinished(TSoundStream* stream) override;

    // Samples to play: decoded whole, or streamed from the file's bytes.
    bool HasData() const { return mBuffer || mEncoded; }
    // First sample, or null without decoded data.
    const int16_t* Samples() const { return reinterpret_cast<const int16_t*>(mBuffer.get()); }
    int32_t FrameBytes() const { return mChannels > 0 ? mChannels * 2 : 0; }
    // For a streamed sound played in a loop: the cache its passes share, made (and its
    // decoding started) at the first call; null for a sound decoded whole or one too long
    // to keep.
    std::shared_ptr<TLoopCache> LoopCache();

    // Keeps each instance alive while it plays, whether or not its caller kept the handle.
    std::set<std::shared_ptr<TSoundInstance>> mInstances;
    int32_t mGroup = 0;
    // Interleaved 16-bit signed little-endian samples; capacity + 4 bytes, zero-filled.
    // Shared so that a channel playing it keeps it alive until the channel is stopped.
    std::shared_ptr<uint8_t[]> mBuffer;
    // A long sound's Ogg Vorbis file, decoded by each stream as it plays (no mBuffer then).
    TFileBytes mEncoded;
    // The decoder that was opened on it to load it, kept for the sound's first stream (which
    // then need not open it again), and where in mEncoded it was reading; owned here until
    // a stream takes it.
    OggVorbis_File* mOpened = nullptr;
    long mOpenedAt = 0;
    // A looping streamed sound's samples, decoded once (see TLoopCache).
    std::shared_ptr<TLoopCache> mLoopCache;
    int32_t mRate = 0;
    int32_t mChannels = 0;
    double mDuration = 0;
    int32_t mCapacity = 0;
    int32_t mDecoded = 0;
    str mName;
    // The sound holding this data; expired while that sound is being destroyed.
    std::weak_ptr<TSound> mOwner;
};

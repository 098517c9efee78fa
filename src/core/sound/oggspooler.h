#pragma once
// TOggSpooler: the PCM source of a streamed (long) sound. It decodes the sound's Ogg Vorbis
// bytes as they are asked for, so no more than a few kilobytes of samples exist at a time,
// and wraps to the start without a gap when looping. It keeps its own reference to the
// bytes: it stays valid while its stream plays, whatever becomes of the sound. Pulling
// samples touches only the spooler's own state and its loop cache (the mixer calls it on
// the audio thread). Given a loop cache, a pass played from the first sample to the end is
// recorded into it, and from then on the sound plays from memory: the decoder runs once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file.h"
#include "core/sound/streamspooler.h"

class TDownmix;
class TLoopCache;
class TSoundData;
struct OggVorbis_File;

class TOggSpooler : public TStreamSpooler {
public:
    explicit TOggSpooler(const std::shared_ptr<TSoundData>& data, std::shared_ptr<TLoopCache> cache = nullptr);
    ~TOggSpooler() override;
    TOggSpooler(const TOggSpooler&) = delete;
    TOggSpooler& operator=(const TOggSpooler&) = delete;

    bool StreamToBuffer(int bytes, void* buffer, unsigned* written, bool loop) override;
    void SetPosition(float seconds) override;
    float GetLength() override { return mLength; }
    void Destroy() override { delete this; }
    std::shared_ptr<TSoundData> GetData() const override { return mData.lock(); }

    // False when the bytes could not be opened (nothing will be delivered).
    bool IsOpen() const { return mFile != nullptr; }
    // Samples decoded and held at present, in bytes: a bound that does not grow with the sound.
    size_t HeldBytes() const { return mScratch.capacity() * sizeof(int16_t); }
    // Bytes of samples the decoder has produced so far, over every pass.
    uint64_t DecodedBytes() const { return mDecodedBytes; }
    // Plays from the complete loop cache (the decoder rests).
    bool FromMemory() const { return mMemory; }

    // Where the decoder reads, for its callbacks.
    struct TCursor {
        TFileBytes bytes;
        size_t at = 0;
    };

private:
    // Decodes up to `bytes` bytes of whole output frames; 0 at the end or on damage.
    long Decode(char* out, long bytes);
    // Copies up to `bytes` bytes of whole frames from the loop cache; 0 at its end.
    long Copy(char* out, long bytes);
    // The decoder stands at the first sample: a pass starts, recorded when the cache is free.
    void StartPass();
    // Records the samples just decoded; gives the recording up when they do not fit.
    void Record(const char* samples, long bytes);
    void StopRecording();
    // Back to the first sample for the next pass (from memory once the cache is complete).
    bool Rewind();

    std::weak_ptr<TSoundData> mData;
    TCursor mCursor;
    OggVorbis_File* mFile = nullptr;
    int mChannels = 0;     // in the file
    int mOutChannels = 0;  // delivered: at most two
    long mRate = 0;
    float mLength = 0;
    std::unique_ptr<TDownmix> mDownmix;
    std::vector<int16_t> mScratch;  // whole frames of a file with more than two channels
    uint64_t mDecodedBytes = 0;

    std::shared_ptr<TLoopCache> mCache;
    bool mRecording = false;  // this spooler records the present pass into mCache
    size_t mRecorded = 0;     // bytes of the present pass recorded
    bool mMemory = false;     // plays from the complete cache
    size_t mMemoryAt = 0;     // the next byte to play from it
};

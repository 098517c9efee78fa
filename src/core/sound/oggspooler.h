#pragma once
// TOggSpooler: the PCM source of a streamed (long) sound. It decodes the sound's Ogg Vorbis
// bytes as they are asked for, so no more than a few kilobytes of samples exist at a time,
// and wraps to the start without a gap when looping. It keeps its own reference to the
// bytes: it stays valid while its stream plays, whatever becomes of the sound. Pulling
// samples touches only the spooler's own state and its loop cache (the mixer calls it on
// the audio thread). Given a loop cache, it plays from the cache's memory once that is
// complete, from the sample it has reached: the decoder then rests.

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
    // Over a file's bytes alone, without a sound (GetData is null): a decoder of its own.
    explicit TOggSpooler(TFileBytes bytes);
    ~TOggSpooler() override;
    TOggSpooler(const TOggSpooler&) = delete;
    TOggSpooler& operator=(const TOggSpooler&) = delete;

    bool StreamToBuffer(int bytes, void* buffer, unsigned* written, bool loop) override;
    void SetPosition(float seconds) override;
    float GetLength() override { return mLength; }
    void Destroy() override { delete this; }
    std::shared_ptr<TSoundData> GetData() const override { return mData.lock(); }
    // Lets the loop cache go; the next SetPosition takes the sound's cache up again (decoded
    // anew in the background when the sound let it go too).
    void ReleaseCache() override;

    // False when the bytes could not be opened (nothing will be delivered).
    bool IsOpen() const { return mFile != nullptr; }
    // Samples decoded and held at present, in bytes: a bound that does not grow with the sound.
    size_t HeldBytes() const { return mScratch.capacity() * sizeof(int16_t); }
    // Bytes of samples the decoder has produced so far, over every pass.
    uint64_t DecodedBytes() const { return mDecodedBytes; }
    // Plays from the complete loop cache.
    bool FromMemory() const { return mMemory; }

    // Where the decoder reads, for its callbacks.
    struct TCursor {
        TFileBytes bytes;
        size_t at = 0;
    };

private:
    // Attaches a decoder to mCursor: `opened` (already reading those bytes) or a new one.
    void Open(OggVorbis_File* opened);
    // Decodes up to `bytes` bytes of whole output frames; 0 at the end or on damage.
    long Decode(char* out, long bytes);
    // Copies up to `bytes` bytes of whole frames from the loop cache; 0 at its end.
    long Copy(char* out, long bytes);
    // Goes on from the loop cache, at the same sample, once it is complete.
    void UseMemory();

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
    bool mLooping = false;  // played in a loop: it plays from its sound's cache
    size_t mAt = 0;         // bytes from the first sample to the next one played
    bool mMemory = false;   // plays from the complete cache
};

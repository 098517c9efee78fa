#pragma once
// TOggSpooler: the PCM source of a streamed (long) sound. It decodes the sound's Ogg Vorbis
// bytes as they are asked for, so no more than a few kilobytes of samples exist at a time,
// and wraps to the start without a gap when looping. It keeps its own reference to the
// bytes: it stays valid while its stream plays, whatever becomes of the sound. Pulling
// samples touches only the spooler's own state (the mixer calls it on the audio thread).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file.h"
#include "core/sound/streamspooler.h"

class TDownmix;
class TSoundData;
struct OggVorbis_File;

class TOggSpooler : public TStreamSpooler {
public:
    explicit TOggSpooler(const std::shared_ptr<TSoundData>& data);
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

    // Where the decoder reads, for its callbacks.
    struct TCursor {
        TFileBytes bytes;
        size_t at = 0;
    };

private:
    // Decodes up to `bytes` bytes of whole output frames; 0 at the end or on damage.
    long Decode(char* out, long bytes);

    std::weak_ptr<TSoundData> mData;
    TCursor mCursor;
    OggVorbis_File* mFile = nullptr;
    int mChannels = 0;     // in the file
    int mOutChannels = 0;  // delivered: at most two
    long mRate = 0;
    float mLength = 0;
    std::unique_ptr<TDownmix> mDownmix;
    std::vector<int16_t> mScratch;  // whole frames of a file with more than two channels
};

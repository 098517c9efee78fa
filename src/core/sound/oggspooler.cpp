/*
 * Delivers 16-bit samples from Ogg Vorbis bytes held in memory, through a decoder whose callbacks
 * read a cursor over those bytes. A request is filled piece by piece, each piece either decoded or
 * copied from the loop cache. One byte position counts the output from the first sample on both
 * routes, which is what lets a pass change from decoder to cache midway. After a change the
 * decoder stays where it was, so going back to it needs a seek first.
 */
#include "core/sound/oggspooler.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/sound/downmix.h"
#include "core/sound/loopcache.h"
#include "core/sound/sounddata.h"

namespace {

// Hands out whole items only and returns their number, 0 at the end. The subtraction cannot wrap
// below zero, because reads and seeks both keep the cursor within the bytes.
size_t ReadBytes(void* ptr, size_t size, size_t count, void* source) {
    auto* c = static_cast<TOggSpooler::TCursor*>(source);
    if (size == 0) return 0;
    size_t left = c->bytes->size() - c->at;
    size_t items = std::min(count, left / size);
    std::memcpy(ptr, c->bytes->data() + c->at, items * size);
    c->at += items * size;
    return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* c = static_cast<TOggSpooler::TCursor*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(c->at)
                                        : whence == SEEK_END   ? static_cast<int64_t>(c->bytes->size())
                                                               : -1;
    int64_t target = base + offset;
    if (base < 0 || target < 0 || target > static_cast<int64_t>(c->bytes->size())) return -1;
    c->at = static_cast<size_t>(target);
    return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<TOggSpooler::TCursor*>(source)->at); }

constexpr size_t kScratchFrames = 1024;

}  // namespace

TOggSpooler::TOggSpooler(const std::shared_ptr<TSoundData>& data, std::shared_ptr<TLoopCache> cache)
    : mData(data), mCache(std::move(cache)), mLooping(mCache != nullptr) {
    if (!data || !data->mEncoded) return;
    mCursor.bytes = data->mEncoded;
    OggVorbis_File* opened = data->mOpened;
    if (opened) {
        // The decoder that loaded the sound, read on from where it stopped in the same bytes.
        data->mOpened = nullptr;
        // The decoder counts on its source standing where it last read, so the cursor must take
        // that offset before the callbacks are swapped.
        mCursor.at = static_cast<size_t>(std::clamp<long>(data->mOpenedAt, 0, static_cast<long>(mCursor.bytes->size())));
    }
    Open(opened);
    if (mFile) mLength = static_cast<float>(data->mDuration);
}

TOggSpooler::TOggSpooler(TFileBytes bytes) {
    if (!bytes) return;
    mCursor.bytes = std::move(bytes);
    Open(nullptr);
    if (mFile) mLength = static_cast<float>(ov_time_total(mFile, -1));
}

// Takes ownership of the decoder and frees it on failure, leaving mFile null. The decoder keeps
// the address of mCursor, so this object must stay in place while it is open. There is no close
// callback because the cursor's shared reference owns the bytes.
void TOggSpooler::Open(OggVorbis_File* file) {
    const ov_callbacks callbacks = {ReadBytes, SeekBytes, nullptr, TellBytes};
    if (file) {
        file->datasource = &mCursor;
        file->callbacks = callbacks;
    } else {
        file = new OggVorbis_File();
        if (ov_open_callbacks(&mCursor, file, nullptr, 0, callbacks) < 0) {
            delete file;
            return;
        }
    }
    const vorbis_info* info = ov_info(file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        ov_clear(file);
        delete file;
        return;
    }
    mFile = file;
    mChannels = info->channels;
    mOutChannels = std::min(mChannels, 2);
    mRate = info->rate;
    if (mChannels > 2) {
        mDownmix = std::make_unique<TDownmix>(mChannels);
        mScratch.resize(kScratchFrames * static_cast<size_t>(mChannels));
    }
}

TOggSpooler::~TOggSpooler() {
    if (mFile) {
        ov_clear(mFile);
        delete mFile;
    }
}

// May return less than asked, since the library gives what it has ready; the caller keeps asking.
// A room smaller than one frame also gives 0, which the caller must tell apart from the end.
long TOggSpooler::Decode(char* out, long bytes) {
    const long frameBytes = 2L * mOutChannels;
    for (;;) {
        long room = bytes - bytes % frameBytes;
        if (room <= 0) return 0;
        char* target = out;
        if (mDownmix) {
            // The room is counted in output frames, then turned into file frames. For six channels
            // and 8192 bytes wanted, 2048 stereo frames are cut to 1024, so 12288 bytes are
            // requested and at most 4096 come out.
            long frames = std::min<long>(room / frameBytes, kScratchFrames);
            target = reinterpret_cast<char*>(mScratch.data());
            room = frames * 2 * mChannels;
        }
        int section = 0;
        long got = ov_read(mFile, target, static_cast<int>(std::min<long>(room, 1L << 30)), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in damaged data: go on after it
        if (got <= 0) return 0;
        // A chained part of another format would be played wrongly: it ends the sound.
        const vorbis_info* link = ov_info(mFile, section);
        if (!link || link->channels != mChannels || link->rate != mRate) return 0;
        if (mDownmix) {
            long frames = got / (2L * mChannels);
            mDownmix->Mix(mScratch.data(), frames, reinterpret_cast<int16_t*>(out));
            got = frames * frameBytes;
        }
        mDecodedBytes += static_cast<uint64_t>(got);
        return got;
    }
}

// Needs mMemory set, which implies a complete cache: its size and samples may be read only then. A
// position past the end gives 0 rather than a wrapped size.
long TOggSpooler::Copy(char* out, long bytes) {
    const size_t size = mCache->Size();
    size_t n = std::min(size - std::min(mAt, size), static_cast<size_t>(bytes));
    n -= n % (2u * static_cast<size_t>(mOutChannels));
    std::memcpy(out, mCache->Samples() + mAt, n);
    return static_cast<long>(n);
}

void TOggSpooler::UseMemory() {
    // The cache holds what this decoder gives, sample for sample, from the first one on: the
    // byte this pass has reached is the same sample there.
    if (!mMemory && mCache && mCache->IsComplete()) mMemory = true;
}

// Returns true when the request was filled as far as whole frames allow, false when the sound
// ended first. The rest of the buffer is silence either way, and written counts only real samples.
bool TOggSpooler::StreamToBuffer(int bytes, void* buffer, unsigned* written, bool loop) {
    if (written) *written = 0;
    if (!mFile || bytes <= 0 || !buffer) return false;
    auto* out = static_cast<char*>(buffer);
    long total = 0;
    bool wrapped = false;  // a loop over a sound that yields nothing must end
    UseMemory();
    while (total < bytes) {
        long got = mMemory ? Copy(out + total, bytes - total) : Decode(out + total, bytes - total);
        if (got > 0) {
            total += got;
            mAt += static_cast<size_t>(got);
            wrapped = false;
            continue;
        }
        // For stereo and 4098 bytes, the last 2 cannot hold a frame: the 0 just returned is then
        // no end of the sound, and wrapping here would skip back to the start.
        if (total + 2L * mOutChannels > bytes) break;  // not one more frame fits
        // The end: round again from the first sample (in memory, the decoder is not moved).
        UseMemory();
        mAt = 0;
        // A second end with no samples since the last wrap stops the loop, which would otherwise
        // spin for ever.
        if (!loop || wrapped || (!mMemory && ov_pcm_seek(mFile, 0) != 0)) {
            std::memset(out + total, 0, static_cast<size_t>(bytes - total));
            if (written) *written = static_cast<unsigned>(total);
            return false;
        }
        wrapped = true;
    }
    std::memset(out + total, 0, static_cast<size_t>(bytes - total));
    if (written) *written = static_cast<unsigned>(total);
    return true;
}

// Both fields are cleared together, since copying from memory dereferences the cache. mLooping
// stays set so that the next seek knows to fetch a cache again.
void TOggSpooler::ReleaseCache() {
    mCache.reset();
    mMemory = false;  // the decoder is moved to the position at the next SetPosition
}

void TOggSpooler::SetPosition(float seconds) {
    if (!mFile) return;
    if (mLooping && !mCache)
        if (std::shared_ptr<TSoundData> data = mData.lock()) mCache = data->LoopCache();
    UseMemory();
    // A library error gives a negative total, which the clamp below turns into frame 0.
    const ogg_int64_t frames = mMemory ? static_cast<ogg_int64_t>(mCache->Size() / (2u * mOutChannels)) : ov_pcm_total(mFile, -1);
    double frame = std::isfinite(seconds) ? std::trunc(static_cast<double>(seconds) * static_cast<double>(mRate)) : 0.0;
    frame = std::clamp(frame, 0.0, static_cast<double>(std::max<ogg_int64_t>(frames, 0)));
    mAt = static_cast<size_t>(frame) * 2u * static_cast<size_t>(mOutChannels);
    // This seek also brings back in step a decoder left behind while the cache was playing.
    if (!mMemory) ov_pcm_seek(mFile, static_cast<ogg_int64_t>(frame));
}

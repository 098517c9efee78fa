#include "core/sound/oggdecoder.h"

#include <sys/mman.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/debug.h"
#include "core/platform/kxfile.h"
#include "core/sound/downmix.h"
#include "core/sound/sounddata.h"

size_t kx_read_func(void* ptr, size_t size, size_t count, void* file) {
    if (size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    auto* f = static_cast<TFile*>(file);
    size_t bytes = kx_read(f, ptr, size * count);
    // A partial item is given back to the file.
    if (size_t rest = bytes % size) kx_seek(f, -static_cast<long>(rest), kSeekCurrent);
    return bytes / size;
}

int kx_seek_func(void* file, int64_t offset, int whence) {
    auto* f = static_cast<TFile*>(file);
    if (!f) return -1;
    int64_t target;
    switch (whence) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = kx_tell(f) + offset; break;
        case SEEK_END: target = f->Size() + offset; break;
        default: return -1;
    }
    if (target < 0) return -1;
    kx_seek(f, static_cast<long>(target), kSeekStart);
    // The decoder must hear of a seek that did not land.
    return kx_tell(f) == target ? 0 : -1;
}

int kx_close_func(void* file) {
    kx_close(static_cast<TFile*>(file));
    return 0;
}

long kx_tell_func(void* file) { return kx_tell(static_cast<TFile*>(file)); }

namespace {
int SeekAdapter(void* file, ogg_int64_t offset, int whence) { return kx_seek_func(file, offset, whence); }

constexpr long kMaxPage = 27 + 255 + 255 * 255;  // a header, a full segment table, full segments

// Whether the file's last bytes end as an encoder ends a file: on a whole page that closes
// its stream. A file cut short (a copy or a download that stopped) still opens and plays
// what it holds, so nothing else would say it is damaged.
bool EndsCleanly(std::string_view tail) {
    if (tail.size() > static_cast<size_t>(kMaxPage)) tail.remove_prefix(tail.size() - kMaxPage);
    // The last page header whose page reaches exactly to the end of the file.
    for (size_t p = tail.rfind("OggS"); p != std::string::npos; p = p ? tail.rfind("OggS", p - 1) : std::string::npos) {
        if (p + 27 > tail.size()) continue;
        const auto segments = static_cast<unsigned char>(tail[p + 26]);
        if (p + 27 + segments > tail.size()) continue;
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(tail[p + 27 + i]);
        if (p + length != tail.size()) continue;
        return (static_cast<unsigned char>(tail[p + 5]) & 0x04) != 0;  // the end-of-stream flag
    }
    return false;
}

// The same for an open file, whose position is restored.
bool EndsCleanly(TFile* file) {
    const long size = file->Size();
    const long from = std::max(0L, size - kMaxPage);
    const long at = kx_tell(file);
    std::string tail(static_cast<size_t>(size - from), '\0');
    kx_seek(file, from, kSeekStart);
    const bool read = kx_read(file, tail.data(), tail.size()) == tail.size();
    kx_seek(file, at, kSeekStart);
    return read && EndsCleanly(std::string_view(tail));
}

// Fresh memory is given its pages in one call rather than one fault per page as it is first
// written: for a decoded sound or a music file's bytes, the faults one by one cost more than
// the decoding. Older systems fault the pages in as they come.
void Populate(void* p, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

// A buffer for decoded samples, not zero-filled: the decoder writes it. A large one is mapped
// from the system whole, in huge pages where it allows them.
std::shared_ptr<uint8_t[]> NewSampleBuffer(size_t bytes) {
    constexpr size_t kMapped = size_t{1} << 20;
    if (bytes < kMapped) return std::make_shared_for_overwrite<uint8_t[]>(bytes);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return std::make_shared_for_overwrite<uint8_t[]>(bytes);
    madvise(p, bytes, MADV_HUGEPAGE);
    Populate(p, bytes);
    return std::shared_ptr<uint8_t[]>(static_cast<uint8_t*>(p), [bytes](uint8_t* q) { munmap(q, bytes); });
}

struct TVorbisFileCloser {
    void operator()(OggVorbis_File* vf) const {
        ov_clear(vf);  // closes the file through kx_close_func
        delete vf;
    }
};
}  // namespace

bool TOggDecoder::Decode(TFile* file, TSoundData& data, const char* name, bool mayStream) {
    if (!file) return false;
    auto* raw = new OggVorbis_File();
    const ov_callbacks callbacks = {kx_read_func, SeekAdapter, kx_close_func, kx_tell_func};
    if (ov_open_callbacks(file, raw, nullptr, 0, callbacks) < 0) {
        // The library leaves the file open when it fails to open the stream.
        WriteDbg("OGG file could not be opened: %s", name ? name : "(unnamed)");
        delete raw;
        kx_close(file);
        return false;
    }
    std::unique_ptr<OggVorbis_File, TVorbisFileCloser> vf(raw);
    auto reportCut = [name] { WriteDbg("OGG file %s: the file is cut short; what it holds is played", name ? name : "(unnamed)"); };

    const vorbis_info* info = ov_info(vf.get(), -1);
    const double duration = ov_time_total(vf.get(), -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        WriteDbg("OGG file has no usable stream: %s", name);
        return false;
    }
    // More than two channels are mixed down to stereo (the mixer plays two).
    const int channels = info->channels;
    const int outChannels = std::min(channels, 2);
    // The header's values can be anything: size the buffer in double precision and
    // refuse what is not a sane positive size.
    const double wanted = (duration + static_cast<double>(0.1f)) * outChannels * static_cast<double>(info->rate) * 2.0;
    if (!(wanted >= 1.0) || wanted > static_cast<double>(kMaxBytes)) {
        WriteDbg("OGG file states an unusable length (%.3f s at %ld Hz, %d channels): %s", duration, info->rate,
                 info->channels, name);
        return false;
    }
    const int32_t capacity = static_cast<int32_t>(wanted);
    const int32_t frameBytes = 2 * outChannels;
    const long rate = info->rate;

    if (mayStream && capacity > kStreamBytes) {
        // A long sound: only its file's bytes are kept; it is decoded as it plays.
        const long at = kx_tell(file);  // where the decoder left its source
        TFileBytes bytes = file->ReadWhole();
        if (!bytes) {
            WriteDbg("OGG file %s: cannot be read whole", name);
            return false;
        }
        if (!EndsCleanly(*bytes)) reportCut();
        const ogg_int64_t frames = ov_pcm_total(vf.get(), -1);
        // The open decoder goes on to the first stream, which attaches it to the same bytes
        // in memory at the same place; the file is closed here.
        vf->datasource = nullptr;
        vf->callbacks.close_func = nullptr;
        if (data.mOpened) {
            ov_clear(data.mOpened);
            delete data.mOpened;
        }
        data.mOpened = vf.release();
        data.mOpenedAt = at;
        kx_close(file);
        data.mEncoded = std::move(bytes);
        data.mRate = static_cast<int32_t>(rate);
        data.mChannels = outChannels;
        data.mDuration = frames > 0 ? static_cast<double>(frames) / static_cast<double>(rate) : duration;
        data.mCapacity = 0;
        data.mDecoded = 0;
        return true;
    }

    if (!EndsCleanly(file)) reportCut();
    data.mRate = static_cast<int32_t>(rate);
    data.mChannels = outChannels;
    data.mDuration = duration;
    data.mCapacity = capacity;
    // Only what the decoder leaves of it is cleared.
    data.mBuffer = NewSampleBuffer(static_cast<size_t>(capacity) + 4);
    char* buffer = reinterpret_cast<char*>(data.mBuffer.get());

    // With a mix-down the decoder writes into a scratch buffer of whole frames first.
    const TDownmix downmix(channels);
    std::vector<int16_t> scratch(channels > 2 ? 4096u * static_cast<size_t>(channels) : 0);

    int32_t count = 0;
    int section = 0;
    bool holeReported = false;
    // Stop when not one more frame fits, at the end, or on an error the stream cannot
    // recover from; a gap in the data (OV_HOLE) is skipped and reported once.
    while (capacity - count >= frameBytes) {
        long room = capacity - count;
        char* target = buffer + count;
        if (channels > 2) {
            long frames = std::min<long>(room / frameBytes, 4096);
            target = reinterpret_cast<char*>(scratch.data());
            room = frames * 2 * channels;
        }
        long got = ov_read(vf.get(), target, static_cast<int>(room), 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) {
            if (!holeReported) WriteDbg("OGG file %s: damaged data skipped (a gap in the sound)", name);
            holeReported = true;
            continue;
        }
        if (got < 0) {
            WriteDbg("OGG file %s: decoding stopped by damaged data (error %ld)", name, got);
            break;
        }
        // A chained file whose next link has another format would be played wrongly.
        const vorbis_info* link = ov_info(vf.get(), section);
        if (!link || link->channels != channels || link->rate != rate) {
            WriteDbg("OGG file %s: a chained part of another format is not played", name);
            break;
        }
        if (channels > 2) {
            long frames = got / (2 * channels);
            downmix.Mix(scratch.data(), frames, reinterpret_cast<int16_t*>(buffer + count));
            got = frames * frameBytes;
        }
        count += static_cast<int32_t>(got);
    }
    std::memset(buffer + count, 0, static_cast<size_t>(capacity - count) + 4);
    data.mDecoded = count;
    // The length is what decoded: a chained part that is not played, or a stated length
    // that the data does not match, must not mislead whoever times itself by it.
    data.mDuration = static_cast<double>(count / frameBytes) / static_cast<double>(rate);
    return true;
}

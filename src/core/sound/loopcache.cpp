#include "core/sound/loopcache.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>

#include "core/sound/oggspooler.h"

namespace {
// Decoded in blocks of this many bytes (a tenth of a second of 44.1 kHz stereo), the stop
// request looked at between them: a sound released meanwhile waits for one block at most.
constexpr size_t kBlockBytes = size_t{1} << 14;
}  // namespace

TLoopCache::TLoopCache(size_t bytes, TFileBytes encoded) : mEncoded(std::move(encoded)) {
    if (bytes == 0 || bytes > kMaxBytes || !mEncoded) return;
    // Mapped, not allocated: a page is given only when the decoding reaches it.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    mBuffer = std::shared_ptr<uint8_t[]>(static_cast<uint8_t*>(p), [bytes](uint8_t* q) { munmap(q, bytes); });
    mCapacity = bytes;
}

TLoopCache::~TLoopCache() {
    mStop.store(true, std::memory_order_relaxed);
    if (mThread.joinable()) mThread.join();
}

void TLoopCache::Start() {
    if (!mBuffer || mThread.joinable() || IsComplete()) return;
    mThread = std::thread([this] {
        pthread_setname_np(pthread_self(), "kx-music-decode");
        Fill();
    });
}

bool TLoopCache::Fill() {
    if (!mBuffer || IsComplete()) return IsComplete();
    TOggSpooler decoder(mEncoded);
    if (!decoder.IsOpen()) return false;
    size_t at = 0;
    for (;;) {
        if (mStop.load(std::memory_order_relaxed)) return false;
        const size_t want = std::min(kBlockBytes, mCapacity - at);
        if (want == 0) return false;  // longer than its stated length
        unsigned written = 0;
        const bool more = decoder.StreamToBuffer(static_cast<int>(want), mBuffer.get() + at, &written, false);
        at += written;
        if (!more) break;
    }
    if (at == 0) return false;
    mSize = at;
    mComplete.store(true, std::memory_order_release);
    return true;
}

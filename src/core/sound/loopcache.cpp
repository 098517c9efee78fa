#include "core/sound/loopcache.h"

#include <sys/mman.h>

#include <cstring>

TLoopCache::TLoopCache(size_t bytes) {
    if (bytes == 0 || bytes > kMaxBytes) return;
    // Mapped, not allocated: a page is given only when the recording reaches it, so a sound
    // stopped early costs what it played.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    mBuffer = std::shared_ptr<uint8_t[]>(static_cast<uint8_t*>(p), [bytes](uint8_t* q) { munmap(q, bytes); });
    mCapacity = bytes;
}

bool TLoopCache::Claim() {
    if (!mBuffer || IsComplete()) return false;
    return !mClaimed.exchange(true, std::memory_order_acq_rel);
}

void TLoopCache::Release() {
    if (!IsComplete()) mClaimed.store(false, std::memory_order_release);
}

bool TLoopCache::Write(size_t at, const void* samples, size_t bytes) {
    if (IsComplete() || at > mCapacity || bytes > mCapacity - at) return false;
    std::memcpy(mBuffer.get() + at, samples, bytes);
    return true;
}

void TLoopCache::Complete(size_t bytes) {
    if (IsComplete() || bytes == 0 || bytes > mCapacity) return;
    mSize = bytes;
    mComplete.store(true, std::memory_order_release);
}

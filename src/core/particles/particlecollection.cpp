/*
 * Keeps the live records as one unbroken run inside a fixed block, described by mFirst and
 * mLiveCount. InitNumParticles must set up the block before AddRecords finds any room; AddRecords
 * extends the run and RemoveDead closes its gaps. Both can move records, so record pointers taken
 * earlier may no longer fit.
 */
#include "core/particles/particlecollection.h"

#include <cstring>
#include <new>

#include "core/foundation/debug.h"

TParticleCollection::~TParticleCollection() { Reset(); }

void TParticleCollection::ReleaseBlock() {
    // A block handed in by the caller is only forgotten here, never freed.
    if (!mExternalBlock) delete[] mBlock;
    mBlock = nullptr;
    mExternalBlock = false;
    mFirst = 0;
    mLiveCount = 0;
}

void TParticleCollection::InitNumParticles(int count, int floatsPerRecord, float* block) {
    ReleaseBlock();
    mRecordCount = 0;
    mStride = 0;
    if (count < 1 || floatsPerRecord < 0) return;
    unsigned long total = static_cast<unsigned long>(count) * static_cast<unsigned long>(floatsPerRecord);
    if (total > kMaxFloats) {
        WriteDbg("TParticleCollection: refusing a pool of %d records of %d floats", count, floatsPerRecord);
        return;
    }
    if (block) {
        mBlock = block;
        mExternalBlock = true;
    } else {
        mBlock = new (std::nothrow) float[total ? total : 1];
        if (!mBlock) {
            WriteDbg("TParticleCollection: out of memory for %d records", count);
            return;
        }
    }
    // Set last, so that a refused or failed request leaves a record count of 0 and AddRecords adds
    // nothing.
    mStride = floatsPerRecord * int(sizeof(float));
    mRecordCount = count;
}

void TParticleCollection::Reset() {
    ReleaseBlock();
    mRecordCount = 0;
    mStride = 0;
}

float* TParticleCollection::AddRecords(int n, int* added) {
    int room = mRecordCount - mLiveCount;
    int k = n < room ? n : room;
    if (k < 0) k = 0;
    *added = k;
    if (k == 0) return nullptr;
    const long stride = GetStrideFloats();
    // With 10 records, mFirst 6 and 3 live, adding 2 would need 11, so the three move to index 0
    // and the new ones start at index 3. Old and new places may overlap, hence memmove.
    if (mFirst + mLiveCount + k > mRecordCount) {
        // Not enough room after the run: move it to the block's start.
        if (mLiveCount) std::memmove(mBlock, GetLive(), static_cast<size_t>(mLiveCount * stride) * sizeof(float));
        mFirst = 0;
    }
    float* first = GetLiveRecord(mLiveCount);
    mLiveCount += k;
    return first;
}

void TParticleCollection::RemoveDead(const unsigned char* alive) {
    // Dead records at the front only move the run's start: the common case, as particles
    // mostly die in the order they were made.
    int lead = 0;
    while (lead < mLiveCount && !alive[lead]) ++lead;
    mFirst += lead;
    const int count = mLiveCount - lead;
    alive += lead;
    const size_t bytes = static_cast<size_t>(GetStrideFloats()) * sizeof(float);
    float* live = GetLive();
    // The records before the first dead one after them stay where they are.
    const void* dead = count > 0 ? std::memchr(alive, 0, static_cast<size_t>(count)) : nullptr;
    int kept = dead ? static_cast<int>(static_cast<const unsigned char*>(dead) - alive) : count;
    // Flags 0 1 1 0 1 give a lead of 1 and leave 1 1 0 1: kept starts at 2, and the record at 3 is
    // copied down to 2, making 3 live.
    for (int i = kept; i < count; ++i) {
        if (!alive[i]) continue;
        if (kept != i) std::memcpy(live + kept * (bytes / sizeof(float)), live + i * (bytes / sizeof(float)), bytes);
        ++kept;
    }
    mLiveCount = kept;
    if (mLiveCount == 0) mFirst = 0;
}

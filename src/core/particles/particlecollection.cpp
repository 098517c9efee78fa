#include "core/particles/particlecollection.h"

#include <new>

#include "core/foundation/debug.h"

TParticleCollection::~TParticleCollection() { Reset(); }

void TParticleCollection::ReleaseBlock() {
    if (!mExternalBlock) delete[] mBlock;
    mBlock = nullptr;
    mExternalBlock = false;
    mLive.clear();
    mFree.clear();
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
    mStride = floatsPerRecord * int(sizeof(float));
    mRecordCount = count;
    for (int i = 0; i < count; ++i) mFree.push_back(mBlock + static_cast<long>(i) * floatsPerRecord);
}

void TParticleCollection::Reset() {
    ReleaseBlock();
    mRecordCount = 0;
    mStride = 0;
}

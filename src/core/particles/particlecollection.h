#pragma once
// TParticleCollection: the fixed pool of particle records of one effect. A record is a
// run of floats whose layout the effect script decides; the pool knows only the stride.
// Every record sits on exactly one of two lists: live (being animated and drawn, in
// order of creation) or free (ready for a new particle). Records never move in memory;
// only their addresses move between the lists.

#include <list>

class TParticleCollection {
public:
    // The most floats a pool may hold in total (64 MB); a larger request is refused.
    static constexpr unsigned long kMaxFloats = 1ul << 24;

    TParticleCollection() = default;
    virtual ~TParticleCollection();
    TParticleCollection(const TParticleCollection&) = delete;
    TParticleCollection& operator=(const TParticleCollection&) = delete;

    // (Re)builds the pool with `count` free records of `floatsPerRecord` floats, dropping
    // every live particle. With a block, the records live there and the caller keeps
    // owning it (it must hold count x floatsPerRecord floats); without one, the pool
    // allocates its own. A count below 1 (or a negative stride) leaves a pool with no
    // records; so does a request over kMaxFloats, which is also logged.
    void InitNumParticles(int count, int floatsPerRecord, float* block);
    // Empties the pool completely: no block, no records.
    void Reset();

    int GetCount() const { return mLiveCount; }
    int GetRecordCount() const { return mRecordCount; }
    int GetStride() const { return mStride; }  // bytes per record
    int GetStrideFloats() const { return mStride / int(sizeof(float)); }
    const float* GetBlock() const { return mBlock; }

    // Public state moved by the effect runtime: new particles come from the front of the
    // free list and go to the back of the live list; dead ones go to the back of the free
    // list. Whoever moves a record keeps mLiveCount equal to the live list's length.
    std::list<float*> mLive;
    std::list<float*> mFree;
    int mLiveCount = 0;

private:
    void ReleaseBlock();

    float* mBlock = nullptr;
    int mRecordCount = 0;
    int mStride = 0;
    bool mExternalBlock = false;
};

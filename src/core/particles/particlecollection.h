#pragma once
// TParticleCollection: the fixed pool of particle records of one effect. A record is a
// run of floats whose layout the effect script decides; the pool knows only the stride.
// The live records lie back to back in one run of the block, in order of creation (the
// order they are drawn in): new ones are added at the run's end, and dead ones leave it
// with the order of the others kept. The run drifts towards the block's end as the oldest
// particles die and is moved back to the block's start when a new record needs the room.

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

    // The first live record; the others follow it at the stride (null without records).
    float* GetLive() const { return mBlock ? mBlock + static_cast<long>(mFirst) * GetStrideFloats() : nullptr; }
    float* GetLiveRecord(int i) const { return GetLive() + static_cast<long>(i) * GetStrideFloats(); }
    // Adds up to n records (their contents left as they were) at the end of the live run
    // and returns the first; *added says how many there was room for.
    float* AddRecords(int n, int* added);
    // Drops the live records whose flag is 0 (one flag per live record, in order),
    // keeping the order of the others.
    void RemoveDead(const unsigned char* alive);

private:
    void ReleaseBlock();

    float* mBlock = nullptr;
    int mRecordCount = 0;
    int mStride = 0;
    int mFirst = 0;  // record index of the first live record
    int mLiveCount = 0;
    bool mExternalBlock = false;
};

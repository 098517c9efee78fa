#include "core/particles/particlecollection.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

namespace {
// Adds n records numbered from `next` (their first float), as the effect runtime does.
int Spawn(TParticleCollection& pool, int n, int next = 0) {
    int added = 0;
    float* first = pool.AddRecords(n, &added);
    for (int i = 0; i < added; ++i) first[i * pool.GetStrideFloats()] = float(next + i);
    return added;
}

// The first floats of the live records, in order.
std::vector<float> Ids(const TParticleCollection& pool) {
    std::vector<float> ids;
    for (int i = 0; i < pool.GetCount(); ++i) ids.push_back(pool.GetLiveRecord(i)[0]);
    return ids;
}
}  // namespace

TEST(ParticleCollection, FreshPoolHandsOutRecordsInAddressOrder) {
    TParticleCollection pool;
    pool.InitNumParticles(4, 3, nullptr);
    EXPECT_EQ(pool.GetRecordCount(), 4);
    EXPECT_EQ(pool.GetStride(), 12);
    EXPECT_EQ(pool.GetCount(), 0);
    int added = 0;
    float* first = pool.AddRecords(9, &added);
    EXPECT_EQ(added, 4);  // no more than the pool holds
    EXPECT_EQ(first, pool.GetBlock());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pool.GetLiveRecord(i), pool.GetBlock() + i * 3);
    for (int i = 0; i < 12; ++i) first[i] = 1.0f;  // every record is writable storage
    EXPECT_EQ(pool.AddRecords(1, &added), nullptr);
    EXPECT_EQ(added, 0);
}

TEST(ParticleCollection, CountsBelowOneGiveAnEmptyPool) {
    for (int count : {0, -1, -1000}) {
        TParticleCollection pool;
        pool.InitNumParticles(count, 10, nullptr);
        EXPECT_EQ(pool.GetRecordCount(), 0) << count;
        EXPECT_EQ(Spawn(pool, 1), 0);
        EXPECT_EQ(pool.GetBlock(), nullptr);
    }
    TParticleCollection pool;
    pool.InitNumParticles(5, -2, nullptr);
    EXPECT_EQ(pool.GetRecordCount(), 0);
}

TEST(ParticleCollection, OversizedPoolIsRefusedAndLogged) {
    kxtest::DbgCapture log;
    TParticleCollection pool;
    pool.InitNumParticles(0x7FFFFFFF, 255, nullptr);
    EXPECT_EQ(pool.GetRecordCount(), 0);
    EXPECT_EQ(Spawn(pool, 1), 0);
    EXPECT_TRUE(log.Contains("refusing a pool"));
}

TEST(ParticleCollection, ReinitialisingDropsEveryLiveRecord) {
    TParticleCollection pool;
    pool.InitNumParticles(5, 2, nullptr);
    Spawn(pool, 3);
    ASSERT_EQ(pool.GetCount(), 3);
    pool.InitNumParticles(6, 2, nullptr);
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(Spawn(pool, 9), 6);
    pool.Reset();
    EXPECT_EQ(pool.GetRecordCount(), 0);
    EXPECT_EQ(pool.GetStride(), 0);
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST(ParticleCollection, ExternalBlockIsNeverFreed) {
    // A block on the stack: freeing it would be caught by AddressSanitizer.
    float block[3 * 4];
    {
        TParticleCollection pool;
        pool.InitNumParticles(3, 4, block);
        EXPECT_EQ(pool.GetBlock(), block);
        EXPECT_EQ(Spawn(pool, 3), 3);
        EXPECT_EQ(pool.GetLiveRecord(2), block + 8);
        pool.InitNumParticles(2, 4, block);  // re-init over the same block
        pool.Reset();
        pool.InitNumParticles(3, 4, block);
        pool.InitNumParticles(2, 4, nullptr);  // switching to an own block
        pool.InitNumParticles(3, 4, block);    // and back
    }  // destructor
    block[0] = 1.0f;
}

TEST(ParticleCollection, DeadRecordsLeaveAndTheOthersKeepTheirOrder) {
    // Records die at the front (the usual case), in the middle and at the end; new ones
    // go after the survivors, the run moving back to the block's start when it must.
    TParticleCollection pool;
    pool.InitNumParticles(5, 2, nullptr);
    Spawn(pool, 5, 0);
    const unsigned char frontTwo[] = {0, 0, 1, 1, 1};
    pool.RemoveDead(frontTwo);
    EXPECT_EQ(Ids(pool), (std::vector<float>{2, 3, 4}));
    const unsigned char middle[] = {1, 0, 1};
    pool.RemoveDead(middle);
    EXPECT_EQ(Ids(pool), (std::vector<float>{2, 4}));
    EXPECT_EQ(Spawn(pool, 9, 5), 3);
    EXPECT_EQ(Ids(pool), (std::vector<float>{2, 4, 5, 6, 7}));
    EXPECT_EQ(pool.GetLive(), pool.GetBlock());
    const unsigned char ends[] = {0, 1, 1, 1, 0};
    pool.RemoveDead(ends);
    EXPECT_EQ(Ids(pool), (std::vector<float>{4, 5, 6}));
    const unsigned char none[] = {0, 0, 0};
    pool.RemoveDead(none);
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(Spawn(pool, 5, 10), 5);
    EXPECT_EQ(Ids(pool), (std::vector<float>{10, 11, 12, 13, 14}));
}

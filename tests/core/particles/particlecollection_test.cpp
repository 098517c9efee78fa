#include "core/particles/particlecollection.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

namespace {
// Moves the first n free records to the live list, as the effect runtime does.
void Spawn(TParticleCollection& pool, int n) {
    for (int i = 0; i < n; ++i) {
        pool.mLive.push_back(pool.mFree.front());
        pool.mFree.pop_front();
        ++pool.mLiveCount;
    }
}
}  // namespace

TEST(ParticleCollection, FreshPoolHandsOutRecordsInAddressOrder) {
    TParticleCollection pool;
    pool.InitNumParticles(4, 3, nullptr);
    EXPECT_EQ(pool.GetRecordCount(), 4);
    EXPECT_EQ(pool.GetStride(), 12);
    EXPECT_EQ(pool.GetCount(), 0);
    std::vector<float*> expected;
    for (int i = 0; i < 4; ++i) expected.push_back(const_cast<float*>(pool.GetBlock()) + i * 3);
    EXPECT_EQ(std::vector<float*>(pool.mFree.begin(), pool.mFree.end()), expected);
    for (float* r : expected) r[0] = r[2] = 1.0f;  // every record is writable storage
}

TEST(ParticleCollection, CountsBelowOneGiveAnEmptyPool) {
    for (int count : {0, -1, -1000}) {
        TParticleCollection pool;
        pool.InitNumParticles(count, 10, nullptr);
        EXPECT_EQ(pool.GetRecordCount(), 0) << count;
        EXPECT_TRUE(pool.mFree.empty());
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
    EXPECT_TRUE(pool.mFree.empty());
    EXPECT_TRUE(log.Contains("refusing a pool"));
}

TEST(ParticleCollection, ReinitialisingDropsEveryLiveRecord) {
    TParticleCollection pool;
    pool.InitNumParticles(5, 2, nullptr);
    Spawn(pool, 3);
    ASSERT_EQ(pool.GetCount(), 3);
    pool.InitNumParticles(6, 2, nullptr);
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_TRUE(pool.mLive.empty());
    EXPECT_EQ(pool.mFree.size(), 6u);
    pool.Reset();
    EXPECT_EQ(pool.GetRecordCount(), 0);
    EXPECT_EQ(pool.GetStride(), 0);
    EXPECT_TRUE(pool.mFree.empty());
}

TEST(ParticleCollection, ExternalBlockIsNeverFreed) {
    // A block on the stack: freeing it would be caught by AddressSanitizer.
    float block[3 * 4];
    {
        TParticleCollection pool;
        pool.InitNumParticles(3, 4, block);
        EXPECT_EQ(pool.GetBlock(), block);
        EXPECT_EQ(pool.mFree.back(), block + 8);
        pool.InitNumParticles(2, 4, block);  // re-init over the same block
        pool.Reset();
        pool.InitNumParticles(3, 4, block);
        pool.InitNumParticles(2, 4, nullptr);  // switching to an own block
        pool.InitNumParticles(3, 4, block);    // and back
    }  // destructor
    block[0] = 1.0f;
}

TEST(ParticleCollection, ReturnedRecordsComeBackFirstInFirstOut) {
    TParticleCollection pool;
    pool.InitNumParticles(4, 1, nullptr);
    Spawn(pool, 4);
    std::vector<float*> live(pool.mLive.begin(), pool.mLive.end());
    // Retire the third, then the first.
    for (int i : {2, 0}) {
        pool.mLive.remove(live[i]);
        pool.mFree.push_back(live[i]);
        --pool.mLiveCount;
    }
    EXPECT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.mFree.front(), live[2]);
    EXPECT_EQ(pool.mFree.back(), live[0]);
}

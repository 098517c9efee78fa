#include "core/foundation/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(Random, ReferenceSequences) {
    TRandom r;
    r.Seed(5489);
    EXPECT_EQ(r.Rand32(), 3499211612u);

    const unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    r.SeedArray(key, 4);
    EXPECT_EQ(r.Rand32(), 1067595299u);
    EXPECT_EQ(r.Rand32(), 955945823u);
    EXPECT_EQ(r.Rand32(), 477289528u);
}

TEST(Random, FreshGeneratorsAgree) {
    TRandom a, b;
    for (int i = 0; i < 700; ++i) ASSERT_EQ(a.Rand32(), b.Rand32());
}

// A fresh generator is the reference generator seeded by array with the engine's fixed key
// {0xD4C4CF4B, 0x3E2019A7, 0xE6489797, 0x5746FCB5}: its outputs, first and across the
// state's first refill, as the reference gives them.
TEST(Random, FreshGeneratorMatchesTheReference) {
    TRandom fresh;
    std::vector<uint32_t> out;
    for (int i = 0; i < 1000; ++i) out.push_back(fresh.Rand32());
    EXPECT_EQ(out[0], 3734551226u);
    EXPECT_EQ(out[1], 2527198112u);
    EXPECT_EQ(out[2], 2434004870u);
    EXPECT_EQ(out[623], 550489985u);
    EXPECT_EQ(out[624], 2046276891u);
    EXPECT_EQ(out[999], 2796298180u);
}

TEST(Random, SeedArrayWithNoKeysReadsNothing) {
    TRandom a, b;
    a.SeedArray(nullptr, 0);
    const unsigned long zero = 0;
    b.SeedArray(&zero, 1);
    EXPECT_EQ(a.Rand32(), b.Rand32());
}

TEST(Random, Ranges) {
    TRandom r;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(r.RandRange(3, 3), 3);
        seen.insert(r.RandRange(0, 1));
        double d = r.RandDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        float f = r.RandFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

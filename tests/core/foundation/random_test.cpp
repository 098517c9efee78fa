#include "core/foundation/random.h"

#include <gtest/gtest.h>

#include <set>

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

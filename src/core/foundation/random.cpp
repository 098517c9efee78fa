/*
 * Keeps a block of 624 state words and hands them out one at a time, mixed by shifts and masks on
 * the way out. Seeding fills the block and leaves the index at its end, so the next Rand32
 * rebuilds all the words first. Float, double and range results are drawn through Rand32 and so
 * advance the same sequence.
 */
#include "core/foundation/random.h"

namespace {
constexpr int M = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu, kUpper = 0x80000000u, kLower = 0x7FFFFFFFu;
}  // namespace

TRandom::TRandom() {
    static const unsigned long kKey[4] = {0xD4C4CF4Bul, 0x3E2019A7ul, 0xE6489797ul, 0x5746FCB5ul};
    SeedArray(kKey, 4);
}

void TRandom::Seed(unsigned s) {
    mt[0] = s;
    for (mti = 1; mti < N; ++mti) mt[mti] = 1812433253u * (mt[mti - 1] ^ (mt[mti - 1] >> 30)) + mti;
}

void TRandom::SeedArray(const unsigned long* key, unsigned count) {
    static const unsigned long kZero = 0;
    if (count == 0 || !key) {
        key = &kZero;
        count = 1;
    }
    Seed(19650218u);
    int i = 1;
    unsigned j = 0;
    for (unsigned k = (N > count ? N : count); k; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + static_cast<uint32_t>(key[j]) + j;
        ++i;
        ++j;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
        if (j >= count) j = 0;
    }
    for (unsigned k = N - 1; k; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - i;
        ++i;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    // A non-zero word guarantees a state that is not all zero, from which the recurrence would
    // produce zeros for ever.
    mt[0] = 0x80000000u;
}

uint32_t TRandom::Rand32() {
    static const uint32_t mag01[2] = {0, kMatrixA};
    uint32_t y;
    if (mti >= N) {
        if (mti == N + 1) Seed(5489u);
        int kk;
        for (kk = 0; kk < N - M; ++kk) {
            y = (mt[kk] & kUpper) | (mt[kk + 1] & kLower);
            mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 1];
        }
        // M - N is negative here: at kk = 227 this reads mt[0], which the loop above has already
        // renewed.
        for (; kk < N - 1; ++kk) {
            y = (mt[kk] & kUpper) | (mt[kk + 1] & kLower);
            mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 1];
        }
        y = (mt[N - 1] & kUpper) | (mt[0] & kLower);
        mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 1];
        mti = 0;
    }
    y = mt[mti++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= (y >> 18);
    return y;
}

float TRandom::RandFloat() { return static_cast<float>(Rand32() * (1.0 / 4294967295.0)); }

double TRandom::RandDouble() {
    uint32_t a = Rand32() >> 5;
    uint32_t b = Rand32() >> 6;
    // With 27 bits in a and 26 in b, the sum stays below 2^53, so the result stays below 1.
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int TRandom::RandRange(int lo, int hi) {
    double r = RandDouble();
    // Since r is below 1, hi + 1 is not reached: lo 1, hi 6 and r 0.5 give 1 + 3 = 4.
    return lo + static_cast<int>((static_cast<double>(hi) - lo + 1) * r);
}

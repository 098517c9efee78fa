#pragma once
// TRandom: the Mersenne Twister MT19937 (the reference mt19937ar generator).

#include <cstdint>

class TRandom {
public:
    TRandom();  // seeded by array with a fixed key: every fresh generator gives one sequence
    void Seed(unsigned s);
    // Words of the key are taken modulo 2^32; a count of 0 is read as the key {0}.
    void SeedArray(const unsigned long* key, unsigned count);
    uint32_t Rand32();
    float RandFloat();    // [0, 1]
    double RandDouble();  // [0, 1), 53 bits
    int RandRange(int lo, int hi);  // [lo, hi]

private:
    static constexpr int N = 624;
    uint32_t mt[N];
    int32_t mti = N + 1;
};

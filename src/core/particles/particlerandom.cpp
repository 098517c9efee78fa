#include "core/particles/particlerandom.h"

#include <random>

TRandom* gRandom = nullptr;
int gRandomCount = 0;

void AcquireParticleRandom() {
    if (!gRandom) {
        gRandom = new TRandom;
        std::random_device device;
        unsigned long key[4];
        for (unsigned long& k : key) k = device();
        gRandom->SeedArray(key, 4);
    }
    ++gRandomCount;
}

void ReleaseParticleRandom() {
    if (gRandomCount > 0 && --gRandomCount == 0) {
        delete gRandom;
        gRandom = nullptr;
    }
}

void SeedParticleRandom(unsigned seed) {
    if (!gRandom) gRandom = new TRandom;
    gRandom->Seed(seed);
}

TRandom& ParticleRandom() {
    static TRandom sFallback;
    return gRandom ? *gRandom : sFallback;
}

float ParticleRandomUnit() { return static_cast<float>(ParticleRandom().Rand32() / 4294967296.0); }

/*
 * Keeps one generator for all effects under a use count; each acquire needs its matching release,
 * since the count alone decides when the generator is deleted.
 */
#include "core/particles/particlerandom.h"

#include "core/platform/platform.h"

TRandom* gRandom = nullptr;
int gRandomCount = 0;

void AcquireParticleRandom() {
    if (!gRandom) {
        gRandom = new TRandom;
        // Seeded from a fresh unique identifier.
        long guid[4];
        kxGenerateGUID(guid);
        unsigned long key[4];
        for (int i = 0; i < 4; ++i) key[i] = static_cast<unsigned long>(guid[i]);
        gRandom->SeedArray(key, 4);
    }
    ++gRandomCount;
}

void ReleaseParticleRandom() {
    // Testing the count first makes a surplus release harmless: it stays at zero.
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

// A draw of 4294967295 rounds up to 1.0f, so callers must not assume a result below 1.
float ParticleRandomUnit() { return static_cast<float>(ParticleRandom().Rand32() / 4294967296.0); }

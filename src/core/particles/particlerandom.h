#pragma once
// The random generator shared by every particle effect: created (freshly seeded) by the
// first effect that acquires it and deleted with the last one that releases it.

#include "core/foundation/random.h"

extern TRandom* gRandom;
extern int gRandomCount;

void AcquireParticleRandom();
void ReleaseParticleRandom();

// Reseeds the shared generator (creating it when no effect holds it yet; the next
// acquire then keeps it), so that a run of effects can be repeated exactly.
void SeedParticleRandom(unsigned seed);

// The shared generator; a private fallback while no effect holds one.
TRandom& ParticleRandom();

// Rand32() / 2^32 in double precision, rounded to float.
float ParticleRandomUnit();

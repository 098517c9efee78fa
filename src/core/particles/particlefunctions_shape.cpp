// Building vectors, random choices, colours, 2D directions and the debug line.

#include <cmath>

#include "core/foundation/debug.h"
#include "core/foundation/str.h"
#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlelanes.h"
#include "core/particles/particlerandom.h"

// Each function checks its operands, builds a small vector or text from them and pushes the value,
// except FDebug, which only logs. The two forms of FRange and of F2dRadius share one helper, so
// both draw the same random numbers in the same order. FPick, F2dRotation and FDebug have no batch
// form and use the base class loop over Process.
KX_DEFINE_PARTICLE_FACTORY(FVec)
KX_DEFINE_PARTICLE_FACTORY(FRange)
KX_DEFINE_PARTICLE_FACTORY(FPick)
KX_DEFINE_PARTICLE_FACTORY(FAlpha)
KX_DEFINE_PARTICLE_FACTORY(F2dRadius)
KX_DEFINE_PARTICLE_FACTORY(F2dRotation)
KX_DEFINE_PARTICLE_FACTORY(FDebug)

namespace {
// r[i] = a[i] + u x (b[i] - a[i]) with a fresh random u for each component, in order.
void RandomBetween(float* r, const float* a, const float* b, unsigned n) {
    // Uses exactly n draws, even where a and b are equal, so the sequence seen by later particles
    // depends on n. From (0, 10) to (4, 20), draws of 0.25 and 0.5 give (1, 15).
    for (unsigned i = 0; i < n; ++i) r[i] = a[i] + ParticleRandomUnit() * (b[i] - a[i]);
}

// A point at distance radius from centre (the origin when null), in a random direction.
void PointOnCircle(float* r, float radius, const float* centre) {
    // One draw per point, with or without a centre. Doubled and multiplied by pi it spans a full
    // turn: u = 0.25 gives a quarter turn, so radius 2 lands at about (0, 2) before the centre is
    // added.
    float u = ParticleRandomUnit();
    float angle = (u + u) * 3.1415927f;
    r[0] = static_cast<float>(double(radius) * std::cos(double(angle)));
    r[1] = static_cast<float>(double(radius) * std::sin(double(angle)));
    if (centre) {
        r[0] += centre[0];
        r[1] += centre[1];
    }
}
}  // namespace

unsigned FVec::GetReturnSize(int operandCount, const unsigned char*) const {
    // The size follows the number of operands, not their sizes: three operands give 3 even if one
    // of them is a vector.
    return operandCount >= 1 && operandCount <= 4 ? static_cast<unsigned>(operandCount) : 0;
}

bool FVec::Process(TParticleState&, TParticleMachineState& m) {
    unsigned k = m.mOperandCount;
    // The operands lie back to back, so k scalars are the first k floats.
    if (k == 0 || k > 4 || m.OperandFloats() < k) return false;
    // With the operands (1, 2) and (3), k is 2 and the result is (1, 2); the 3 is not reached.
    return m.Push(m.Operand(1), k);
}

bool FRange::Process(TParticleState&, TParticleMachineState& m) {
    // RandomBetween reads n floats from both ends, so unequal sizes stop the program.
    if (m.mOperandCount != 2 || m.OperandSize(1) != m.OperandSize(2)) return false;
    float* r = m.mStack->mScratch;
    unsigned n = m.OperandSize(1);
    RandomBetween(r, m.Operand(1), m.Operand(2), n);
    return m.Push(r, n);
}

bool FPick::Process(TParticleState&, TParticleMachineState& m) {
    unsigned k = m.mOperandCount;
    if (k == 0) return false;
    // With three operands a draw of 0.5 gives floor(1.5) = 1, which is operand 2. The result takes
    // the size of the chosen operand, so it can differ between particles; a batch value has a
    // single size, hence the per-particle mark.
    unsigned pick = static_cast<unsigned>(std::floor(ParticleRandom().RandDouble() * k));
    // Guards the upper end: a product that reaches k would name an operand past the last.
    if (pick >= k) pick = k - 1;
    return m.Push(m.Operand(pick + 1), m.OperandSize(pick + 1));
}

bool FAlpha::Process(TParticleState&, TParticleMachineState& m) {
    // A fourth colour component is allowed but replaced: (1, 0.5, 0, 1) with alpha 0.25 gives (1,
    // 0.5, 0, 0.25).
    if (m.mOperandCount < 2 || m.OperandSize(1) < 3 || m.OperandSize(2) < 1) return false;
    const float* c = m.Operand(1);
    const float r[4] = {c[0], c[1], c[2], m.Operand(2)[0]};
    return m.Push(r, 4);
}

bool F2dRadius::Process(TParticleState&, TParticleMachineState& m) {
    unsigned k = m.mOperandCount;
    if (k < 1 || k > 2 || m.OperandSize(1) != 1) return false;
    // PointOnCircle reads two floats through the centre pointer.
    if (k == 2 && m.OperandSize(2) != 2) return false;
    float r[2];
    PointOnCircle(r, m.Operand(1)[0], k == 2 ? m.Operand(2) : nullptr);
    return m.Push(r, 2);
}

bool F2dRotation::Process(TParticleState&, TParticleMachineState& m) {
    if (m.mOperandCount < 1 || m.OperandSize(1) != 1) return false;
    double angle = m.Operand(1)[0];
    const float r[2] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    return m.Push(r, 2);
}

bool FDebug::Process(TParticleState&, TParticleMachineState& m) {
    str text;
    // The operands (1, 2) and (3) give "(1.000000,2.000000) (3.000000) ".
    for (unsigned j = 1; j <= m.mOperandCount; ++j) {
        text += '(';
        for (unsigned i = 0; i < m.OperandSize(j); ++i) {
            if (i) text += ',';
            text += str::getFormatted("%f", double(m.Operand(j)[i]));
        }
        text += ") ";
    }
    WriteDbg("Particle Values: %s", text.c_str());
    return true;
}

// The operands are indexed by their size rather than their step, because FVec does not declare
// ReadsSharedOperands and so gets them laid out per particle. Declaring it would require using
// OperandStep here.
bool FVec::ProcessBatch(TParticleBatch& b) {
    const unsigned k = b.OperandCount();
    if (k == 0 || k > 4) return false;
    unsigned floats = 0;
    for (unsigned j = 1; j <= k; ++j) floats += b.OperandSize(j);
    // Only empty operands can cause this, since k operands of at least one float supply enough.
    if (floats < k) return false;
    // Each particle's value is the first k floats of its operands taken one after another.
    float* r = b.Scratch();
    // i is the component being filled, and the particles form the innermost loop. With sizes 2, 1
    // and 1, k is 3: components 0 and 1 come from operand 1, component 2 from operand 2, and
    // operand 3 is not read.
    unsigned i = 0;
    for (unsigned j = 1; j <= k && i < k; ++j) {
        const unsigned n = b.OperandSize(j);
        const float* a = b.Operand(j);
        for (unsigned c = 0; c < n && i < k; ++c, ++i)
            for (unsigned p = 0, count = b.Count(); p < count; ++p) r[p * k + i] = a[p * n + c];
    }
    return b.Push(r, k);
}

bool FAlpha::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() < 2 || b.OperandSize(1) < 3 || b.OperandSize(2) < 1) return false;
    const float* c = b.Operand(1);
    const float* alpha = b.Operand(2);
    const size_t sc = b.OperandStep(1), sa = b.OperandStep(2);
    if (sc == 0 && sa == 0) {
        const float r[4] = {c[0], c[1], c[2], alpha[0]};
        return b.PushShared(r, 4);
    }
    float* r = b.Result(4);
    if (sc == 0) {
        // The usual case: a constant colour (held in locals, as the writes cannot change
        // it) with an alpha computed per particle.
        const float red = c[0], green = c[1], blue = c[2];
        particlelanes::WithStep<1>(unsigned(sa), [&](auto alphaStep) {
            for (size_t p = 0, count = b.Count(); p < count; ++p) {
                r[p * 4] = red;
                r[p * 4 + 1] = green;
                r[p * 4 + 2] = blue;
                r[p * 4 + 3] = alpha[p * alphaStep];
            }
        });
        return b.Push(r, 4);
    }
    // The result advances by 4 floats per particle but the colour by its own step, which can be
    // larger than its size when it is a view into the records.
    particlelanes::WithStep<4>(unsigned(sc), [&](auto colourStep) {
        particlelanes::WithStep<1>(unsigned(sa), [&](auto alphaStep) {
            for (unsigned p = 0, count = b.Count(); p < count; ++p) {
                const float* from = c + size_t(p) * colourStep;
                r[p * 4] = from[0];
                r[p * 4 + 1] = from[1];
                r[p * 4 + 2] = from[2];
                r[p * 4 + 3] = alpha[size_t(p) * alphaStep];
            }
        });
    });
    return b.Push(r, 4);
}

// The random functions draw for the running particles in order, as one particle at a
// time would (their programs run a particle at a time, see RunsPerParticle).
bool FRange::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() != 2 || b.OperandSize(1) != b.OperandSize(2)) return false;
    const unsigned n = b.OperandSize(1);
    const float* a = b.Operand(1);
    const float* c = b.Operand(2);
    const size_t sa = b.OperandStep(1), sc = b.OperandStep(2);
    float* r = b.Result(n);
    // Stopped particles must be skipped: a draw for one of them would shift the random numbers of
    // all that follow. Their slots in r are left unwritten.
    for (unsigned p = 0, count = b.Count(); p < count; ++p)
        if (b.Running(p)) RandomBetween(r + static_cast<size_t>(p) * n, a + p * sa, c + p * sc, n);
    return b.Push(r, n);
}

bool F2dRadius::ProcessBatch(TParticleBatch& b) {
    const unsigned k = b.OperandCount();
    if (k < 1 || k > 2 || b.OperandSize(1) != 1) return false;
    if (k == 2 && b.OperandSize(2) != 2) return false;
    const float* radius = b.Operand(1);
    const float* centre = k == 2 ? b.Operand(2) : nullptr;
    // Without a centre there is no operand 2 to ask for a step, and the loop passes null on
    // instead of offsetting it.
    const size_t sr = b.OperandStep(1), sc = k == 2 ? b.OperandStep(2) : 0;
    float* r = b.Result(2);
    for (unsigned p = 0, count = b.Count(); p < count; ++p)
        if (b.Running(p)) PointOnCircle(r + static_cast<size_t>(p) * 2, radius[p * sr], centre ? centre + p * sc : nullptr);
    return b.Push(r, 2);
}

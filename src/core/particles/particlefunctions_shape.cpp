// Building vectors, random choices, colours, 2D directions and the debug line.

#include <cmath>

#include "core/foundation/debug.h"
#include "core/foundation/str.h"
#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlerandom.h"

KX_DEFINE_PARTICLE_FACTORY(FVec)
KX_DEFINE_PARTICLE_FACTORY(FRange)
KX_DEFINE_PARTICLE_FACTORY(FPick)
KX_DEFINE_PARTICLE_FACTORY(FAlpha)
KX_DEFINE_PARTICLE_FACTORY(F2dRadius)
KX_DEFINE_PARTICLE_FACTORY(F2dRotation)
KX_DEFINE_PARTICLE_FACTORY(FDebug)

unsigned FVec::GetReturnSize(int operandCount, const unsigned char*) const {
    return operandCount >= 1 && operandCount <= 4 ? static_cast<unsigned>(operandCount) : 0;
}

bool FVec::Process(TParticleState&, TParticleMachineState& m) {
    unsigned k = m.mOperandCount;
    // The operands lie back to back, so k scalars are the first k floats.
    if (k == 0 || k > 4 || m.OperandFloats() < k) return false;
    return m.Push(m.Operand(1), k);
}

bool FRange::Process(TParticleState&, TParticleMachineState& m) {
    if (m.mOperandCount != 2 || m.OperandSize(1) != m.OperandSize(2)) return false;
    float* r = m.mStack->mScratch;
    unsigned n = m.OperandSize(1);
    const float* a = m.Operand(1);
    const float* b = m.Operand(2);
    for (unsigned i = 0; i < n; ++i) r[i] = a[i] + ParticleRandomUnit() * (b[i] - a[i]);
    return m.Push(r, n);
}

bool FPick::Process(TParticleState&, TParticleMachineState& m) {
    unsigned k = m.mOperandCount;
    if (k == 0) return false;
    unsigned pick = static_cast<unsigned>(std::floor(ParticleRandom().RandDouble() * k));
    if (pick >= k) pick = k - 1;
    return m.Push(m.Operand(pick + 1), m.OperandSize(pick + 1));
}

bool FAlpha::Process(TParticleState&, TParticleMachineState& m) {
    if (m.mOperandCount < 2 || m.OperandSize(1) < 3 || m.OperandSize(2) < 1) return false;
    const float* c = m.Operand(1);
    const float r[4] = {c[0], c[1], c[2], m.Operand(2)[0]};
    return m.Push(r, 4);
}

bool F2dRadius::Process(TParticleState&, TParticleMachineState& m) {
    unsigned k = m.mOperandCount;
    if (k < 1 || k > 2 || m.OperandSize(1) != 1) return false;
    if (k == 2 && m.OperandSize(2) != 2) return false;
    float u = ParticleRandomUnit();
    float angle = (u + u) * 3.1415927f;
    double radius = m.Operand(1)[0];
    float r[2] = {static_cast<float>(radius * std::cos(double(angle))),
                  static_cast<float>(radius * std::sin(double(angle)))};
    if (k == 2) {
        r[0] += m.Operand(2)[0];
        r[1] += m.Operand(2)[1];
    }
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

bool FVec::ProcessBatch(TParticleBatch& b) {
    const unsigned k = b.OperandCount();
    if (k == 0 || k > 4) return false;
    unsigned floats = 0;
    for (unsigned j = 1; j <= k; ++j) floats += b.OperandSize(j);
    if (floats < k) return false;
    // Each particle's value is the first k floats of its operands taken one after another.
    float* r = b.Scratch();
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
    for (unsigned p = 0, count = b.Count(); p < count; ++p) {
        r[p * 4] = c[p * sc];
        r[p * 4 + 1] = c[p * sc + 1];
        r[p * 4 + 2] = c[p * sc + 2];
        r[p * 4 + 3] = alpha[p * sa];
    }
    return b.Push(r, 4);
}

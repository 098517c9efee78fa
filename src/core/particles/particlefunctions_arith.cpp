// Arithmetic, comparison and distance.

#include <cmath>

#include "core/particles/particlefunctions.h"

KX_DEFINE_PARTICLE_FACTORY(FAdd)
KX_DEFINE_PARTICLE_FACTORY(FSub)
KX_DEFINE_PARTICLE_FACTORY(FMul)
KX_DEFINE_PARTICLE_FACTORY(FDiv)
KX_DEFINE_PARTICLE_FACTORY(FUnm)
KX_DEFINE_PARTICLE_FACTORY(FLt)
KX_DEFINE_PARTICLE_FACTORY(FLe)
KX_DEFINE_PARTICLE_FACTORY(FDistance)

namespace {
// r[i] = op(a[i], b[i]) over a's size; b's missing components read as 0.
template <class Op>
bool Componentwise(TParticleMachineState& m, Op op) {
    if (m.mOperandCount != 2) return false;
    float* r = m.mStack->mScratch;
    unsigned n = m.OperandSize(1);
    const float* a = m.Operand(1);
    for (unsigned i = 0; i < n; ++i) r[i] = op(a[i], m.OperandAt(2, i));
    return m.Push(r, n);
}

// r[i] = op(a[i], b[0]).
template <class Op>
bool ByScalar(TParticleMachineState& m, Op op) {
    if (m.mOperandCount != 2 || m.OperandSize(2) < 1) return false;
    float* r = m.mStack->mScratch;
    unsigned n = m.OperandSize(1);
    const float* a = m.Operand(1);
    float b = m.Operand(2)[0];
    for (unsigned i = 0; i < n; ++i) r[i] = op(a[i], b);
    return m.Push(r, n);
}

template <class Op>
bool Compare(TParticleMachineState& m, Op op) {
    if (m.mOperandCount != 2 || m.OperandSize(1) != 1 || m.OperandSize(2) != 1) return false;
    return m.Push(op(m.Operand(1)[0], m.Operand(2)[0]) ? 1.0f : 0.0f);
}
}  // namespace

bool FAdd::Process(TParticleState&, TParticleMachineState& m) {
    return Componentwise(m, [](float a, float b) { return a + b; });
}

bool FSub::Process(TParticleState&, TParticleMachineState& m) {
    return Componentwise(m, [](float a, float b) { return a - b; });
}

bool FMul::Process(TParticleState&, TParticleMachineState& m) {
    return ByScalar(m, [](float a, float b) { return a * b; });
}

bool FDiv::Process(TParticleState&, TParticleMachineState& m) {
    return ByScalar(m, [](float a, float b) { return a / b; });
}

bool FUnm::Process(TParticleState&, TParticleMachineState& m) {
    if (m.mOperandCount != 1) return false;
    float* r = m.mStack->mScratch;
    unsigned n = m.OperandSize(1);
    const float* a = m.Operand(1);
    for (unsigned i = 0; i < n; ++i) r[i] = -a[i];
    return m.Push(r, n);
}

bool FLt::Process(TParticleState&, TParticleMachineState& m) {
    return Compare(m, [](float a, float b) { return b > a; });
}

bool FLe::Process(TParticleState&, TParticleMachineState& m) {
    return Compare(m, [](float a, float b) { return b >= a; });
}

bool FDistance::Process(TParticleState&, TParticleMachineState& m) {
    if (m.mOperandCount != 2) return false;
    double sum = 0.0;
    unsigned n = m.OperandSize(1);
    for (unsigned i = 0; i < n; ++i) {
        double d = double(m.Operand(1)[i]) - double(m.OperandAt(2, i));
        sum += d * d;
    }
    return m.Push(static_cast<float>(std::sqrt(sum)));
}

// Arithmetic, comparison and distance.

#include <cmath>

#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlelanes.h"

// Most functions here exist twice, for one particle and for a batch, and each form hands its
// operation to a helper that checks the operands, computes and pushes. A change to an operation
// must be made in both forms, or the result would depend on how the program is run. FDistance has
// no batch form and goes through the base class, which calls Process for each particle.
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
    // OperandAt supplies the 0 for a short b, so (1, 2, 3) minus (10) gives (-9, 2, 3). Components
    // of b past a's size are ignored.
    for (unsigned i = 0; i < n; ++i) r[i] = op(a[i], m.OperandAt(2, i));
    return m.Push(r, n);
}

// r[i] = op(a[i], b[0]).
template <class Op>
bool ByScalar(TParticleMachineState& m, Op op) {
    // Only b's first float is read, so b may be longer but not empty: (2, 4) times (3, 9) gives
    // (6, 12).
    if (m.mOperandCount != 2 || m.OperandSize(2) < 1) return false;
    float* r = m.mStack->mScratch;
    unsigned n = m.OperandSize(1);
    const float* a = m.Operand(1);
    float b = m.Operand(2)[0];
    for (unsigned i = 0; i < n; ++i) r[i] = op(a[i], b);
    return m.Push(r, n);
}

// Both operands must be exactly one float; a vector stops the program. A comparison with NaN is
// false and so pushes 0.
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
        // Differences and squares are taken in double and rounded once at the end. For (3, 4) and
        // (0), the missing component of b counts as 0, so sum is 9 + 16 and the result 5.
        double d = double(m.Operand(1)[i]) - double(m.OperandAt(2, i));
        sum += d * d;
    }
    return m.Push(static_cast<float>(std::sqrt(sum)));
}

namespace {
// The batch forms. Operands shared by every particle give a shared result, computed once.
template <class Op>
bool ComponentwiseBatch(TParticleBatch& b, Op op) {
    // Operand sizes hold for the whole batch, so a wrong count ends the program for every
    // particle.
    if (b.OperandCount() != 2) return false;
    const unsigned n = b.OperandSize(1), m = b.OperandSize(2), count = b.Count();
    const float* a = b.Operand(1);
    const float* c = b.Operand(2);
    const unsigned sa = b.OperandStep(1), sc = b.OperandStep(2);
    // A step of 0 means one value for all particles. The limit of 4 is the size of the local
    // array; a longer shared value takes the general path below, where a step of 0 reads the same
    // floats for each particle.
    if (sa == 0 && sc == 0 && n <= 4) {
        float r[4];
        for (unsigned i = 0; i < n; ++i) r[i] = op(a[i], i < m ? c[i] : 0.0f);
        return b.PushShared(r, n);
    }
    float* r = b.Reserve(n);
    if (!r) return false;
    // Zip is told nothing of b's size, so it is used only when b has all of a's components. The
    // plain loop handles a shorter b. With n = 3, sa = 3, m = 1 and sc = 0, particle 2 writes r[6]
    // from a[6] and c[0], then r[7] and r[8] from a[7] and a[8] with 0.
    if (m >= n) {
        particlelanes::Zip<false>(r, n, a, sa, c, sc, count, op);
    } else {
        for (unsigned p = 0; p < count; ++p)
            for (unsigned i = 0; i < n; ++i)
                r[p * n + i] = op(a[size_t(p) * sa + i], i < m ? c[size_t(p) * sc + i] : 0.0f);
    }
    return b.Push(r, n);
}

// Batch counterpart of ByScalar. Stopped particles are not skipped: the operations have no side
// effects, so their slots cost only time.
template <class Op>
bool ByScalarBatch(TParticleBatch& b, Op op) {
    if (b.OperandCount() != 2 || b.OperandSize(2) < 1) return false;
    const unsigned n = b.OperandSize(1), count = b.Count();
    const float* a = b.Operand(1);
    const float* c = b.Operand(2);
    const unsigned sa = b.OperandStep(1), sc = b.OperandStep(2);
    if (sa == 0 && sc == 0 && n <= 4) {
        float r[4];
        for (unsigned i = 0; i < n; ++i) r[i] = op(a[i], c[0]);
        return b.PushShared(r, n);
    }
    float* r = b.Reserve(n);
    if (!r) return false;
    particlelanes::Zip<true>(r, n, a, sa, c, sc, count, op);
    return b.Push(r, n);
}

template <class Op>
bool CompareBatch(TParticleBatch& b, Op op) {
    if (b.OperandCount() != 2 || b.OperandSize(1) != 1 || b.OperandSize(2) != 1) return false;
    const float* a = b.Operand(1);
    const float* c = b.Operand(2);
    const unsigned sa = b.OperandStep(1), sc = b.OperandStep(2);
    // Turns the yes or no of op into the 1 or 0 that is stored, so that the shared path and Zip
    // use the same conversion. Both sizes are 1 by now, so no component can be missing.
    auto test = [op](float x, float y) { return op(x, y) ? 1.0f : 0.0f; };
    if (sa == 0 && sc == 0) {
        const float r = test(a[0], c[0]);
        return b.PushShared(&r, 1);
    }
    float* r = b.Reserve(1);
    if (!r) return false;
    particlelanes::Zip<false>(r, 1, a, sa, c, sc, b.Count(), test);
    return b.Push(r, 1);
}
}  // namespace

bool FAdd::ProcessBatch(TParticleBatch& b) {
    return ComponentwiseBatch(b, [](float a, float c) { return a + c; });
}

bool FSub::ProcessBatch(TParticleBatch& b) {
    return ComponentwiseBatch(b, [](float a, float c) { return a - c; });
}

bool FMul::ProcessBatch(TParticleBatch& b) {
    return ByScalarBatch(b, [](float a, float c) { return a * c; });
}

bool FDiv::ProcessBatch(TParticleBatch& b) {
    return ByScalarBatch(b, [](float a, float c) { return a / c; });
}

bool FUnm::ProcessBatch(TParticleBatch& b) {
    // PushMapped is given no operand number, so the count has to be checked here, as Process does.
    if (b.OperandCount() != 1) return false;
    return b.PushMapped([](float x) { return -x; });
}

bool FLt::ProcessBatch(TParticleBatch& b) {
    return CompareBatch(b, [](float a, float c) { return c > a; });
}

bool FLe::ProcessBatch(TParticleBatch& b) {
    return CompareBatch(b, [](float a, float c) { return c >= a; });
}

// Time, life, fades and cycles.

#include <cmath>

#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlelanes.h"

// Computes values that depend on the update's elapsed milliseconds, on a time operand or on a
// running counter. Process handles one particle on the stack machine, while ProcessBatch handles
// many at once and has to give the same floats, so a change to one form must be mirrored in the
// other. Each checks its operand counts and sizes first and returns false on a mismatch, otherwise
// it pushes one result. The expiry functions also end particles, and the cycle step advances its
// counter on every evaluation that passes the checks.
KX_DEFINE_PARTICLE_FACTORY(FTimeScale)
KX_DEFINE_PARTICLE_FACTORY(FAge)
KX_DEFINE_PARTICLE_FACTORY(FExpire)
KX_DEFINE_PARTICLE_FACTORY(FFade)
KX_DEFINE_PARTICLE_FACTORY(FOpenCycle)
KX_DEFINE_PARTICLE_FACTORY(FClosedCycle)

bool FTimeScale::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 1) return false;
    float* r = m.mStack->mScratch;
    unsigned n = m.OperandSize(1);
    const float* a = m.Operand(1);
    float elapsed = static_cast<float>(state.mElapsed);
    // Scales a rate per second to this update: 50 over 16 ms gives 50 * 16 / 1000 = 0.8. The batch
    // form multiplies and divides in the same order, so rounding agrees.
    for (unsigned i = 0; i < n; ++i) r[i] = elapsed * a[i] / 1000.0f;
    return m.Push(r, n);
}

bool FAge::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 0) return false;
    return m.Push(static_cast<float>(state.mElapsed));
}

bool FExpire::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 1 || m.OperandSize(1) != 1) return false;
    // Anything but zero expires the particle, negative values and NaN included. The flag is only
    // ever cleared here, so a later zero does not revive it.
    if (m.Operand(1)[0] != 0.0f) {
        state.mAlive = false;
        return m.Push(1.0f);
    }
    return m.Push(0.0f);
}

// The sizes array counts from 0 while operands count from 1, so entry 1 is operand 2, the first
// value of the fade.
unsigned FFade::GetReturnSize(int operandCount, const unsigned char* operandSizes) const {
    return operandCount >= 2 && operandSizes ? operandSizes[1] : 0;
}

// Walks the value and duration pairs, taking each finished duration off t until t falls inside a
// segment. With t = 150 and operands 0, 100, 10, 100, 20, the first 100 leaves t = 50, and the
// second segment gives 10 + (20 - 10) * 0.5 = 15.
bool FFade::Process(TParticleState&, TParticleMachineState& m) {
    const unsigned n = m.mOperandCount;
    if (n < 2 || m.OperandSize(1) < 1) return false;
    // Values at operands 2, 4, ... all of one size; durations at 3, 5, ... one float each.
    const unsigned size = m.OperandSize(2);
    for (unsigned j = 2; j <= n; ++j)
        if (j % 2 == 0 ? m.OperandSize(j) != size : m.OperandSize(j) < 1) return false;

    float t = m.Operand(1)[0];
    if (t < 0.0f) t = 0.0f;
    unsigned k = 2;  // the operand of the current value
    for (;;) {
        if (k + 1 > n) break;  // no duration after this value: hold it
        float d = m.Operand(k + 1)[0];
        bool hasNext = k + 2 <= n;
        // Since t is at least 0, a duration greater than t is positive and the division below is
        // defined. A zero duration is stepped over, and a NaN time or duration fails this test and
        // ends at the last value.
        if (d > t) {
            if (!hasNext) break;
            float* r = m.mStack->mScratch;
            const float* a = m.Operand(k);
            const float* b = m.Operand(k + 2);
            for (unsigned i = 0; i < size; ++i) r[i] = a[i] + (b[i] - a[i]) * (t / d);
            return m.Push(r, size);
        }
        if (!hasNext) break;  // a trailing duration holds the last value too
        t -= d;
        k += 2;
    }
    return m.Push(m.Operand(k), size);
}

// A divisor of 0 or less (or NaN) stays at a, so a closed cycle of one step gives a.
bool TParticleCycle::Step(TParticleMachineState& m, bool closed) {
    if (m.mOperandCount != 3 || m.OperandSize(1) != m.OperandSize(2) || m.OperandSize(1) < 1 ||
        m.OperandSize(3) < 1)
        return false;
    float a = m.Operand(1)[0], b = m.Operand(2)[0];
    float period = m.Operand(3)[0];
    float divisor = closed ? period - 1.0f : period;
    // For a = 0, b = 1 and period 4, the open cycle gives 0, 0.25, 0.5, 0.75 and the closed one 0,
    // 1/3, 2/3, 1. An infinite period also stays at a.
    float t = divisor > 0.0f && std::isfinite(divisor) ? static_cast<float>(mCounter) / divisor : 0.0f;
    ++mCounter;
    // Written as a negated comparison so that a NaN period resets the counter too, as does any
    // period of 1 or less.
    if (!(static_cast<float>(mCounter) < period)) mCounter = 0;
    return m.Push(a + (b - a) * t);
}

bool FTimeScale::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() != 1) return false;
    const float elapsed = static_cast<float>(b.Elapsed());
    return b.PushMapped([elapsed](float x) { return elapsed * x / 1000.0f; });
}

bool FAge::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() != 0) return false;
    const float elapsed = static_cast<float>(b.Elapsed());
    return b.PushShared(&elapsed, 1);
}

bool FExpire::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() != 1 || b.OperandSize(1) != 1) return false;
    const float* a = b.Operand(1);
    const unsigned step = b.OperandStep(1);
    float* r = b.Reserve(1);
    if (!r) return false;
    // The flags first, without a branch; the few particles that expire are then killed
    // in a second pass.
    const unsigned count = b.Count();
    // Counts the flags set, so that the second pass is skipped entirely when no particle expires.
    unsigned expiring = 0;
    particlelanes::WithStep<1>(step, [&](auto st) {
        for (unsigned p = 0; p < count; ++p) {
            const bool expire = a[size_t(p) * st] != 0.0f;
            r[p] = expire ? 1.0f : 0.0f;
            expiring += expire;
        }
    });
    // A particle that is no longer running still gets its flag in the result, but must not be
    // killed again.
    for (unsigned p = 0; expiring && p < count; ++p)
        if (r[p] != 0.0f && b.Running(p)) b.Kill(p);
    return b.Push(r, 1);
}

bool FFade::ProcessBatch(TParticleBatch& b) {
    const unsigned n = b.OperandCount();
    if (n < 2 || b.OperandSize(1) < 1) return false;
    const unsigned size = b.OperandSize(2);
    for (unsigned j = 2; j <= n; ++j)
        if (j % 2 == 0 ? b.OperandSize(j) != size : b.OperandSize(j) < 1) return false;

    // The operands' values and their steps between particles, looked up once.
    constexpr unsigned kMaxOperands = TParticleValueStack::kMaxEntries;
    // Indexed by operand number from 1, hence the extra element; entry 0 stays unset.
    const float* values[kMaxOperands + 1];
    size_t steps[kMaxOperands + 1];
    for (unsigned j = 1; j <= n; ++j) {
        values[j] = b.Operand(j);
        steps[j] = b.OperandStep(j);
    }
    float* r = b.Result(size);
    // A step of 0 means one value shared by the whole batch. Only the time may differ between
    // particles here, so the ends and the duration are read once.
    if (n == 4 && steps[2] == 0 && steps[3] == 0 && steps[4] == 0) {
        // The usual fade, between constants over a constant duration: from a to c over d.
        const float *a = values[2], *c = values[4];
        const float d = values[3][0];
        const float* ts = values[1];
        particlelanes::WithWidth(size, [&](auto width) {
            constexpr unsigned W = decltype(width)::value;
            const unsigned w = W ? W : size;
            // The ends in locals (they cannot change under the writes), and the quotient
            // taken for every particle, so that the loop has no branch and runs several
            // particles at once; the values are the same.
            float from[W ? W : 1], to[W ? W : 1];
            if constexpr (W > 0)
                for (unsigned i = 0; i < W; ++i) from[i] = a[i], to[i] = c[i];
            particlelanes::WithStep<1>(unsigned(steps[1]), [&](auto st) {
                for (unsigned p = 0, count = b.Count(); p < count; ++p) {
                    float t = ts[size_t(p) * st];
                    t = t < 0.0f ? 0.0f : t;
                    // With d = 0 this is infinite or NaN, but moving is then false and the end
                    // value is selected, so the bad product never reaches the result.
                    const float q = t / d;
                    const bool moving = d > t;
                    if constexpr (W > 0) {
                        for (unsigned i = 0; i < W; ++i) {
                            const float v = from[i] + (to[i] - from[i]) * q;
                            r[p * W + i] = moving ? v : to[i];
                        }
                    } else {
                        for (unsigned i = 0; i < w; ++i) r[p * w + i] = moving ? a[i] + (c[i] - a[i]) * q : c[i];
                    }
                }
            });
        });
        return b.Push(r, size);
    }
    if (n == 4) {
        // One step, from a to c over d.
        const float *a = values[2], *c = values[4];
        const size_t sa = steps[2], sc = steps[4];
        for (unsigned p = 0, count = b.Count(); p < count; ++p) {
            float t = values[1][p * steps[1]];
            if (t < 0.0f) t = 0.0f;
            const float d = values[3][p * steps[3]];
            float* out = r + static_cast<size_t>(p) * size;
            const float* from = a + p * sa;
            const float* to = c + p * sc;
            // Ends or duration vary per particle here, so the quotient is taken only inside the
            // segment, as in Process.
            if (d > t)
                for (unsigned i = 0; i < size; ++i) out[i] = from[i] + (to[i] - from[i]) * (t / d);
            else
                for (unsigned i = 0; i < size; ++i) out[i] = to[i];
        }
        return b.Push(r, size);
    }
    for (unsigned p = 0, count = b.Count(); p < count; ++p) {
        float* out = r + static_cast<size_t>(p) * size;
        float t = values[1][p * steps[1]];
        if (t < 0.0f) t = 0.0f;
        unsigned k = 2;  // the operand of the current value
        // Stays null unless an interpolated value was written to out. When it is null after the
        // loop, k names the operand whose value is held, and that is copied instead.
        const float* hold = nullptr;
        for (;;) {
            if (k + 1 > n) break;
            float d = values[k + 1][p * steps[k + 1]];
            bool hasNext = k + 2 <= n;
            if (d > t) {
                if (!hasNext) break;
                const float* a = values[k] + p * steps[k];
                const float* c = values[k + 2] + p * steps[k + 2];
                for (unsigned i = 0; i < size; ++i) out[i] = a[i] + (c[i] - a[i]) * (t / d);
                hold = out;
                break;
            }
            if (!hasNext) break;
            t -= d;
            k += 2;
        }
        if (!hold) {
            const float* a = values[k] + p * steps[k];
            for (unsigned i = 0; i < size; ++i) out[i] = a[i];
        }
    }
    return b.Push(r, size);
}

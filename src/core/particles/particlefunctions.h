#pragma once
// The library of particle functions. Operands are taken in order from the machine's
// registers; a function "stops" by returning false without pushing anything, which ends
// the program for this particle for this run only. Where a function reads a component
// that a shorter operand lacks, it reads 0 (never the floats that follow on the stack).

#include <cstdint>

#include "core/foundation/vector.h"
#include "core/particles/particlefunction.h"

#define KX_DECLARE_PARTICLE_FACTORY(Name) std::shared_ptr<TParticleFunction> Name##DynamicCreate()

// A function class without state of its own, whose result has the first operand's size.
// Further arguments are more members: KX_BATCHED for a function with a batch form of its
// own, KX_PER_PARTICLE for one whose programs run a particle at a time.
#define KX_DECLARE_PARTICLE_FUNCTION(Name, ...)                                   \
    KX_DECLARE_PARTICLE_FACTORY(Name);                                            \
    class Name final : public TParticleFunction {                                 \
    public:                                                                       \
        KX_PARTICLE_FUNCTION(Name)                                                \
        bool Process(TParticleState& state, TParticleMachineState& machine) override; \
        __VA_ARGS__                                                               \
    }

// The same for a function whose result always has `size` floats.
#define KX_DECLARE_SIZED_PARTICLE_FUNCTION(Name, size, ...)                                          \
    KX_DECLARE_PARTICLE_FACTORY(Name);                                                               \
    class Name final : public TParticleFunction {                                                    \
    public:                                                                                          \
        KX_PARTICLE_FUNCTION(Name)                                                                   \
        unsigned GetReturnSize(int, const unsigned char*) const override { return size; }           \
        bool Process(TParticleState& state, TParticleMachineState& machine) override;                \
        __VA_ARGS__                                                                                  \
    }

#define KX_BATCHED bool ProcessBatch(TParticleBatch& batch) override;
// A batch form that reads shared operands and record views as they are.
#define KX_BATCHED_SHARED \
    KX_BATCHED            \
    bool ReadsSharedOperands() const override { return true; }
#define KX_WRITES_RECORDS \
    bool WritesRecords() const override { return true; }
#define KX_PER_PARTICLE \
    bool RunsPerParticle() const override { return true; }

// "assign" (value, member offset, member size): copies the value into the record at the
// offset; pushes nothing. A write that would leave the record is reported and stops.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FAssign, 0, KX_BATCHED_SHARED KX_WRITES_RECORDS);

// "add", "sub" (a, b): component by component over a's size.
KX_DECLARE_PARTICLE_FUNCTION(FAdd, KX_BATCHED_SHARED);
KX_DECLARE_PARTICLE_FUNCTION(FSub, KX_BATCHED_SHARED);

// "mul", "div" (a, b): every component of a by the first float of b.
KX_DECLARE_PARTICLE_FUNCTION(FMul, KX_BATCHED_SHARED);
KX_DECLARE_PARTICLE_FUNCTION(FDiv, KX_BATCHED_SHARED);

// "unm" (a): every component negated.
KX_DECLARE_PARTICLE_FUNCTION(FUnm, KX_BATCHED_SHARED);

// "lt"/"fLess", "le"/"fLessEqual" (a, b), single floats: 1 when a < b (a <= b), else 0.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FLt, 1, KX_BATCHED_SHARED);
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FLe, 1, KX_BATCHED_SHARED);

// "index" (member offset, index): the record's float at offset + index - 1 (1-based
// index). A position outside the record is reported and stops.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FIndex, 1);

// "newindex" (member offset, index, value): sets that float and pushes the value.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FNewIndex, 1, KX_WRITES_RECORDS);

// "fTimeScale" (a): a per-second rate as the amount for this update (elapsed x a / 1000).
KX_DECLARE_PARTICLE_FUNCTION(FTimeScale, KX_BATCHED_SHARED);

// "fAge" (): the milliseconds of the current update (0 in the init program).
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FAge, 1, KX_BATCHED_SHARED);

// "fExpire" (a): a nonzero kills the particle (pushes 1), zero pushes 0.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FExpire, 1, KX_BATCHED_SHARED);

// "fVec" (1 to 4 operands): the first k floats of the operands as one k-vector.
KX_DECLARE_PARTICLE_FACTORY(FVec);
class FVec final : public TParticleFunction {
public:
    KX_PARTICLE_FUNCTION(FVec)
    unsigned GetReturnSize(int operandCount, const unsigned char*) const override;
    bool Process(TParticleState& state, TParticleMachineState& machine) override;
    KX_BATCHED
};

// "fDistance" (a, b): the distance between two points.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FDistance, 1);

// "fRange" (a, b), equal sizes: a random point between a and b, per component.
KX_DECLARE_PARTICLE_FUNCTION(FRange, KX_PER_PARTICLE KX_BATCHED_SHARED);

// "fPick" (one or more): a copy of one operand chosen at random.
KX_DECLARE_PARTICLE_FUNCTION(FPick, KX_PER_PARTICLE);

// "fOpenCycle" / "fClosedCycle" (a, b, period): steps from a towards b by one period-th
// (open) or (period - 1)-th (closed) of the way per run, then starts again at a.
// The counter of a cycle: it belongs to the one occurrence of the function in a program.
class TParticleCycle : public TParticleFunction {
public:
    unsigned GetReturnSize(int, const unsigned char*) const override { return 1; }

protected:
    // One step: the value counter/divisor of the way from a to b (divisor period, or
    // period - 1 when closed); then the counter moves on and starts again at period.
    bool Step(TParticleMachineState& machine, bool closed);
    long long mCounter = 0;
};

KX_DECLARE_PARTICLE_FACTORY(FOpenCycle);
class FOpenCycle final : public TParticleCycle {
public:
    KX_PARTICLE_FUNCTION(FOpenCycle)
    bool Process(TParticleState&, TParticleMachineState& machine) override { return Step(machine, false); }
};

KX_DECLARE_PARTICLE_FACTORY(FClosedCycle);
class FClosedCycle final : public TParticleCycle {
public:
    KX_PARTICLE_FUNCTION(FClosedCycle)
    bool Process(TParticleState&, TParticleMachineState& machine) override { return Step(machine, true); }
};

// "fFade" (t, a1, d1, a2, d2, ...): from a1 linearly to a2 over d1, to a3 over d2, ...,
// holding the last value reached.
KX_DECLARE_PARTICLE_FACTORY(FFade);
class FFade final : public TParticleFunction {
public:
    KX_PARTICLE_FUNCTION(FFade)
    unsigned GetReturnSize(int operandCount, const unsigned char* operandSizes) const override;
    bool Process(TParticleState& state, TParticleMachineState& machine) override;
    KX_BATCHED_SHARED
};

// "fAlpha" (colour, alpha): the colour's red, green and blue with that alpha.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FAlpha, 4, KX_BATCHED_SHARED);

// "f2dRadius" (radius [, centre]): a point at that distance in a random direction.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(F2dRadius, 2, KX_PER_PARTICLE KX_BATCHED_SHARED);

// "f2dRotation" (angle): (cos angle, sin angle), angle in radians.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(F2dRotation, 2);

// "fDebug" (any): writes "Particle Values: (..) (..) " to the debug log; pushes nothing.
KX_DECLARE_SIZED_PARTICLE_FUNCTION(FDebug, 0, KX_PER_PARTICLE);

// A constant: a float or a 2-, 3- or 4-vector.
template <class T>
class FPush final : public TParticleFunction {
public:
    static constexpr unsigned kSize = sizeof(T) / sizeof(float);
    static_assert(kSize >= 1 && kSize <= 4 && sizeof(T) % sizeof(float) == 0);

    explicit FPush(const T& value);
    unsigned GetReturnSize(int, const unsigned char*) const override { return kSize; }
    bool Process(TParticleState&, TParticleMachineState& machine) override { return machine.Push(mValue, kSize); }
    KX_BATCHED
    const float* Values() const { return mValue; }

private:
    float mValue[kSize];
};

extern template class FPush<float>;
extern template class FPush<TVec2>;
extern template class FPush<TVec3>;
extern template class FPush<TVec4>;

// A particle member: pushes its floats read from the record. A member that lies past the
// record is reported and stops.
class FGetParticleParam final : public TParticleFunction {
public:
    FGetParticleParam(unsigned offset, unsigned size) : mOffset(offset & 0xFFFF), mSize(size & 0xFF) {}
    unsigned GetReturnSize(int, const unsigned char*) const override { return mSize; }
    bool Process(TParticleState& state, TParticleMachineState& machine) override;
    KX_BATCHED
    unsigned GetOffset() const { return mOffset; }
    unsigned GetSize() const { return mSize; }

private:
    uint16_t mOffset;
    uint8_t mSize;
};

// Copies operand 1 of the current function into the records of the batch's running
// particles at offset. A negative offset (no member) or a write that would leave the
// record (reported for each particle) stops the particles' programs instead.
void StoreMemberValue(TParticleBatch& batch, int offset);

#define KX_DEFINE_PARTICLE_FACTORY(Name) \
    std::shared_ptr<TParticleFunction> Name##DynamicCreate() { return std::make_shared<Name>(); }

#pragma once
// TParticleFunction: the base of the functions a particle program is made of. Each class
// has a factory named after it with the suffix DynamicCreate, whose address is the class
// id. One object is made for every occurrence of a function in an effect's programs, so
// per-object state (the cycle counters) belongs to that occurrence and is shared by all
// particles that run it.

#include <memory>

#include "core/foundation/classid.h"
#include "core/foundation/str.h"
#include "core/particles/particlemachine.h"

class TParticleBatch;
class TParticleFunction;
using TParticleFunctionFactory = std::shared_ptr<TParticleFunction> (*)();

// The base is abstract: its factory makes nothing and serves only as its id.
std::shared_ptr<TParticleFunction> TParticleFunctionDynamicCreate();

class TParticleFunction {
public:
    static TClassId ClassId() { return KX_CLASS_ID_OF(TParticleFunctionDynamicCreate); }

    virtual const char* GetTypeName() const { return "TParticleFunction"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual ~TParticleFunction() = default;
    virtual void InitFrame() {}
    // Size in floats of the value the function pushes, from the compile-time sizes of its
    // operands. By default the size of the first operand (0 without operands).
    virtual unsigned GetReturnSize(int operandCount, const unsigned char* operandSizes) const;
    // Runs the function once over the operands the machine registers point at; false
    // stops the rest of the program for this particle (which stays alive).
    virtual bool Process(TParticleState& state, TParticleMachineState& machine) = 0;
    // Runs the function over every particle of a batch whose program still runs; false
    // stops the program for the whole batch. By default Process runs for each particle in
    // turn over a copy of its operands.
    virtual bool ProcessBatch(TParticleBatch& batch);
    // True for a function whose results depend on the order in which the particles run it
    // (random numbers, debug lines, results of varying size): its programs run one
    // particle at a time.
    virtual bool RunsPerParticle() const { return false; }
    // True for a function whose batch form reads its operands at their steps (shared
    // values and record views as they are); the others get every operand laid out per
    // particle.
    virtual bool ReadsSharedOperands() const { return false; }
    // True for a function that writes particle records.
    virtual bool WritesRecords() const { return false; }

    // The two answers above as flags, asked once.
    enum : unsigned { kReadsShared = 1, kWritesRecords = 2, kTraitsKnown = 4 };
    unsigned Traits() const {
        if (!(mTraits & kTraitsKnown))
            mTraits = kTraitsKnown | (ReadsSharedOperands() ? kReadsShared : 0u) | (WritesRecords() ? kWritesRecords : 0u);
        return mTraits;
    }

    str mName;

private:
    mutable unsigned mTraits = 0;
};

// The identity members of a function class Name, whose factory NameDynamicCreate is
// declared before it.
#define KX_PARTICLE_FUNCTION(Name)                                                              \
    static TClassId ClassId() { return KX_CLASS_ID_OF(Name##DynamicCreate); }                  \
    const char* GetTypeName() const override { return #Name; }                                  \
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }

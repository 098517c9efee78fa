/*
 * Runs a function over a whole batch when it has only a per-particle form, and puts constants and
 * record members on the operand stack. Constants are pushed once for all particles and members as
 * an offset and size, so neither is copied per particle here. The default ProcessBatch rebuilds
 * the machine for each running particle, calls Process and gathers the results into one batch
 * value. A false from a batch form ends the program for the whole batch, while Stop ends it for
 * one particle.
 */
#include "core/particles/particlefunction.h"

#include <algorithm>

#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"


std::shared_ptr<TParticleFunction> TParticleFunctionDynamicCreate() { return nullptr; }

unsigned TParticleFunction::GetReturnSize(int operandCount, const unsigned char* operandSizes) const {
    return operandCount > 0 && operandSizes ? operandSizes[0] : 0;
}

template <class T>
FPush<T>::FPush(const T& value) {
    // The choice must be made at compile time: a float has no x or y, and a TVec2 no z, so a plain
    // if would not compile.
    if constexpr (kSize == 1) {
        mValue[0] = value;
    } else {
        mValue[0] = value.x;
        mValue[1] = value.y;
        if constexpr (kSize > 2) mValue[2] = value.z;
        if constexpr (kSize > 3) mValue[3] = value.w;
    }
}

template <class T>
bool FPush<T>::ProcessBatch(TParticleBatch& batch) {
    return batch.PushShared(mValue, kSize);
}

template class FPush<float>;
template class FPush<TVec2>;
template class FPush<TVec3>;
template class FPush<TVec4>;

bool FGetParticleParam::Process(TParticleState& state, TParticleMachineState& machine) {
    // The sum is taken as unsigned, so it cannot wrap. In a record of 16 floats, size 2 fits at
    // offset 14 (16 > 16 is false) but not at 15.
    if (unsigned(mOffset) + mSize > state.mRecordFloats) {
        KX_PARTICLE_FAILURE("Member out of range at offset %u, size %u", unsigned(mOffset), unsigned(mSize));
        return false;
    }
    return machine.Push(state.mParticle + mOffset, mSize);
}

bool FGetParticleParam::ProcessBatch(TParticleBatch& batch) {
    if (unsigned(mOffset) + mSize > batch.RecordFloats()) {
        KX_PARTICLE_FAILURE("Member out of range at offset %u, size %u", unsigned(mOffset), unsigned(mSize));
        return false;
    }
    // Read where it lies until a function writes the records.
    return batch.PushMember(mOffset, mSize);
}

bool TParticleFunction::ProcessBatch(TParticleBatch& batch) {
    const unsigned count = batch.Count();
    const unsigned k = batch.OperandCount();
    TParticleValueStack stack;
    TParticleMachineState machine;
    TParticleState& state = batch.State();
    float* results = batch.Scratch();
    int resultSize = -1;  // -1: none yet; -2: the function pushes nothing
    for (unsigned p = 0; p < count; ++p) {
        if (!batch.Running(p)) continue;
        machine.Start(nullptr, &stack);
        for (unsigned j = 1; j <= k; ++j) {
            const unsigned n = batch.OperandSize(j);
            machine.Push(batch.Operand(j) + static_cast<size_t>(p) * n, n);
        }
        // The pushed copies become the operands of a call: k entries starting at 0. Afterwards a
        // mBase of 1 is read as one result at the bottom of the stack.
        machine.mBase = 0;
        machine.mTop = k;
        machine.mOperandCount = k;
        state.mParticle = batch.Record(p);
        state.mAlive = true;
        const bool ok = Process(state, machine);
        // Tested before ok, so a function that clears mAlive and also returns false still kills
        // its particle.
        if (!state.mAlive) batch.Kill(p);
        if (!ok) {
            batch.Stop(p);
            continue;
        }
        const int size = machine.mBase == 1 ? stack.mSizes[0] : -2;
        if (resultSize == -1) {
            resultSize = size;
            // Particles before the first that ran have stopped: their results are unused.
            if (size > 0) std::fill(results, results + static_cast<size_t>(p) * size, 0.0f);
        } else if (size != resultSize) {
            // Results of varying size only arise one particle at a time (RunsPerParticle).
            batch.Stop(p);
            continue;
        }
        if (size > 0) std::copy(stack.mData, stack.mData + size, results + static_cast<size_t>(p) * size);
    }
    if (resultSize < 0) return true;  // nothing pushed, or every particle has stopped
    return batch.Push(results, static_cast<unsigned>(resultSize));
}

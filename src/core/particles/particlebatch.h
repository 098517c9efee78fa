#pragma once
// TParticleBatch: the particle machine run over many particles at once. Each instruction
// of a program runs over every particle of the batch before the next one starts, so its
// dispatch and its checks are paid once per batch and the loops over the particles are
// plain array loops. A value stack entry holds one value of a fixed size for every
// particle of the batch, particle after particle. The result is what running the program
// over each particle in turn gives: a particle whose program stops skips the rest of it,
// the others go on.
//
// Programs whose results depend on the order in which particles and instructions meet
// (they draw random numbers, write debug lines, or pick among values of different sizes)
// run one particle at a time, so that, for example, the random numbers go to the same
// particles in the same order as when each particle runs its whole program in turn.

#include <cstdint>
#include <vector>

#include "core/particles/particlemachine.h"

class TParticleBatch {
public:
    static constexpr unsigned kMaxParticles = 256;
    static constexpr unsigned kMaxEntries = TParticleValueStack::kMaxEntries;
    static constexpr unsigned kMaxFloats = TParticleValueStack::kMaxFloats;  // per particle

    // Runs the program over `count` records, the first at `first`, strideFloats apart,
    // with the member table of `members` (its mElapsed is the update's milliseconds).
    // alive (count flags) is cleared for the particles that expired.
    static void Run(const std::vector<TParticleInstruction>& program, float* first, unsigned count,
                    unsigned strideFloats, const TParticleState& members, unsigned char* alive);
    // True when the program must run one particle at a time (see above).
    static bool RunsPerParticle(const std::vector<TParticleInstruction>& program);

    // Sets up a batch of count (1 to kMaxParticles) records; the stack starts empty.
    void Start(float* first, unsigned count, unsigned strideFloats, const TParticleState& members,
               unsigned char* alive);
    // Runs the instructions in order until every particle has stopped; false when the
    // program stopped before its end for every particle.
    bool RunProgram(const std::vector<TParticleInstruction>& program);

    // For the functions: the particles, their records and whether their programs go on.
    unsigned Count() const { return mCount; }
    float* Record(unsigned p) const { return mFirst + static_cast<size_t>(p) * mStrideFloats; }
    bool Running(unsigned p) const { return !mStopped[p]; }
    bool AllRunning() const { return mStoppedCount == 0; }
    // Stops the program of one particle for this run.
    void Stop(unsigned p);
    void Kill(unsigned p) { mAlive[p] = 0; }
    const TParticleState& State() const { return mState; }
    unsigned RecordFloats() const { return mState.mRecordFloats; }
    unsigned Elapsed() const { return mState.mElapsed; }

    // The operands of the current function (j from 1): particle p's value of operand j is
    // Operand(j) + p * OperandSize(j).
    unsigned OperandCount() const { return mOperandCount; }
    unsigned OperandSize(unsigned j) const { return mSizes[mBase + j - 1]; }
    float* Operand(unsigned j) const { return mData + static_cast<size_t>(mOffsets[mBase + j - 1]) * mCount; }
    // Room for a result of n floats per particle (n at most 255), apart from the stack.
    float* Scratch() const { return mScratch; }
    // Where a result of n floats per particle goes on the stack, for a function without
    // operands to write it straight there before its Push; null (reported) when it would
    // overflow the stack.
    float* Reserve(unsigned n);
    // Pushes a result of n floats per particle, at entry base (over the operands): values
    // may be Operand(1) itself (a result computed in place) or lie in the scratch room. A
    // push that would pass 255 entries or 1,020 floats per particle is reported and
    // refused: false.
    bool Push(const float* values, unsigned n);
    // Entries on the stack and their values (for tests).
    unsigned Top() const { return mTop; }
    unsigned EntrySize(unsigned e) const { return mSizes[e]; }
    const float* Entry(unsigned e) const { return mData + static_cast<size_t>(mOffsets[e]) * mCount; }

private:
    bool Step(const TParticleInstruction& instruction);

    float* mFirst = nullptr;
    unsigned mCount = 0;
    unsigned mStrideFloats = 0;
    TParticleState mState;
    unsigned char* mAlive = nullptr;
    unsigned char mStopped[kMaxParticles] = {};
    unsigned mStoppedCount = 0;

    float* mData = nullptr;     // kMaxFloats x kMaxParticles, shared by every batch
    float* mScratch = nullptr;  // 255 x kMaxParticles, shared too
    unsigned char mSizes[kMaxEntries] = {};
    unsigned mOffsets[kMaxEntries + 1] = {};
    unsigned mTop = 0;
    unsigned mBase = 0;
    unsigned mOperandCount = 0;
};

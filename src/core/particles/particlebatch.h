#pragma once
// TParticleBatch: the particle machine run over many particles at once. Each instruction
// of a program runs over every particle of the batch before the next one starts, so its
// dispatch and its checks are paid once per batch and the loops over the particles are
// plain array loops. A value stack entry holds one value of a fixed size for every
// particle of the batch: laid out particle after particle in the stack, or one value
// shared by all of them (a constant), or a view of a member in the records (read where it
// lies until a function writes records). The result is what running the program
// over each particle in turn gives: a particle whose program stops skips the rest of it,
// the others go on.
//
// Programs whose results depend on the order in which particles and instructions meet
// (they draw random numbers, write debug lines, or pick among values of different sizes)
// run one particle at a time, so that, for example, the random numbers go to the same
// particles in the same order as when each particle runs its whole program in turn.

#include <cstdint>
#include <vector>

#include "core/particles/particlelanes.h"
#include "core/particles/particlemachine.h"

class TParticleBatch {
public:
    // Dispatch and checks are paid once per instruction and batch: a batch of 1,024 pays
    // them a quarter as often as one of 256, and its values (a few floats per particle)
    // still stay in the second-level cache.
    static constexpr unsigned kMaxParticles = 1024;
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
    // The members and the update's time; the per-particle fields are the caller's to set.
    TParticleState& State() { return mState; }
    unsigned RecordFloats() const { return mState.mRecordFloats; }
    unsigned Elapsed() const { return mState.mElapsed; }

    // The operands of the current function (j from 1): particle p's value of operand j
    // starts at Operand(j) + p * OperandStep(j). The step is the operand's size for a
    // value computed per particle, 0 for one shared by every particle (a constant, the
    // update's time), and the record stride for a member read straight from the records.
    // Functions that do not read steps (ReadsSharedOperands) see every operand laid out
    // per particle, step = size.
    unsigned OperandCount() const { return mOperandCount; }
    unsigned OperandSize(unsigned j) const { return mSizes[mBase + j - 1]; }
    unsigned OperandStep(unsigned j) const { return mSteps[mBase + j - 1]; }
    float* Operand(unsigned j) const { return mWhere[mBase + j - 1]; }
    // True when operand j has one value for every particle.
    bool Shared(unsigned j) const { return mSteps[mBase + j - 1] == 0; }
    // Room for a result of n floats per particle (n at most 255), apart from the stack.
    float* Scratch() const { return mScratch; }
    // Where a result of n floats per particle (at most 255) can be built while the
    // operands are read: the stack's own room for it when it fits there and no operand
    // still to be read lies there, else the scratch room.
    float* Result(unsigned n) const;
    // The stack's own room for the result (entry base), n floats per particle; a result
    // no larger than operand 1 may be computed here while the operands are read. Null
    // (reported) when it would overflow the stack.
    float* Reserve(unsigned n);
    // Pushes a result of n floats per particle, at entry base (over the operands): values
    // may be Reserve's room itself or lie in the scratch room. A push that would pass 255
    // entries or 1,020 floats per particle is reported and refused: false.
    bool Push(const float* values, unsigned n);
    // Pushes one value of n floats (at most 4) for every particle.
    bool PushShared(const float* value, unsigned n);
    // Pushes op of every component of operand 1; computed once when it is shared.
    template <class Op>
    bool PushMapped(Op op);
    // Pushes a view of n floats at offset of every particle's record; it is copied out
    // before any function writes records while it is on the stack.
    bool PushMember(unsigned offset, unsigned n);
    // Entries on the stack and their values (for tests: particle 0's value).
    unsigned Top() const { return mTop; }
    unsigned EntrySize(unsigned e) const { return mSizes[e]; }
    const float* Entry(unsigned e) const { return mWhere[e]; }

private:
    // Start without copying the member table again.
    void Begin(float* first, unsigned count, unsigned strideFloats, unsigned char* alive);
    bool Step(const TParticleInstruction& instruction);
    // The stack's room for entry e; n floats per particle.
    float* Room(unsigned e) const { return mData + static_cast<size_t>(mOffsets[e]) * mCount; }
    // Marks entry base as n floats per particle (its place and step still to be set).
    bool Claim(unsigned n);
    // Copies entries first..end-1 that are record views (and, unless viewsOnly, shared
    // values) into their room, one value per particle.
    void Spread(unsigned first, unsigned end, bool viewsOnly);

    float* mFirst = nullptr;
    unsigned mCount = 0;
    unsigned mStrideFloats = 0;
    TParticleState mState;
    unsigned char* mAlive = nullptr;
    // The arrays below are set as entries are pushed and particles stopped, never read
    // before: they are left uninitialised (a batch lives on the stack of every run).
    unsigned char mStopped[kMaxParticles];
    unsigned mStoppedCount = 0;

    float* mData = nullptr;     // kMaxFloats x kMaxParticles, shared by every batch
    float* mScratch = nullptr;  // 255 x kMaxParticles, shared too
    unsigned char mSizes[kMaxEntries];
    float* mWhere[kMaxEntries];     // particle 0's value of each entry
    unsigned mSteps[kMaxEntries];   // floats from one particle's value to the next
    float mShared[kMaxEntries][4];  // values of entries shared by every particle
    unsigned mOffsets[kMaxEntries + 1];
    unsigned mTop = 0;
    unsigned mBase = 0;
    unsigned mOperandCount = 0;
};

template <class Op>
bool TParticleBatch::PushMapped(Op op) {
    const unsigned n = OperandSize(1);
    const float* a = Operand(1);
    if (Shared(1) && n <= 4) {
        float r[4];
        for (unsigned i = 0; i < n; ++i) r[i] = op(a[i]);
        return PushShared(r, n);
    }
    float* r = Reserve(n);
    if (!r) return false;
    particlelanes::Map(r, n, a, OperandStep(1), mCount, op);
    return Push(r, n);
}

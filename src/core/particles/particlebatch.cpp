/*
 * Runs a compiled particle program over a pool's records in batches, using a value stack laid out
 * as arrays over the particles. Run cuts the records into batches; for each, Begin empties the
 * stack and RunProgram passes the instructions to Step in order. Step puts mBase at the first
 * operand and calls the function's ProcessBatch, which reads its operands from there and pushes
 * its result over them. The stack and scratch room are shared by every batch, so starting a second
 * batch overwrites the values of one still in use.
 */
#include "core/particles/particlebatch.h"

#include <cstring>
#include <memory>

#include "core/particles/particlefunction.h"

namespace {
// The stack and scratch room, made once and shared: batches run one at a time.
float* SharedData() {
    static const std::unique_ptr<float[]> data(new float[size_t(TParticleBatch::kMaxFloats) * TParticleBatch::kMaxParticles]);
    return data.get();
}
float* SharedScratch() {
    static const std::unique_ptr<float[]> scratch(new float[size_t(255) * TParticleBatch::kMaxParticles]);
    return scratch.get();
}
}  // namespace

bool TParticleBatch::RunsPerParticle(const std::vector<TParticleInstruction>& program) {
    for (const TParticleInstruction& in : program)
        if (in.mFunction->RunsPerParticle()) return true;
    return false;
}

void TParticleBatch::Run(const std::vector<TParticleInstruction>& program, float* first, unsigned count,
                         unsigned strideFloats, const TParticleState& members, unsigned char* alive) {
    if (program.empty() || count == 0) return;
    const unsigned step = RunsPerParticle(program) ? 1 : kMaxParticles;
    TParticleBatch batch;
    batch.mState = members;
    for (unsigned done = 0; done < count; done += step) {
        // With 2,500 records and a step of 1,024 the batches hold 1,024, 1,024 and 452.
        // RunProgram's result is ignored because a batch whose particles have all stopped must not
        // keep the later ones from running.
        const unsigned n = count - done < step ? count - done : step;
        batch.Begin(first + static_cast<size_t>(done) * strideFloats, n, strideFloats, alive + done);
        batch.RunProgram(program);
    }
}

void TParticleBatch::Start(float* first, unsigned count, unsigned strideFloats, const TParticleState& members,
                           unsigned char* alive) {
    mState = members;
    Begin(first, count, strideFloats, alive);
}

void TParticleBatch::Begin(float* first, unsigned count, unsigned strideFloats, unsigned char* alive) {
    mFirst = first;
    mCount = count < kMaxParticles ? count : kMaxParticles;
    mStrideFloats = strideFloats;
    mState.mAlive = true;
    mAlive = alive;
    std::memset(mStopped, 0, mCount);
    mStoppedCount = 0;
    if (!mData) {
        mData = SharedData();
        mScratch = SharedScratch();
    }
    mTop = mBase = mOperandCount = 0;
    mOffsets[0] = 0;
}

void TParticleBatch::Stop(unsigned p) {
    // A particle may be stopped more than once; counting it again would bring mStoppedCount up to
    // mCount too early and end the program for particles still running.
    if (mStopped[p]) return;
    mStopped[p] = 1;
    ++mStoppedCount;
}

// Offsets count floats per particle and Room multiplies them by mCount: after entries of 3 and 4
// floats the offsets are 0, 3 and 7, so with 100 particles entry 2 starts 700 floats in. Sizes are
// kept in a byte, hence the limit of 255.
bool TParticleBatch::Claim(unsigned n) {
    if (mBase >= kMaxEntries || n > 255 || mOffsets[mBase] + n > kMaxFloats) {
        KX_PARTICLE_FAILURE("Particle value stack overflow at entry %u", mBase);
        return false;
    }
    mSizes[mBase] = static_cast<unsigned char>(n);
    mOffsets[mBase + 1] = mOffsets[mBase] + n;
    return true;
}

float* TParticleBatch::Reserve(unsigned n) {
    if (mBase >= kMaxEntries || n > 255 || mOffsets[mBase] + n > kMaxFloats) {
        KX_PARTICLE_FAILURE("Particle value stack overflow at entry %u", mBase);
        return nullptr;
    }
    return Room(mBase);
}

bool TParticleBatch::Push(const float* values, unsigned n) {
    if (!Claim(n)) return false;
    float* to = Room(mBase);
    if (to != values && n) std::memmove(to, values, size_t(n) * mCount * sizeof(float));
    mWhere[mBase] = to;
    mSteps[mBase] = n;
    mBase = mTop = mBase + 1;
    return true;
}

bool TParticleBatch::PushShared(const float* value, unsigned n) {
    if (n > 4) return false;
    float copy[4];
    std::memcpy(copy, value, n * sizeof(float));  // value may be this entry's own
    if (!Claim(n)) return false;
    std::memcpy(mShared[mBase], copy, n * sizeof(float));
    mWhere[mBase] = mShared[mBase];
    mSteps[mBase] = 0;
    mBase = mTop = mBase + 1;
    return true;
}

bool TParticleBatch::PushMember(unsigned offset, unsigned n) {
    if (!Claim(n)) return false;
    mWhere[mBase] = mFirst + offset;
    mSteps[mBase] = mStrideFloats;
    mBase = mTop = mBase + 1;
    return true;
}

// Claim sets room aside for views and shared values too, so an entry can be copied into its own
// room without moving its neighbours.
void TParticleBatch::Spread(unsigned first, unsigned end, bool viewsOnly) {
    for (unsigned e = first; e < end; ++e) {
        if (mWhere[e] == Room(e) || (viewsOnly && mSteps[e] == 0)) continue;
        float* to = Room(e);
        const unsigned n = mSizes[e], step = mSteps[e];
        const float* from = mWhere[e];
        for (unsigned p = 0; p < mCount; ++p)
            for (unsigned i = 0; i < n; ++i) to[p * n + i] = from[static_cast<size_t>(p) * step + i];
        mWhere[e] = to;
        mSteps[e] = n;
    }
}

float* TParticleBatch::Result(unsigned n) const {
    // Entry base's room may take the result unless it holds an operand's values that are
    // still to be read: operand 1 may be overwritten value by value when it is no
    // narrower than the result (each particle's value is read before it is written).
    // A result that does not fit is built apart; its push reports the overflow.
    if (mBase >= kMaxEntries || mOffsets[mBase] + n > kMaxFloats) return mScratch;
    const float* begin = Room(mBase);
    const float* end = begin + static_cast<size_t>(n) * mCount;
    for (unsigned e = mBase; e < mTop; ++e) {
        const float* at = mWhere[e];
        if (at < mData || at >= mData + static_cast<size_t>(kMaxFloats) * kMaxParticles) continue;
        // With a result of 3 floats, an operand 1 of 3 floats can be overwritten in step. If it
        // had 1 float, writing particle 0's result would destroy the values of particles 1 and 2
        // before they are read, so the overlap test below sends the result to the scratch room.
        if (e == mBase && mSteps[e] >= n) continue;
        if (at < end && at + static_cast<size_t>(mSizes[e]) * mCount > begin) return mScratch;
    }
    return Room(mBase);
}

bool TParticleBatch::Step(const TParticleInstruction& instruction) {
    unsigned k = instruction.mOperandCount;
    if (k > mTop) {
        // An operand yielded no value (an assignment or fDebug used as an operand).
        KX_PARTICLE_FAILURE("%s wants %u operands, the stack holds %u", instruction.mFunction->GetTypeName(), k,
                            mTop);
        return false;
    }
    mBase = mTop - k;
    mOperandCount = k;
    TParticleFunction& function = *instruction.mFunction;
    const unsigned traits = function.Traits();
    // Views of the records must hold the values read before a function writes them.
    if (traits & TParticleFunction::kWritesRecords) Spread(0, mTop, true);
    if (!(traits & TParticleFunction::kReadsShared)) Spread(mBase, mTop, false);
    if (!function.ProcessBatch(*this)) return false;
    // A push has already moved mBase past the result. With 5 entries and 2 operands mBase is 3;
    // one push makes it 4, and so the top is 4. A function that pushes nothing leaves it at 3,
    // which drops the operands.
    mTop = mBase;
    return mStoppedCount < mCount;
}

bool TParticleBatch::RunProgram(const std::vector<TParticleInstruction>& program) {
    for (const TParticleInstruction& instruction : program)
        if (!Step(instruction)) return false;
    return true;
}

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
    for (unsigned done = 0; done < count; done += step) {
        const unsigned n = count - done < step ? count - done : step;
        batch.Start(first + static_cast<size_t>(done) * strideFloats, n, strideFloats, members, alive + done);
        batch.RunProgram(program);
    }
}

void TParticleBatch::Start(float* first, unsigned count, unsigned strideFloats, const TParticleState& members,
                           unsigned char* alive) {
    mFirst = first;
    mCount = count < kMaxParticles ? count : kMaxParticles;
    mStrideFloats = strideFloats;
    mState = members;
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
    if (mStopped[p]) return;
    mStopped[p] = 1;
    ++mStoppedCount;
}

float* TParticleBatch::Reserve(unsigned n) {
    if (mBase >= kMaxEntries || n > 255 || mOffsets[mBase] + n > kMaxFloats) {
        KX_PARTICLE_FAILURE("Particle value stack overflow at entry %u", mBase);
        return nullptr;
    }
    return mData + static_cast<size_t>(mOffsets[mBase]) * mCount;
}

bool TParticleBatch::Push(const float* values, unsigned n) {
    if (!Reserve(n)) return false;
    mSizes[mBase] = static_cast<unsigned char>(n);
    mOffsets[mBase + 1] = mOffsets[mBase] + n;
    float* to = mData + static_cast<size_t>(mOffsets[mBase]) * mCount;
    if (to != values && n) std::memmove(to, values, size_t(n) * mCount * sizeof(float));
    mBase = mTop = mBase + 1;
    return true;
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
    if (!instruction.mFunction->ProcessBatch(*this)) return false;
    mTop = mBase;
    return mStoppedCount < mCount;
}

bool TParticleBatch::RunProgram(const std::vector<TParticleInstruction>& program) {
    for (const TParticleInstruction& instruction : program)
        if (!Step(instruction)) return false;
    return true;
}

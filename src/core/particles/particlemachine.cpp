/*
 * Keeps the bookkeeping of the particle stack machine: the record's member table, the value stack,
 * and the registers that mark the current operands. A result replaces the operands it was computed
 * from, because a push writes at the base entry and then moves base and top just past it. Start
 * has to attach a stack before operands are read or pushed.
 */
#include "core/particles/particlemachine.h"

#include <cmath>
#include <climits>
#include <cstdarg>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/foundation/str.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlefunction.h"

// Sizes 3, 1, 4 give offsets 0, 3, 4, 8; with a stride of 6 the record is bounded to 6 floats. The
// vector is kept by pointer, so it must outlive its use here. Null gives no members and an empty
// record.
void TParticleState::SetMembers(const std::vector<unsigned char>* sizes, unsigned strideFloats) {
    mMemberSizes = sizes;
    mMemberCount = 0;
    mMemberOffsets[0] = 0;
    if (sizes) {
        for (unsigned char size : *sizes) {
            if (mMemberCount == kMaxMembers) break;
            mMemberOffsets[mMemberCount + 1] = mMemberOffsets[mMemberCount] + size;
            ++mMemberCount;
        }
    }
    unsigned total = mMemberOffsets[mMemberCount];
    mRecordFloats = total < strideFloats ? total : strideFloats;
}

void TParticleValueStack::Clear(bool zeroData) {
    mCount = 0;
    mOffsets[0] = 0;
    std::memset(mSizes, 0, sizeof mSizes);
    if (zeroData) std::memset(mData, 0, sizeof mData);
}

void TParticleMachineState::Start(TLuaParticleSystem* system, TParticleValueStack* stack) {
    mSystem = system;
    mStack = stack;
    mBase = 0;
    mTop = 0;
    mLimit = TParticleValueStack::kMaxEntries;
    mOperandCount = 0;
}

unsigned TParticleMachineState::OperandFloats() const {
    if (mOperandCount == 0) return 0;
    return mStack->mOffsets[mBase + mOperandCount - 1] + mStack->mSizes[mBase + mOperandCount - 1] -
           mStack->mOffsets[mBase];
}

bool TParticleMachineState::Push(const float* values, unsigned n) {
    TParticleValueStack& s = *mStack;
    // Checked before anything is written, so a refused push leaves stack and registers unchanged.
    if (mBase >= mLimit || mBase >= TParticleValueStack::kMaxEntries || n > 255 ||
        s.mOffsets[mBase] + n > TParticleValueStack::kMaxFloats) {
        KX_PARTICLE_FAILURE("Particle value stack overflow at entry %u", mBase);
        return false;
    }
    s.mSizes[mBase] = static_cast<unsigned char>(n);
    s.mOffsets[mBase + 1] = s.mOffsets[mBase] + n;
    // A forward copy: values are built elsewhere or are an operand, which never lies
    // below the entry it is pushed to. Results are mostly 1 to 4 floats, too few for a
    // library call to pay.
    float* to = s.mData + s.mOffsets[mBase];
    for (unsigned i = 0; i < n; ++i) to[i] = values[i];
    s.mCount = mBase + 1;
    mBase = mTop = mBase + 1;
    return true;
}

void ReportParticleFailure(int line, const char* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    str message = str::getFormattedV(format, args);
    va_end(args);
    if (TLuaParticleSystem::mFailureHandler) TLuaParticleSystem::mFailureHandler->Failure(message.c_str(), line, file);
}

int ParticleFloatToInt(float v) {
    if (!(v == v)) return 0;
    if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
    // INT_MAX rounds up to 2147483648 as a float, so equality must be caught here as well:
    // converting that value would overflow.
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

unsigned ParticleFloatToUnsigned(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= static_cast<float>(UINT_MAX)) return UINT_MAX;
    return static_cast<unsigned>(v);
}

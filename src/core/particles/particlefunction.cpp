#include "core/particles/particlefunction.h"

#include "core/particles/particlefunctions.h"

std::shared_ptr<TParticleFunction> TParticleFunctionDynamicCreate() { return nullptr; }

unsigned TParticleFunction::GetReturnSize(int operandCount, const unsigned char* operandSizes) const {
    return operandCount > 0 && operandSizes ? operandSizes[0] : 0;
}

template <class T>
FPush<T>::FPush(const T& value) {
    if constexpr (kSize == 1) {
        mValue[0] = value;
    } else {
        mValue[0] = value.x;
        mValue[1] = value.y;
        if constexpr (kSize > 2) mValue[2] = value.z;
        if constexpr (kSize > 3) mValue[3] = value.w;
    }
}

template class FPush<float>;
template class FPush<TVec2>;
template class FPush<TVec3>;
template class FPush<TVec4>;

bool FGetParticleParam::Process(TParticleState& state, TParticleMachineState& machine) {
    if (unsigned(mOffset) + mSize > state.mRecordFloats) {
        KX_PARTICLE_FAILURE("Member out of range at offset %u, size %u", unsigned(mOffset), unsigned(mSize));
        return false;
    }
    return machine.Push(state.mParticle + mOffset, mSize);
}

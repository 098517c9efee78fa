#include "core/particles/particlefusion.h"

#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlelanes.h"

namespace {
// Instructions that leave no value: their extent cannot be followed back.
bool LeavesNoValue(const TParticleFunction* f) {
    return dynamic_cast<const FAssign*>(f) || dynamic_cast<const FDebug*>(f) ||
           dynamic_cast<const TParticleMemberWrite*>(f);
}

// The float of a constant single-float push, or null.
const float* PushedFloat(const TParticleInstruction& in) {
    auto* push = dynamic_cast<const FPush<float>*>(in.mFunction.get());
    return push && in.mOperandCount == 0 ? push->Values() : nullptr;
}

// The arithmetic whose update of a member can be done in place.
bool UpdateOp(const TParticleInstruction& in, FUpdateMember::Op* op) {
    if (in.mOperandCount != 2) return false;
    const TParticleFunction* f = in.mFunction.get();
    if (dynamic_cast<const FAdd*>(f)) *op = FUpdateMember::kAdd;
    else if (dynamic_cast<const FSub*>(f)) *op = FUpdateMember::kSub;
    else if (dynamic_cast<const FMul*>(f)) *op = FUpdateMember::kMul;
    else if (dynamic_cast<const FDiv*>(f)) *op = FUpdateMember::kDiv;
    else return false;
    return true;
}

// The first instruction of the value that ends at instruction last, following the operand
// counts back; -1 when it cannot be followed (it starts before the program, or an
// instruction in it leaves no value), or when pure and an instruction in it writes records.
long ValueStart(const std::vector<TParticleInstruction>& program, long last, bool pure) {
    long needed = 1;
    long i = last;
    for (; needed > 0; --i) {
        if (i < 0) return -1;
        const TParticleFunction* f = program[size_t(i)].mFunction.get();
        if (!f || LeavesNoValue(f) || (pure && f->WritesRecords())) return -1;
        needed += long(program[size_t(i)].mOperandCount) - 1;
    }
    return i + 1;
}

// A member offset as the assignment reads it; negative: none.
int OffsetOf(float v) { return v == v ? ParticleFloatToInt(v) : -1; }

float Compute(FUpdateMember::Op op, float a, float b) {
    switch (op) {
    case FUpdateMember::kAdd: return a + b;
    case FUpdateMember::kSub: return a - b;
    case FUpdateMember::kMul: return a * b;
    default: return a / b;
    }
}
}  // namespace

std::vector<TParticleInstruction> TParticleFusion::Fuse(const std::vector<TParticleInstruction>& program,
                                                        unsigned recordFloats) {
    // Without member values wider than 4 floats, a program of at most 255 instructions
    // stays inside the value stack (255 entries, 4 floats each), fused or not: the two
    // forms cannot differ in an overflow.
    if (program.size() > TParticleValueStack::kMaxEntries) return program;
    for (const TParticleInstruction& in : program) {
        if (!in.mFunction) return program;
        auto* member = dynamic_cast<const FGetParticleParam*>(in.mFunction.get());
        if (member && member->GetSize() > 4) return program;
    }

    std::vector<TParticleInstruction> out;
    out.reserve(program.size());
    for (const TParticleInstruction& in : program) {
        out.push_back(in);
        // An assignment of a constant offset: push offset, push size, assign.
        if (in.mOperandCount != 3 || !dynamic_cast<const FAssign*>(in.mFunction.get()) || out.size() < 3) continue;
        const float* offsetValue = PushedFloat(out[out.size() - 3]);
        if (!offsetValue || !PushedFloat(out[out.size() - 2])) continue;
        const int offset = OffsetOf(*offsetValue);
        if (offset < 0) continue;
        // The value must be there: a program whose assignment finds too few values on the
        // stack is left to fail as it is.
        const long last = long(out.size()) - 4;
        if (ValueStart(out, last, false) < 0) continue;
        out.resize(out.size() - 3);

        // member = member op value: the member's push, the value, the op.
        FUpdateMember::Op op;
        if (UpdateOp(out[size_t(last)], &op)) {
            const long start = ValueStart(out, last - 1, true);
            auto* member = start > 0 ? dynamic_cast<const FGetParticleParam*>(out[size_t(start - 1)].mFunction.get())
                                     : nullptr;
            if (member && out[size_t(start - 1)].mOperandCount == 0 && member->GetOffset() == unsigned(offset) &&
                member->GetOffset() + member->GetSize() <= recordFloats) {
                TParticleInstruction update;
                update.mFunction = std::make_shared<FUpdateMember>(op, member->GetOffset(), member->GetSize());
                update.mOperandCount = 1;
                update.mOperandSizes = {out[size_t(last)].mOperandSizes.size() > 1 ? out[size_t(last)].mOperandSizes[1]
                                                                                    : static_cast<unsigned char>(0)};
                out.pop_back();
                out.erase(out.begin() + (start - 1));
                out.push_back(std::move(update));
                continue;
            }
        }
        TParticleInstruction store;
        store.mFunction = std::make_shared<FStoreMember>(offset);
        store.mOperandCount = 1;
        store.mOperandSizes = {in.mOperandSizes.empty() ? static_cast<unsigned char>(0) : in.mOperandSizes[0]};
        out.push_back(std::move(store));
    }
    return out;
}

bool FStoreMember::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 1) return false;
    const unsigned n = m.OperandSize(1);
    if (static_cast<unsigned long long>(mOffset) + n > state.mRecordFloats) {
        KX_PARTICLE_FAILURE("Out of range assignment of %u floats at offset %d", n, mOffset);
        return false;
    }
    for (unsigned i = 0; i < n; ++i) state.mParticle[mOffset + i] = m.Operand(1)[i];
    return true;
}

bool FStoreMember::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() != 1) return false;
    StoreMemberValue(b, mOffset);
    return true;
}

bool FUpdateMember::Process(TParticleState& state, TParticleMachineState& m) {
    if (m.mOperandCount != 1) return false;
    const unsigned n = m.OperandSize(1);
    const bool scalar = mOp == kMul || mOp == kDiv;
    if ((scalar && n < 1) || mOffset + mSize > state.mRecordFloats) return false;
    float* member = state.mParticle + mOffset;
    for (unsigned i = 0; i < mSize; ++i) member[i] = Compute(mOp, member[i], m.OperandAt(1, scalar ? 0 : i));
    return true;
}

template <class F>
void FUpdateMember::Apply(TParticleBatch& b, F f) const {
    const unsigned m = b.OperandSize(1), count = b.Count();
    const float* v = b.Operand(1);
    const size_t step = b.OperandStep(1);
    const bool scalar = mOp == kMul || mOp == kDiv;
    if (!b.AllRunning() || (!scalar && m < mSize)) {
        for (unsigned p = 0; p < count; ++p) {
            if (!b.Running(p)) continue;
            float* member = b.Record(p) + mOffset;
            const float* value = v + p * step;
            for (unsigned i = 0; i < mSize; ++i)
                member[i] = f(member[i], scalar ? value[0] : i < m ? value[i] : 0.0f);
        }
        return;
    }
    particlelanes::WithWidth(mSize, [&](auto width) {
        constexpr unsigned W = decltype(width)::value;
        const unsigned w = W ? W : mSize;
        particlelanes::WithStep<W>(unsigned(step), [&](auto sv) {
            for (unsigned p = 0; p < count; ++p) {
                float* member = b.Record(p) + mOffset;
                const float* value = v + size_t(p) * sv;
                for (unsigned i = 0; i < w; ++i) member[i] = f(member[i], value[scalar ? 0 : i]);
            }
        });
    });
}

bool FUpdateMember::ProcessBatch(TParticleBatch& b) {
    if (b.OperandCount() != 1) return false;
    if ((mOp == kMul || mOp == kDiv) && b.OperandSize(1) < 1) return false;
    if (mOffset + mSize > b.RecordFloats()) {
        KX_PARTICLE_FAILURE("Member out of range at offset %u, size %u", mOffset, mSize);
        return false;
    }
    switch (mOp) {
    case kAdd: Apply(b, [](float a, float c) { return a + c; }); break;
    case kSub: Apply(b, [](float a, float c) { return a - c; }); break;
    case kMul: Apply(b, [](float a, float c) { return a * c; }); break;
    case kDiv: Apply(b, [](float a, float c) { return a / c; }); break;
    }
    return true;
}

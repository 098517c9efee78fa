#pragma once
// TParticleFusion: rewrites a compiled particle program into an equivalent one with fewer,
// larger batch instructions. A member write "member = value" (push offset, push size,
// assign) becomes one store of the value at the offset; "member = member + value" (and
// -, *, /) becomes one update of the member in the records, which neither copies the
// member onto the stack nor the sum back. The rewritten program gives the same particles
// as the original; where that cannot be shown from the instructions (a member past the
// record, a value that writes records itself, a program near the stack's limits), the
// instructions are kept as they are.

#include <vector>

#include "core/particles/particlefunction.h"

class TParticleFusion {
public:
    // The fused form of a program run over records of recordFloats floats.
    static std::vector<TParticleInstruction> Fuse(const std::vector<TParticleInstruction>& program,
                                                  unsigned recordFloats);
};

// The fused member writes: their one operand is the value; they leave no value.
class TParticleMemberWrite : public TParticleFunction {
public:
    unsigned GetReturnSize(int, const unsigned char*) const override { return 0; }
    bool ReadsSharedOperands() const override { return true; }
    bool WritesRecords() const override { return true; }
};

// member = value, for the member at a fixed offset.
class FStoreMember final : public TParticleMemberWrite {
public:
    explicit FStoreMember(int offset) : mOffset(offset) {}
    const char* GetTypeName() const override { return "FStoreMember"; }
    bool Process(TParticleState& state, TParticleMachineState& machine) override;
    bool ProcessBatch(TParticleBatch& batch) override;

private:
    int mOffset;
};

// member = member op value, in place, for a member of size floats at offset.
class FUpdateMember final : public TParticleMemberWrite {
public:
    enum Op { kAdd, kSub, kMul, kDiv };
    FUpdateMember(Op op, unsigned offset, unsigned size) : mOp(op), mOffset(offset), mSize(size) {}
    const char* GetTypeName() const override { return "FUpdateMember"; }
    bool Process(TParticleState& state, TParticleMachineState& machine) override;
    bool ProcessBatch(TParticleBatch& batch) override;

private:
    template <class F>
    void Apply(TParticleBatch& batch, F f) const;

    Op mOp;
    unsigned mOffset;
    unsigned mSize;
};

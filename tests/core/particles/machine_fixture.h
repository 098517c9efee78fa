#pragma once
// A particle record and a program built instruction by instruction, run on the batch
// machine as the effect runtime runs it (a batch of this one particle).

#include <initializer_list>
#include <memory>
#include <vector>

#include "core/foundation/vector.h"
#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlemachine.h"

namespace kxtest {

class MachineRun {
public:
    // A record of the given member sizes, its floats 0, 1, 2, ... (stride: their total).
    explicit MachineRun(std::vector<unsigned char> memberSizes = {2, 2}) : members(std::move(memberSizes)) {
        unsigned total = 0;
        for (unsigned char s : members) total += s;
        for (unsigned i = 0; i < total; ++i) record.push_back(float(i));
        stride = total;
    }

    MachineRun& Const(float v) { return Add(std::make_shared<FPush<float>>(v), 0); }
    MachineRun& Const(TVec2 v) { return Add(std::make_shared<FPush<TVec2>>(v), 0); }
    MachineRun& Const(TVec3 v) { return Add(std::make_shared<FPush<TVec3>>(v), 0); }
    MachineRun& Const(TVec4 v) { return Add(std::make_shared<FPush<TVec4>>(v), 0); }
    MachineRun& Member(unsigned offset, unsigned size) {
        return Add(std::make_shared<FGetParticleParam>(offset, size), 0);
    }
    MachineRun& Call(TParticleFunctionFactory factory, unsigned operands) { return Add(factory(), operands); }
    MachineRun& Add(std::shared_ptr<TParticleFunction> fn, unsigned operands) {
        TParticleInstruction in;
        in.mFunction = std::move(fn);
        in.mOperandCount = operands;
        program.push_back(std::move(in));
        return *this;
    }

    // Runs the program once over the record; true when it ran to its end.
    bool Run() {
        state.SetMembers(&members, stride);
        state.mParticle = record.data();
        state.mElapsed = elapsed;
        alive = 1;
        batch.Start(record.data(), 1, stride, state, &alive);
        bool ran = batch.RunProgram(program);
        state.mAlive = alive != 0;
        return ran;
    }

    // The entries on the stack after a run, and the one on top (empty when there is none).
    // All batches share one value stack: read Top before another run.
    unsigned Entries() const { return batch.Top(); }
    std::vector<float> Top() const {
        if (batch.Top() == 0) return {};
        unsigned e = batch.Top() - 1;
        const float* p = batch.Entry(e);
        return std::vector<float>(p, p + batch.EntrySize(e));
    }

    std::vector<unsigned char> members;
    std::vector<float> record;
    unsigned stride = 0;
    unsigned elapsed = 0;
    std::vector<TParticleInstruction> program;
    TParticleState state;
    TParticleBatch batch;
    unsigned char alive = 1;
};

}  // namespace kxtest

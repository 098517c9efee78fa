#pragma once
// A particle record and a program built instruction by instruction, run on the stack
// machine as the effect runtime runs it.

#include <initializer_list>
#include <memory>
#include <vector>

#include "core/foundation/vector.h"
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
        state.mAlive = true;
        machine.Start(nullptr, &stack);
        return RunParticleProgram(program, state, machine);
    }

    // The entry on top of the stack after a run (empty when there is none).
    std::vector<float> Top() const {
        if (machine.mTop == 0) return {};
        unsigned e = machine.mTop - 1;
        const float* p = stack.mData + stack.mOffsets[e];
        return std::vector<float>(p, p + stack.mSizes[e]);
    }

    std::vector<unsigned char> members;
    std::vector<float> record;
    unsigned stride = 0;
    unsigned elapsed = 0;
    std::vector<TParticleInstruction> program;
    TParticleValueStack stack;
    TParticleState state;
    TParticleMachineState machine;
};

}  // namespace kxtest

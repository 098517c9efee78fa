#pragma once
// The particle machine as it ran before programs ran over batches of particles: every
// particle runs its whole program, one instruction after another, on a value stack of its
// own, through the functions' one-particle form (Process). Tests run effects on it and on
// the batch machine and compare the particles.

#include <vector>

#include "core/particles/particlefunction.h"
#include "core/particles/particlemachine.h"

namespace kxtest {

// One step: takes the instruction's operands from the top of the stack and runs its
// function; false stops the program for this particle.
inline bool StepReferenceMachine(const TParticleInstruction& instruction, TParticleState& state,
                                 TParticleMachineState& machine) {
    unsigned k = instruction.mOperandCount;
    if (k > machine.mTop) return false;
    machine.mBase = machine.mTop - k;
    machine.mOperandCount = k;
    if (!instruction.mFunction->Process(state, machine)) return false;
    machine.mTop = machine.mBase;
    return true;
}

// Runs the program over one record until its end or the first step that stops it.
inline bool RunReferenceProgram(const std::vector<TParticleInstruction>& program, TParticleState& state,
                                TParticleMachineState& machine) {
    for (const TParticleInstruction& instruction : program)
        if (!StepReferenceMachine(instruction, state, machine)) return false;
    return true;
}

}  // namespace kxtest

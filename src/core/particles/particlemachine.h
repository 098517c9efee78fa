#pragma once
// The particle stack machine. A program is a flat list of instructions in postfix order;
// each holds one function object. Running a program over a particle record, constants
// and members are pushed as vectors of floats, functions take their operands from the top
// of the stack and push their result, and assignments write results into the record.
// Programs run over many particles at once (TParticleBatch); the structures here are one
// particle's view of the machine, which the functions' Process works on.

#include <cstdint>
#include <memory>
#include <vector>

class TLuaParticleSystem;
class TParticleFunction;

// One particle as a program sees it.
struct TParticleState {
    static constexpr unsigned kMaxMembers = 255;

    float* mParticle = nullptr;
    const std::vector<unsigned char>* mMemberSizes = nullptr;
    // Running sums of the member sizes: entry 0 is 0, entry i + 1 = entry i + size i.
    unsigned mMemberOffsets[kMaxMembers + 1] = {};
    unsigned mMemberCount = 0;
    // Floats a program may touch in the record: the members' total, but never more than
    // the pool's stride (members allocated after the pool was sized do not fit).
    unsigned mRecordFloats = 0;
    unsigned mElapsed = 0;  // ms of the current update; 0 in the init program
    bool mAlive = true;

    // Fills the member table from the sizes (at most kMaxMembers are used) and bounds the
    // record by the pool's stride.
    void SetMembers(const std::vector<unsigned char>* sizes, unsigned strideFloats);
};

// The values of one program run: up to 255 entries of 0 or more floats, back to back.
struct TParticleValueStack {
    static constexpr unsigned kMaxEntries = 255;
    static constexpr unsigned kMaxFloats = 1020;

    float mData[kMaxFloats];
    unsigned char mSizes[kMaxEntries];
    unsigned mOffsets[kMaxEntries + 1];  // entry i + 1 = entry i + size i
    unsigned mCount;
    float mScratch[kMaxFloats];  // where functions build their results before pushing

    TParticleValueStack() { Clear(); }
    // Empties the stack; with zeroData the data floats are zeroed as well.
    void Clear(bool zeroData = false);
};

// The machine's registers.
struct TParticleMachineState {
    TLuaParticleSystem* mSystem = nullptr;
    TParticleValueStack* mStack = nullptr;
    unsigned mBase = 0;  // first operand of the current function; after a push, the next free entry
    unsigned mTop = 0;   // entries on the stack
    unsigned mLimit = TParticleValueStack::kMaxEntries;
    unsigned mOperandCount = 0;

    // Registers for a fresh program run over the given stack.
    void Start(TLuaParticleSystem* system, TParticleValueStack* stack);

    // Operand j, 1-based.
    unsigned OperandSize(unsigned j) const { return mStack->mSizes[mBase + j - 1]; }
    const float* Operand(unsigned j) const { return mStack->mData + mStack->mOffsets[mBase + j - 1]; }
    // Component i of operand j, 0 past the operand's end.
    float OperandAt(unsigned j, unsigned i) const { return i < OperandSize(j) ? Operand(j)[i] : 0.0f; }
    // Floats held by all operands together.
    unsigned OperandFloats() const;

    // Pushes a result of n floats at entry base (copies may overlap the operands). A push
    // that would pass 255 entries or 1,020 floats is reported and refused: false.
    bool Push(const float* values, unsigned n);
    bool Push(float value) { return Push(&value, 1); }
};

struct TParticleInstruction {
    std::shared_ptr<TParticleFunction> mFunction;
    unsigned mOperandCount = 0;
    std::vector<unsigned char> mOperandSizes;  // compile-time sizes, as many as operands
};

// Reports a failure of a particle function to the effects' failure handler.
void ReportParticleFailure(int line, const char* file, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
#define KX_PARTICLE_FAILURE(...) ReportParticleFailure(__LINE__, __FILE_NAME__, __VA_ARGS__)

// Float to integer conversions that are defined for every float: NaN gives 0, values
// beyond the range give its ends.
int ParticleFloatToInt(float v);
unsigned ParticleFloatToUnsigned(float v);

// Runs particle programs built from the input on the batch machine: whatever the
// program, nothing is read or written outside the records and the value stack. A record
// large enough for the 2D renderer is then drawn: whatever floats the program left, every
// conversion to a vertex is defined.
//
// Input: byte 0 = member count, then one size byte per member; byte = stride cut (the
// pool may hold fewer floats than the members); then instructions: an opcode byte and,
// for constants, a float, for functions, an operand count byte.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/foundation/debug.h"
#include "core/particles/2dparticlerenderer.h"
#include "core/particles/particlebatch.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlemachine.h"
#include "core/particles/particlerandom.h"
#include "core/render/renderer.h"

namespace {
const TParticleFunctionFactory kFactories[] = {
    FAssignDynamicCreate,    FAddDynamicCreate,      FSubDynamicCreate,     FMulDynamicCreate,
    FDivDynamicCreate,       FUnmDynamicCreate,      FLtDynamicCreate,      FLeDynamicCreate,
    FIndexDynamicCreate,     FNewIndexDynamicCreate, FTimeScaleDynamicCreate, FAgeDynamicCreate,
    FExpireDynamicCreate,    FVecDynamicCreate,      FDistanceDynamicCreate, FRangeDynamicCreate,
    FPickDynamicCreate,      FOpenCycleDynamicCreate, FClosedCycleDynamicCreate, FFadeDynamicCreate,
    FAlphaDynamicCreate,     F2dRadiusDynamicCreate, F2dRotationDynamicCreate, FDebugDynamicCreate,
};
constexpr unsigned kFunctionCount = sizeof kFactories / sizeof kFactories[0];

struct Reader {
    const uint8_t* p;
    size_t n;
    bool Byte(uint8_t* b) {
        if (!n) return false;
        *b = *p++;
        --n;
        return true;
    }
    float Float() {
        float f = 0;
        size_t k = n < 4 ? n : 4;
        std::memcpy(&f, p, k);
        p += k;
        n -= k;
        return f;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        SetDbgSink([](const char*) {});
        SeedParticleRandom(1);
        return true;
    }();
    (void)quiet;

    Reader in{data, size};
    uint8_t count = 0, cut = 0, b = 0;
    in.Byte(&count);
    std::vector<unsigned char> members;
    unsigned total = 0;
    for (unsigned i = 0; i < count % 8; ++i) {
        uint8_t s = 0;
        in.Byte(&s);
        members.push_back(s % 64);
        total += s % 64;
    }
    in.Byte(&cut);
    unsigned stride = total > (cut % 16) ? total - (cut % 16) : 0;

    std::vector<TParticleInstruction> program;
    while (program.size() < 512 && in.Byte(&b)) {
        TParticleInstruction instruction;
        unsigned op = b % (kFunctionCount + 6);
        if (op < kFunctionCount) {
            uint8_t k = 0;
            in.Byte(&k);
            instruction.mFunction = kFactories[op]();
            instruction.mOperandCount = k % 32;
        } else if (op == kFunctionCount) {
            instruction.mFunction = std::make_shared<FPush<float>>(in.Float());
        } else if (op == kFunctionCount + 1) {
            float x = in.Float();
            instruction.mFunction = std::make_shared<FPush<TVec2>>(TVec2(x, in.Float()));
        } else if (op == kFunctionCount + 2) {
            instruction.mFunction = std::make_shared<FPush<TVec4>>(TVec4(in.Float(), 1, 2, 3));
        } else {
            uint8_t offset = 0, s = 0;
            in.Byte(&offset);
            in.Byte(&s);
            instruction.mFunction = std::make_shared<FGetParticleParam>(offset, s);
        }
        program.push_back(std::move(instruction));
    }

    // Three records back to back on the heap at their exact size, so that any stray
    // access past them is caught; the batch machine runs over all three.
    constexpr unsigned kRecords = 3;
    std::unique_ptr<float[]> record(new float[stride ? stride * kRecords : 1]);
    for (unsigned i = 0; i < stride * kRecords; ++i) record[i] = float(i % (stride ? stride : 1));
    TParticleState state;
    state.SetMembers(&members, stride);
    unsigned char alive[kRecords];
    for (unsigned elapsed : {0u, 16u, 1000u}) {
        state.mElapsed = elapsed;
        TParticleBatch::Run(program, record.get(), stride ? kRecords : 1, stride, state, alive);
    }

    if (stride >= T2dParticleRenderer::kPrototypeSize) {
        static T2dParticleRenderer renderer;
        TRenderer* r = TRenderer::GetInstance();  // a back end that draws nothing
        if (r->BeginDraw(false)) {
            if (r->Begin2d()) {
                renderer.Draw(TVec3(record[0], record[1], 0), record[stride - 1], record.get(), 1, int(stride), 1);
                r->End2d();
            }
            r->EndDraw(false);
        }
    }
    return 0;
}

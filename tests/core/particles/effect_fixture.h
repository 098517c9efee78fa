/*
 * Runs effect script inside a test and leaves the results where they can be checked, with nothing
 * drawn. Script text goes to the effect's own Lua state, where statements are compiled and
 * particles are made. The effect hands its draws, textures and options to a renderer that just
 * stores them. A test then compares the stored calls, the compiled programs as text, Lua globals,
 * log lines or copies of the particles' floats.
 */
#pragma once
// A particle renderer that records what it is given and declares the same members as the
// 2D renderer, and an effect built on it.

#include <memory>
#include <string>
#include <vector>

#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particlerenderer.h"
#include "core/script/script.h"
#include "support/test_support.h"

namespace kxtest {

class RecordingRenderer : public TParticleRenderer {
public:
    struct DrawCall {
        TVec3 offset;
        float alpha;
        size_t particles;
        int count;
    };

    void Draw(const TVec3& offset, float alpha, const float*, int live, int, int count) override {
        draws.push_back({offset, alpha, size_t(live), count});
    }
    void SetTexture(std::shared_ptr<TTexture> texture) override { textures.push_back(texture); }
    void SetRendererOption(str name, const float (&values)[4]) override {
        options.push_back(Std(name) + "=" + std::to_string(values[0]));
    }
    const float* GetPrototypeParticle() const override { return kPrototype; }
    int GetPrototypeParticleSize() const override { return 10; }
    str GetLuaInitString() const override {
        return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
               "pFrame = Allocate(1);\n";
    }

    // Follows the order of the Allocate calls in GetLuaInitString: position (0, 0), up (0, -1),
    // scale 1, colour four ones, frame 0. Its 2 + 2 + 1 + 4 + 1 = 10 floats must agree with
    // GetPrototypeParticleSize.
    static constexpr float kPrototype[10] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
    std::vector<DrawCall> draws;
    std::vector<std::shared_ptr<TTexture>> textures;
    std::vector<std::string> options;
};

// "Type(operands)" for every instruction of a program; members as "@offset:size", number
// constants as their integer part.
inline std::string Describe(const std::vector<TParticleInstruction>& program) {
    // Shows just the first value of a constant, so a wider constant reads the same as a single
    // number.
    std::string out;
    for (const TParticleInstruction& in : program) {
        if (!out.empty()) out += " ";
        if (auto* member = dynamic_cast<FGetParticleParam*>(in.mFunction.get()))
            out.append("@").append(std::to_string(member->GetOffset())).append(":").append(std::to_string(member->GetSize()));
        else if (auto* number = dynamic_cast<FPush<float>*>(in.mFunction.get()))
            out += std::to_string(int(number->Values()[0]));
        else
            out += std::string(in.mFunction->GetTypeName()) + "(" + std::to_string(in.mOperandCount) + ")";
    }
    return out;
}

// Member order matters: the effect holds the renderer's address, so the renderer is built before
// it and destroyed after it.
struct EffectRun {
    DbgCapture log;
    RecordingRenderer renderer;
    TLuaParticleSystem effect{&renderer};

    void Run(const std::string& text) { effect.GetScript()->DoLuaString(text.c_str()); }
    double Global(const char* name) { return effect.GetScript()->GetGlobalNumber(name); }
    // The floats of every live particle, in order.
    std::vector<std::vector<float>> Live() const {
        std::vector<std::vector<float>> out;
        const TParticleCollection* pool = effect.GetParticles();
        int stride = pool->GetStrideFloats();
        for (int i = 0; i < pool->GetCount(); ++i) {
            const float* p = pool->GetLiveRecord(i);
            out.emplace_back(p, p + stride);
        }
        return out;
    }
};

}  // namespace kxtest

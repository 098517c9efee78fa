/*
 * Loads a Lua-described particle effect and runs it frame by frame, updating before drawing. The
 * caller owns the effect and must check for null before passing it on by reference.
 */
#include "sample_effect.h"

#include "core/foundation/debug.h"

namespace {
const char kEffectFile[] = "fx/sparks.lua";
}

std::unique_ptr<TLuaParticleSystem> CreateSampleEffect() {
    // The effect draws through its own 2D particle renderer.
    auto effect = std::make_unique<TLuaParticleSystem>();
    if (!effect->Init(kEffectFile)) {
        WriteDbg("sample: cannot load the particle effect %s", kEffectFile);
        return nullptr;
    }
    return effect;
}

void UpdateAndDrawSampleEffect(TLuaParticleSystem& effect, int ms, float x, float y) {
    effect.Update(ms);
    effect.Draw(TVec3(x, y, 0));
}

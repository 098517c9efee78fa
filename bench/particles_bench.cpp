// Particle effects: updating a typical effect (position, velocity, age, fade, colour and
// scale) with 1,000 and 10,000 live particles. Items are particles updated per second.

#include <benchmark/benchmark.h>

#include "core/foundation/debug.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particlerandom.h"
#include "core/particles/effect_fixture.h"  // the recording renderer

namespace {
const char kEffect[] = R"(
    pVelocity = Allocate(2)
    pAge = Allocate(1)
    SetNumParticles(count)
    pPosition:Init(f2dRadius(20, Vec2(400, 300)))
    pVelocity:Init(f2dRadius(100))
    pAge:Anim(pAge + fAge())
    pPosition:Anim(pPosition + fTimeScale(pVelocity))
    pColor:Anim(fAlpha(Color(1, 0.8, 0.2, 1), fFade(pAge, 1, 1000, 0)))
    pScale:Anim(fFade(pAge, 1, 1000, 0.2))
    CreateParticles(count)
)";

void BM_UpdateEffect(benchmark::State& state) {
    SetDbgSink([](const char*) {});
    SeedParticleRandom(1);
    kxtest::RecordingRenderer renderer;
    TLuaParticleSystem effect(&renderer);
    effect.GetScript()->SetGlobalNumber("count", double(state.range(0)));
    effect.Init(kEffect);
    if (effect.GetParticles()->GetCount() != state.range(0)) state.SkipWithError("the effect did not spawn");
    for (auto _ : state) effect.Update(16);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SetDbgSink(nullptr);
}
BENCHMARK(BM_UpdateEffect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

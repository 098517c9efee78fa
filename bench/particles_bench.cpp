// Particle effects: a typical emitter (position, velocity, age, fade, colour and scale;
// particles live one second and are made at a steady rate, so that about 1,000 or 10,000
// are alive) updated, and updated and drawn as 8 x 8 textured quads on headless OpenGL
// into an 800 x 600 frame. Items are live particles per second. The "frame" case is the
// cost of an empty frame (cleared, one pixel read back), the floor under every drawn frame.
//
// bench/love_particles/ runs the same emitter in LÖVE 11, and bench/compare_particles.sh
// sets the two side by side.

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "core/foundation/debug.h"
#include "core/particles/2dparticlerenderer.h"
#include "core/particles/effect_fixture.h"  // the recording renderer
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particlerandom.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "gl/gldisplayhandler.h"
#include "support/gl_context.h"

namespace {
// "count" is the number of particles alive in the steady state: made at count per second,
// each lives a second. The pool has room for a tenth more.
const char kEffect[] = R"(
    pVelocity = Allocate(2)
    pAge = Allocate(1)
    SetNumParticles(count * 1.1)
    pPosition:Init(f2dRadius(20, Vec2(400, 300)))
    pVelocity:Init(f2dRadius(100))
    pAge:Anim(pAge + fAge())
    pPosition:Anim(pPosition + fTimeScale(pVelocity))
    pColor:Anim(fAlpha(Color(1, 0.8, 0.2, 1), fFade(pAge, 1, 1000, 0)))
    pScale:Anim(fFade(pAge, 1, 1000, 0.2))
    Anim(fExpire(fLess(1000, pAge)))
    function Update(seconds) CreateParticles(count * seconds) end
)";
constexpr int kFrameMs = 16;
constexpr int kW = 800, kH = 600;

// Loads the effect and runs it for two seconds, so that the particles' ages are spread
// evenly and the live count is steady.
void StartEffect(TLuaParticleSystem& effect, int count) {
    SeedParticleRandom(1);
    effect.GetScript()->SetGlobalNumber("count", count);
    effect.Init(kEffect);
    for (int ms = 0; ms < 2000; ms += kFrameMs) effect.Update(kFrameMs);
}

void Report(benchmark::State& state, const TLuaParticleSystem& effect) {
    const int live = effect.GetParticles()->GetCount();
    state.counters["live"] = live;
    state.SetItemsProcessed(state.iterations() * live);
}

void BM_Update(benchmark::State& state) {
    SetDbgSink([](const char*) {});
    kxtest::RecordingRenderer renderer;
    TLuaParticleSystem effect(&renderer);
    StartEffect(effect, int(state.range(0)));
    for (auto _ : state) effect.Update(kFrameMs);
    Report(state, effect);
    SetDbgSink(nullptr);
}
BENCHMARK(BM_Update)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The renderer on a headless 800 x 600 frame, and an 8 x 8 white dot for the particles.
struct GLScene {
    kxtest::GLContext gl;
    TRenderer* renderer = nullptr;
    std::shared_ptr<TTexture> dot;

    GLScene() {
        if (!gl.Ok()) return;
        TRenderer::SetDisplayHandlerFactory([] { return TGLDisplayHandler::CreateInstance(); });
        renderer = TRenderer::GetInstance();
        TGLDisplayHandler::GetInstance()->SetDisplay(kW, kH, false, false, false, false);
        renderer->SetClippingRectangle(TURect(0, 0, kW, kH));
        dot = TTexture::Create(8, 8, true);
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        if (dot && dot->Lock(&pixels, &pitch)) {
            for (unsigned y = 0; y < 8; ++y)
                for (unsigned x = 0; x < 8; ++x) pixels[y * pitch + x] = TColor32(255, 255, 255, 255);
            dot->Unlock();
        }
    }
    ~GLScene() {
        dot.reset();
        TRenderer::ShutDown();
        TRenderer::SetDisplayHandlerFactory(nullptr);
    }
    // One frame: cleared, the effect drawn (when there is one), and one pixel read back so
    // that the drawing is done before the next frame (as LÖVE's side does).
    void Frame(TLuaParticleSystem* effect) {
        renderer->BeginDraw(false);
        renderer->Begin2d();
        renderer->FillRect(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1));
        if (effect) effect->Draw(TVec3(0, 0, 0));
        renderer->End2d();
        renderer->EndDraw(false);
        uint32_t pixel = 0;
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
};

// update: also updates the effect before each frame.
void DrawBenchmark(benchmark::State& state, bool update) {
    SetDbgSink([](const char*) {});
    {
        GLScene scene;
        if (!scene.renderer || !scene.dot) {
            state.SkipWithError("no headless OpenGL");
        } else {
            TLuaParticleSystem effect;
            static_cast<T2dParticleRenderer*>(effect.GetRenderer())->SetTexture(scene.dot);
            StartEffect(effect, int(state.range(0)));
            for (auto _ : state) {
                if (update) effect.Update(kFrameMs);
                scene.Frame(&effect);
            }
            Report(state, effect);
        }
    }
    SetDbgSink(nullptr);
}

void BM_Draw(benchmark::State& state) { DrawBenchmark(state, false); }
void BM_UpdateAndDraw(benchmark::State& state) { DrawBenchmark(state, true); }
// Wall time: the GL driver rasterises on threads of its own.
BENCHMARK(BM_Draw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_UpdateAndDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EmptyFrame(benchmark::State& state) {
    GLScene scene;
    if (!scene.renderer) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    for (auto _ : state) scene.Frame(nullptr);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();

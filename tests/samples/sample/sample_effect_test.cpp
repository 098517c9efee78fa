// The sample program's particle effect: its Lua file compiles, spawns sparks that rise
// and die, and draws them in one call with its texture.

#include "sample_effect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/particles/2dparticlerenderer.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particlerandom.h"
#include "core/render/recording_handler.h"

namespace {

// A file of the sample's assets folder in the repository.
std::string SampleAsset(const std::string& name) {
    std::ifstream f(std::string(KX_SOURCE_DIR) + "/samples/sample/assets/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct SampleEffectTest : RecordingAssetTest {
    void SetUp() override {
        RecordingAssetTest::SetUp();
        for (const char* name : {"fx/sparks.lua", "fx/spark.png"}) {
            std::string bytes = SampleAsset(name);
            ASSERT_FALSE(bytes.empty()) << name;
            Put(name, bytes);
        }
        SeedParticleRandom(7);
    }
};

TEST_F(SampleEffectTest, CompilesSpawnsAnimatesAndDraws) {
    std::unique_ptr<TLuaParticleSystem> effect = CreateSampleEffect();
    ASSERT_NE(effect, nullptr) << dbg.Joined();
    EXPECT_FALSE(dbg.Contains("Lua error")) << dbg.Joined();
    EXPECT_FALSE(dbg.Contains("Type not found")) << dbg.Joined();
    EXPECT_FALSE(effect->GetInitProgram().empty());
    EXPECT_FALSE(effect->GetAnimProgram().empty());
    auto* renderer = static_cast<T2dParticleRenderer*>(effect->GetRenderer());
    ASSERT_NE(renderer->GetTexture(), nullptr) << dbg.Joined();
    EXPECT_EQ(renderer->GetScale().x, 16);
    EXPECT_EQ(renderer->GetBlendMode(), unsigned(TRenderer::kBlendAdditive));

    // Half a second at 60 frames a second: about 75 sparks, all above the emitter.
    In2d([&] {
        for (int frame = 0; frame < 30; ++frame) UpdateAndDrawSampleEffect(*effect, 16, 400, 560);
    });
    const int live = effect->GetParticles()->GetCount();
    EXPECT_GE(live, 65);
    EXPECT_LE(live, 75);
    ASSERT_FALSE(draws.empty());
    const TRecordedDraw& last = draws.back();
    EXPECT_EQ(last.texture, renderer->GetTexture().get());
    EXPECT_EQ(last.verts.size(), 4u * live);
    for (int i = 0; i < live; ++i)
        EXPECT_LT(effect->GetParticles()->GetLiveRecord(i)[T2dParticleRenderer::kPosition + 1], 4.0f);

    // Sparks die after a second and a half, so the pool never runs dry.
    for (int frame = 0; frame < 300; ++frame) effect->Update(16);
    EXPECT_GT(effect->GetParticles()->GetCount(), 150);
    EXPECT_LT(effect->GetParticles()->GetCount(), 300);
}

}  // namespace

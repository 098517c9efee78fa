// The game's particle effects, run by the engine's particle system on a recording renderer:
// each compiles, honours the switches and settings its screen sends, makes particles while
// switched on, lets them die out once switched off, and names textures that exist.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/particles/effect_fixture.h"
#include "core/platform/file.h"
#include "core/render/texture.h"

namespace {
namespace fs = std::filesystem;

struct EffectCase {
    const char* file;
    std::vector<const char*> start;  // what the screen sends to start it
    const char* stop;                // and to stop it (empty: it stops by itself)
    const char* readGlobal;          // a number the screen reads from it, if any
};

const EffectCase kEffects[] = {
    {"ParticleEffectsLibrary/objFound.lua",
     {"display = true;", "pPosition:Init( fRange(Vec2(-20,-15),Vec2(20,15)));"}, "", nullptr},
    {"ParticleEffectsLibrary/representation0.lua", {"isDis = true;", "pVelocity:Init( Vec2(120.0, 200.0 ) );"},
     "isDis = false;", nullptr},
    {"ParticleEffectsLibrary/representation3.lua", {"isDis  = false;", "isDis = true;"}, "isDis = false;", nullptr},
    {"ParticleEffectsLibrary/representation.lua", {"draw = true;"}, "", nullptr},
    {"ParticleEffectsLibrary/representation.lua", {"isDis = true;", "pVelocity:Init( Vec2(209.0, 307.0 ) );"}, "",
     nullptr},
    {"ParticleEffectsLibrary/win.lua", {"globalDraw  = true;"}, "globalDraw  = false;", nullptr},
    {"ParticleEffectsLibrary/hint.lua", {"gActive = true;", "pRadius:Init( fRange( 30, 30 ) );"}, "gActive = false;",
     "lifetime"},
    {"ParticleEffectsLibrary/penalityfx.lua", {"isDrawing = true;"}, "isDrawing = false;", "gExpireTime"},
    {"ParticleEffectsLibrary/timelesspenalityfx.lua", {"isDrawing = true;"}, "isDrawing = false;", nullptr},
    {"ParticleEffectsLibrary/penalitystars.lua", {"grow = true;"}, "grow = false;", nullptr},
};

class EffectsTest : public ::testing::TestWithParam<EffectCase> {
protected:
    void SetUp() override {
        fs::remove(box.Root() / "assets");
        fs::create_directory_symlink(fs::path(KX_SOURCE_DIR) / "assets", box.Root() / "assets");
        TFile::ScanForResources();
        TLuaParticleSystem::SetTextureLoader([this](str name, bool) {
            textures.push_back(kxtest::Std(name));
            return std::shared_ptr<TTexture>();
        });
    }
    void TearDown() override { TLuaParticleSystem::SetTextureLoader(nullptr); }

    kxtest::FileSandbox box;
    std::vector<std::string> textures;
};

TEST_P(EffectsTest, RunsWhileSwitchedOnAndDiesOutAfter) {
    const EffectCase& c = GetParam();
    kxtest::EffectRun e;
    ASSERT_TRUE(e.effect.Init(c.file)) << e.log.Joined();
    for (const std::string& t : textures) EXPECT_TRUE(TFile::Exists(t.c_str())) << c.file << " names " << t;
    EXPECT_FALSE(textures.empty());
    if (c.readGlobal) { EXPECT_GT(e.Global(c.readGlobal), 100) << c.readGlobal; }

    // Nothing shows before the screen switches the effect on.
    for (int i = 0; i < 5; ++i) e.effect.Update(50);
    EXPECT_EQ(e.Live().size(), 0u);

    for (const char* line : c.start) e.Run(line);
    size_t most = 0;
    for (int i = 0; i < 10; ++i) {
        e.effect.Update(30);
        most = std::max(most, e.Live().size());
    }
    EXPECT_GT(most, 3u) << c.file;

    if (*c.stop) e.Run(c.stop);
    for (int i = 0; i < 80; ++i) e.effect.Update(50);
    EXPECT_EQ(e.Live().size(), 0u) << c.file << " still draws four seconds after it was stopped\n" << e.log.Joined();
    // The particle machine reports a failing statement as "file(line): message".
    EXPECT_FALSE(e.log.Contains(".cpp(")) << e.log.Joined();
}



INSTANTIATE_TEST_SUITE_P(Game, EffectsTest, ::testing::ValuesIn(kEffects));

// The hint's ring takes the radius the scene sends after loading it, whatever the object's size.
TEST(HintEffect, RingFollowsTheRadiusTheSceneSets) {
    kxtest::FileSandbox box;
    fs::remove(box.Root() / "assets");
    fs::create_directory_symlink(fs::path(KX_SOURCE_DIR) / "assets", box.Root() / "assets");
    TFile::ScanForResources();
    TLuaParticleSystem::SetTextureLoader([](str, bool) { return std::shared_ptr<TTexture>(); });
    for (int radius : {25, 90}) {
        kxtest::EffectRun e;
        ASSERT_TRUE(e.effect.Init("ParticleEffectsLibrary/hint.lua"));
        e.Run("gActive = true;");
        e.Run("pRadius:Init( fRange( " + std::to_string(radius) + ", " + std::to_string(radius) + " ) );");
        for (int i = 0; i < 4; ++i) e.effect.Update(40);
        auto live = e.Live();
        ASSERT_FALSE(live.empty());
        for (const auto& p : live) EXPECT_NEAR(std::hypot(p[0], p[1]), radius, 8.0) << radius;
    }
    TLuaParticleSystem::SetTextureLoader(nullptr);
}
}  // namespace

// The built-in particle script: its vocabulary, generator, timeout and gravity.

#include <gtest/gtest.h>

#include <string>

#include "core/particles/particlefunctions.h"
#include "effect_fixture.h"

using kxtest::EffectRun;

namespace {
// The values the script expression leaves in the global `out`, joined by blanks.
std::string Values(EffectRun& e, const std::string& statements) {
    e.Run("out = ''; local function put(v) out = out .. tostring(v) .. ' ' end\n" + statements);
    lua_State* L = e.effect.GetScript()->GetLuaState();
    lua_getglobal(L, "out");
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<no output>";
    lua_pop(L, 1);
    return text;
}
}  // namespace

TEST(ParticleScript, GeneratorCarriesFractionsOver) {
    EffectRun e;
    EXPECT_EQ(Values(e, "local g = NewParticleGenerator() for i = 1, 4 do put(g(10, 250)) end"), "2 3 2 3 ");
    EXPECT_EQ(Values(e, "put(ParticlesPerSecond == NewParticleGenerator())"), "false ");
    // A rate of 0 or less creates nothing; values that are not finite are ignored and
    // leave the generator working.
    EXPECT_EQ(Values(e, "local g = NewParticleGenerator() put(g(0, 500)) put(g(-5, 500)) put(g(0/0, 100))"
                        " put(g(10, 1/0)) put(g(10, 0/0)) put(g(10, 100))"),
              "0 0 0 0 0 1 ");
}

TEST(ParticleScript, TimeoutAnswersTrueOnceTheTimeHasPassed) {
    EffectRun e;
    EXPECT_EQ(Values(e, "local t = NewTimeout(1) for i = 1, 5 do put(t(0.5)) end"), "false false false true true ");
}

TEST(ParticleScript, GravityAllocatesTheVelocityOnce) {
    EffectRun e;
    e.Run("SetUpGravity(100); SetUpGravity(50)");
    EXPECT_EQ(e.effect.GetRecordSize(), 12u);
    ASSERT_EQ(e.effect.GetAnimProgram().size(), 14u);  // two statements of seven instructions
    e.Run("SetNumParticles(1); CreateParticles(1)");
    e.effect.Update(1000);
    EXPECT_EQ(e.Live()[0][11], 150.0f) << e.log.Joined();
}

TEST(ParticleScript, SpawnNeedsTheEffectsCreate) {
    EffectRun e;
    e.Run("SetNumParticles(4); Spawn(1)");
    EXPECT_TRUE(e.log.Contains("attempt to call global 'Create'")) << e.log.Joined();
    EXPECT_EQ(e.effect.GetParticles()->GetCount(), 1);
    e.log.Clear();
    e.Run("function Create() created = (created or 0) + 1 end; Spawn(2)");
    EXPECT_EQ(e.Global("created"), 1);
    EXPECT_EQ(e.effect.GetParticles()->GetCount(), 3);
    EXPECT_TRUE(e.log.Lines().empty()) << e.log.Joined();
}

TEST(ParticleScript, VocabularyAndOperators) {
    EffectRun e;
    EXPECT_EQ(Values(e, "put(kBlendNormal) put(kBlendOpaque) put(kBlendAdditiveAlpha) put(kBlendSubtractive)"
                        " put(kBlendMultiplicative) put(kBlendMode) put(GUI_Slider(3, 0, 9))"
                        " put(GUI_Texture('a.png')) put(GUI_Select('x', 'y'))"),
              "0 1 2 3 4 blendmode 3 a.png x ");
    // < and <= on expressions give Lua booleans, not expressions.
    EXPECT_EQ(Values(e, "put(type(Vec2(1, 1) < Vec2(2, 2))) put(type(pPosition + 1))"), "boolean table ");
    // A unary minus has exactly one operand; indexing a member reads one of its floats.
    e.Run("pColor:Anim(-pColor); pScale:Anim(pPosition[2])");
    const auto& anim = e.effect.GetAnimProgram();
    ASSERT_EQ(anim.size(), 11u);
    EXPECT_STREQ(anim[1].mFunction->GetTypeName(), "FUnm");
    EXPECT_EQ(anim[1].mOperandCount, 1u);
    EXPECT_STREQ(anim[7].mFunction->GetTypeName(), "FIndex");
    e.Run("SetNumParticles(1); pPosition:Init(Vec2(3, 4)); pColor:Init(Color(0.1, 0.2, 0.3, 0.4)); CreateParticles(1)");
    e.effect.Update(16);
    auto p = e.Live()[0];
    EXPECT_EQ(p[4], 4.0f);
    EXPECT_EQ(std::vector<float>(p.begin() + 5, p.begin() + 9), (std::vector<float>{-0.1f, -0.2f, -0.3f, -0.4f}));
}

// The effect runtime: compiling statements, spawning, animating, loading effect files.

#include "core/particles/luaparticlesystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/particles/particlefunctions.h"
#include "core/particles/particlerandom.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "effect_fixture.h"

using kxtest::EffectRun;
using V = std::vector<float>;


TEST(LuaParticleSystem, StatementCompilesToPostfixInstructions) {
    EffectRun e;
    e.Run("pVelocity = Allocate(2); pPosition:Anim(pPosition + fTimeScale(pVelocity))");
    // Operands come before the function that takes them. pVelocity lands at offset 10 because the
    // renderer's own members fill floats 0 to 9. The closing "0 2 FAssign(3)" adds the target's
    // offset and size, so FAssign takes the sum, 0 and 2.
    EXPECT_EQ(kxtest::Describe(e.effect.GetAnimProgram()), "@0:2 @10:2 FTimeScale(1) FAdd(2) 0 2 FAssign(3)");
    EXPECT_TRUE(e.effect.GetInitProgram().empty());
    // Instruction 3 is the FAdd; both its operands, pPosition and the scaled velocity, are two
    // floats wide.
    EXPECT_EQ(e.effect.GetAnimProgram()[3].mOperandSizes, (std::vector<unsigned char>{2, 2}));
    EXPECT_EQ(e.effect.GetRecordSize(), 12u);
    EXPECT_EQ(e.log.Lines().size(), 0u) << e.log.Joined();
}

TEST(LuaParticleSystem, ScriptOperatorsAndConstants) {
    // Each statement sets pColor (4 floats) of one new particle; the values are read back.
    struct Case {
        const char* expression;
        V expected;
    };
    // Values narrower than pColor leave the rest of it at the prototype's ones: Vec2(1, 2) * 3
    // gives 3, 6, 1, 1. The case that reads pScale[1] also relies on the prototype, whose scale is
    // 1, so 1 * 2 gives 2.
    const Case cases[] = {
        {"Color(1, 0, 0, 1)", {1, 0, 0, 1}},
        {"Vec2(1, 2) * 3", {3, 6, 1, 1}},
        {"Vec2(1, 2) * Vec2(3, 4)", {3, 6, 1, 1}},
        {"Vec2(1, 2) + Vec2(10, 20)", {11, 22, 1, 1}},
        {"-Vec2(1, 2)", {-1, -2, 1, 1}},
        {"Value(5)", {5, 1, 1, 1}},  // a single number compiles as a constant
        {"Vec2(pScale[1] * 2, 7)", {2, 7, 1, 1}},  // a vector of expressions is an fVec
        {"fGreater(2, 1)", {1, 1, 1, 1}},
        {"fAlpha(Color(0.5, 0.5, 0.5, 1), 0.25)", {0.5f, 0.5f, 0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        // A fresh effect for each case keeps the Init statements of earlier cases out of the
        // program.
        EffectRun e;
        e.Run(std::string("SetNumParticles(1); pColor:Init(") + c.expression + "); CreateParticles(1)");
        auto live = e.Live();
        ASSERT_EQ(live.size(), 1u) << c.expression << e.log.Joined();
        // Floats 5 to 8 are pColor, after position (2), up (2) and scale (1).
        EXPECT_EQ(V(live[0].begin() + 5, live[0].begin() + 9), c.expected) << c.expression << e.log.Joined();
    }
}

TEST(LuaParticleSystem, SpawnAccumulator) {
    EffectRun e;
    e.effect.CreateParticles(1);  // no pool yet: nothing, and nothing owed
    EXPECT_EQ(e.effect.GetAccumulator(), 0.0f);
    e.Run("SetNumParticles(2)");
    // Two of the three fit the pool. The third is not made, yet it is not owed either: the
    // accumulator ends at 0.
    e.effect.CreateParticles(3);
    EXPECT_EQ(e.effect.GetParticles()->GetCount(), 2);
    EXPECT_EQ(e.effect.GetAccumulator(), 0.0f);

    EffectRun half;
    half.Run("SetNumParticles(10)");
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        half.effect.CreateParticles(0.5f);
        counts.push_back(half.effect.GetParticles()->GetCount());
    }
    // A particle is made while the accumulator is above zero, so it may go negative: 0.5 makes one
    // and leaves -0.5, the next half brings it to 0 and makes none, the third makes the second
    // particle and leaves -0.5 again.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2}));

    // Counts that are not finite are ignored: the accumulator is not poisoned.
    half.Run("CreateParticles(0/0); CreateParticles(1/0)");
    EXPECT_TRUE(half.log.Contains("ignoring a count of"));
    // From -0.5 this gives 0.5, enough for one more particle. A NaN left in the accumulator would
    // fail the comparison with zero and stop all spawning.
    half.effect.CreateParticles(1);
    EXPECT_EQ(half.effect.GetParticles()->GetCount(), 3);
}

TEST(LuaParticleSystem, PoolSizes) {
    EffectRun e;
    e.Run("SetNumParticles(-1)");
    EXPECT_EQ(e.effect.GetParticles()->GetRecordCount(), 0);
    e.effect.CreateParticles(5);
    EXPECT_EQ(e.effect.GetParticles()->GetCount(), 0);
    e.Run("SetNumParticles(100000000)");
    EXPECT_EQ(e.effect.GetParticles()->GetRecordCount(), 0);
    EXPECT_TRUE(e.log.Contains("too many particles"));
    // A refused size does not spoil the effect: a later sensible one still gets its pool, with a
    // stride of the 10 floats allocated so far.
    e.Run("SetNumParticles(3)");
    EXPECT_EQ(e.effect.GetParticles()->GetRecordCount(), 3);
    EXPECT_EQ(e.effect.GetParticles()->GetStrideFloats(), 10);
}

TEST(LuaParticleSystem, UpdateRunsTheScriptThenAnimatesNewParticlesToo) {
    EffectRun e;
    ASSERT_TRUE(e.effect.Init(R"(
        RequireVelocity()
        SetNumParticles(10)
        pVelocity:Init(Vec2(1000, -500))
        pPosition:Anim(pPosition + fTimeScale(pVelocity))
        function Create() end
        function Update(seconds) last = seconds; Spawn(1) end
    )"));
    e.effect.Update(16);
    EXPECT_DOUBLE_EQ(e.Global("last"), 0.016);
    auto live = e.Live();
    ASSERT_EQ(live.size(), 1u) << e.log.Joined();
    // The particle spawned by the script's Update already moves in the same step, since the
    // programs run after the script. From (0, 0), 16 ms at (1000, -500) per second gives (16, -8).
    EXPECT_EQ(V(live[0].begin(), live[0].begin() + 2), (V{16, -8}));
    // A negative time moves nothing.
    e.effect.Update(-50);
    live = e.Live();
    EXPECT_EQ(V(live[0].begin(), live[0].begin() + 2), (V{16, -8}));
}

TEST(LuaParticleSystem, ExpiredParticlesLeaveAndTheOthersKeepTheirOrder) {
    EffectRun e;
    e.Run(R"(
        pLife = Allocate(1)
        pTag = Allocate(1)
        SetNumParticles(3)
        pLife:Init(fOpenCycle(1, 4, 3))  -- 1, 2, 3 for the three particles
        pTag:Init(fOpenCycle(10, 20, 10))  -- 10, 11, 12, ... in order of creation
        pLife:Anim(pLife - 1)
        Anim(fExpire(fLessEqual(pLife, 0)))
    )");
    auto tags = [&] {
        std::vector<float> out;
        // Float 11 is pTag: the renderer's members take 0 to 9 and pLife takes 10.
        for (const auto& p : e.Live()) out.push_back(p[11]);
        return out;
    };
    e.effect.CreateParticles(3);
    // Lives 1, 2, 3 drop to 0, 1, 2 before the fExpire statement tests them, because statements
    // run in the order they were written. A life of 1 therefore lasts a single update.
    e.effect.Update(10);  // the first particle dies
    EXPECT_EQ(tags(), (std::vector<float>{11, 12}));
    e.effect.Update(10);  // the second
    EXPECT_EQ(tags(), (std::vector<float>{12}));
    e.effect.CreateParticles(2);  // drawn after the older one, in the order they were made
    EXPECT_EQ(tags(), (std::vector<float>{12, 13, 14}));
    e.effect.CreateParticles(1);  // the pool is full
    EXPECT_EQ(tags(), (std::vector<float>{12, 13, 14}));
    EXPECT_EQ(e.log.Lines().size(), 0u) << e.log.Joined();
}

TEST(LuaParticleSystem, RecordsStayWithinThePoolStride) {
    // A member allocated after the pool was sized lies past every record: its statements
    // are refused instead of writing past the block.
    EffectRun e;
    // SetNumParticles fixes the stride at 10 floats, and pLate then gets offset 10, so its floats
    // 10 and 11 lie outside every record. The order of these statements is the point of the test.
    e.Run("SetNumParticles(3); pLate = Allocate(2); pLate:Init(Vec2(1, 2)); pPosition:Anim(pLate)");
    e.effect.CreateParticles(3);
    e.effect.Update(16);
    EXPECT_EQ(e.effect.GetParticles()->GetCount(), 3);
    EXPECT_TRUE(e.log.Contains("Out of range assignment of 2 floats at offset 10"));
    EXPECT_TRUE(e.log.Contains("Member out of range at offset 10, size 2"));

    // A record of more than 255 floats is refused.
    EffectRun big;
    // The renderer's 10 floats and a's 200 make 210. Adding b's 50 would reach 260, so b is
    // refused and takes no room, and c brings the record to 211.
    big.Run("a = Allocate(200); b = Allocate(50); c = Allocate(1)");
    EXPECT_TRUE(big.log.Contains("Allocate(50): a particle holds at most 255 floats"));
    EXPECT_EQ(big.effect.GetRecordSize(), 211u);
    // The refused Allocate returned nil. Global reads numbers, so the check is turned into 1 or 0
    // first.
    big.Run("isnil = (b == nil) and 1 or 0");
    EXPECT_EQ(big.Global("isnil"), 1);
}

TEST(LuaParticleSystem, CompileFailuresAreReported) {
    EffectRun e;
    e.Run("pScale:Anim(CreateValue('nosuch', {1, 2}))");
    EXPECT_TRUE(e.log.Contains("Type not found: nosuch"));
    // The unknown function's operands were dropped with it.
    EXPECT_EQ(kxtest::Describe(e.effect.GetAnimProgram()), "4 1 FAssign(3)");
    // Programs run once per particle, so without a live one the broken program would never
    // execute. Clearing the log afterwards leaves just the messages of the update.
    e.Run("SetNumParticles(1); CreateParticles(1)");
    e.log.Clear();
    e.effect.Update(16);
    EXPECT_TRUE(e.log.Contains("FAssign wants 3 operands, the stack holds 2"));

    e.Run("pScale:Anim({1, 2, 3, 4, 5})");
    EXPECT_TRUE(e.log.Contains("a constant of 5 numbers"));
    // The operand count comes from the table's n field, though the table holds no elements.
    e.Run("pScale:Anim(CreateValue('add', {n = 100000}))");  // would loop over 100,000 operands
    EXPECT_TRUE(e.log.Contains("add has 100000 operands, too many"));
    e.Run("pScale:Anim(CreateValue('x\\'); boom = 1 --', {}))");  // no text is run as Lua
    // A global that was never set reads as 0, so this shows that the assignment inside the type
    // name did not run.
    EXPECT_EQ(e.Global("boom"), 0);
}

TEST(LuaParticleSystem, GlobalInitStatementsJoinTheAnimProgram) {
    EffectRun e;
    e.Run("Init(fDebug(pScale)); Anim(fDebug(pFrame)); pFrame:Init(3)");
    // The global Init and Anim, called without a member, both add to the anim program in the order
    // written. Only the Init called on pFrame reaches the init program.
    EXPECT_EQ(kxtest::Describe(e.effect.GetAnimProgram()), "@4:1 FDebug(1) @9:1 FDebug(1)");
    EXPECT_NE(kxtest::Describe(e.effect.GetInitProgram()).find("FAssign"), std::string::npos);
}

TEST(LuaParticleSystem, AStatementThatFailsPartWayLeavesNothingBehind) {
    EffectRun e;
    // The inner operand list raises a Lua error after the constant 1 has been compiled.
    e.Run("local bad = setmetatable({}, { __index = function() error('broken operand') end })\n"
          "pScale:Anim(CreateValue('add', { 1, CreateValue('add', bad) }))");
    EXPECT_TRUE(e.log.Contains("broken operand"));
    e.Run("pFrame:Anim(2)");
    // The program holds just this statement: value 2, then offset 9 and size 1 of pFrame. A
    // leftover from the failed one would put its constant 1 in front.
    EXPECT_EQ(kxtest::Describe(e.effect.GetAnimProgram()), "2 9 1 FAssign(3)");
}

TEST(LuaParticleSystem, DrawHandsTheLiveListToTheRenderer) {
    EffectRun e;
    e.effect.Draw(TVec3(1, 2, 3));
    // Without a pool the renderer is not called at all.
    EXPECT_TRUE(e.renderer.draws.empty());
    e.Run("SetNumParticles(5); SetBlendMode(kBlendAdditiveAlpha); CreateParticles(2)");
    e.effect.SetAlpha(0.5f);
    e.effect.Draw(TVec3(1, 2, 3));
    ASSERT_EQ(e.renderer.draws.size(), 1u);
    EXPECT_EQ(e.renderer.draws[0].particles, 2u);
    // The count is the size of the pool, 5, and not the 2 live particles.
    EXPECT_EQ(e.renderer.draws[0].count, 5);
    EXPECT_EQ(e.renderer.draws[0].alpha, 0.5f);
    // The recording renderer keeps the first of the option's four floats, and std::to_string
    // writes it with six decimals.
    EXPECT_EQ(e.renderer.options, (std::vector<std::string>{"blendmode=2.000000"}));
}

TEST(LuaParticleSystem, NewScriptStartsAfresh) {
    EffectRun e;
    e.Run("x = 1; pExtra = Allocate(3); SetNumParticles(4); CreateParticles(2); pScale:Anim(2)");
    e.effect.NewScript();
    EXPECT_EQ(e.Global("x"), 0);
    // The three floats of pExtra are gone and the renderer's own 10 members' floats are allocated
    // again.
    EXPECT_EQ(e.effect.GetRecordSize(), 10u);
    EXPECT_EQ(e.effect.GetParticles()->GetRecordCount(), 0);
    EXPECT_TRUE(e.effect.GetAnimProgram().empty());
    EXPECT_TRUE(e.effect.Init(""));  // inline text, even empty, loads
}

TEST(LuaParticleSystem, SeededEffectsRepeat) {
    auto positions = [] {
        // The generator is shared by all effects and keeps its position between them, so each run
        // must seed it again before any particle draws from it.
        SeedParticleRandom(321);
        EffectRun e;
        e.Run("SetNumParticles(5); pPosition:Init(f2dRadius(10) + fRange(Vec2(0, 0), Vec2(5, 5))); CreateParticles(5)");
        return e.Live();
    };
    auto first = positions();
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(positions(), first);
}

struct EffectFiles : ::testing::Test {
    kxtest::FileSandbox box;
    void SetUp() override { TAssetManager::DestroyInstance(); }
    void TearDown() override {
        // The loader is static and a test's lambda may capture its locals by reference, so it must
        // not outlive the test.
        TLuaParticleSystem::SetTextureLoader(nullptr);
        TAssetManager::DestroyInstance();
    }
};

TEST_F(EffectFiles, EffectFileLoadsWithItsFolder) {
    box.Write("assets/fx/sparks.lua", "SetTexture('spark.png'); SetTexture('burst.xml'); loaded = 1");
    box.Write("assets/fx/broken.lua", "SetTexture(");
    // Must follow the writes, so that the scan finds the files just made.
    TFile::ScanForResources();
    std::vector<std::string> names;
    TLuaParticleSystem::SetTextureLoader([&](str name, bool animated) {
        names.push_back(kxtest::Std(name) + (animated ? " animated" : ""));
        return std::shared_ptr<TTexture>();
    });
    EffectRun e;
    EXPECT_FALSE(e.effect.Init("fx/missing.lua"));
    // The unclosed call is a syntax error, so none of the file runs and no texture is asked for.
    EXPECT_FALSE(e.effect.Init("fx/broken.lua"));
    ASSERT_TRUE(e.effect.Init("fx/sparks.lua")) << e.log.Joined();
    EXPECT_EQ(e.Global("loaded"), 1);
    // Texture names are taken relative to the effect file's folder, so spark.png becomes
    // fx/spark.png; the .xml name is requested as animated.
    EXPECT_EQ(names, (std::vector<std::string>{"fx/spark.png", "fx/burst.xml animated"}));
    // The loader returned null both times, and the renderer was still handed each result.
    EXPECT_EQ(e.renderer.textures.size(), 2u);
}

// Time, fades, cycles, random functions, the debug line and class identity.

#include "core/particles/particlefunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/particles/particlerandom.h"
#include "machine_fixture.h"
#include "support/test_support.h"

using kxtest::MachineRun;
using V = std::vector<float>;

namespace {
// The value of fFade(t, operands...) where every operand is a float.
float Fade(float t, std::initializer_list<float> operands) {
    // The factory makes a new function for each call, and the operands go on the stack in the
    // order the function reads them, with t at the bottom.
    MachineRun run;
    run.Const(t);
    for (float v : operands) run.Const(v);
    // The count includes t, so {0, 100, 1} makes a call with 4 operands.
    run.Call(FFadeDynamicCreate, 1 + unsigned(operands.size()));
    EXPECT_TRUE(run.Run());
    // at(0) throws when the refused program left nothing on the stack, instead of reading past an
    // empty vector.
    return run.Top().at(0);
}

// Holds the shared generator, seeded, for the length of a test.
struct SeededRandom {
    // The generator exists only while it has users, so it is acquired before it is seeded.
    explicit SeededRandom(unsigned seed) {
        AcquireParticleRandom();
        SeedParticleRandom(seed);
    }
    // Releasing in the destructor keeps the user count balanced even when an ASSERT leaves the
    // test early; a hold left behind would break the test that expects a count of 0.
    ~SeededRandom() { ReleaseParticleRandom(); }
};
}  // namespace

// After t the operands alternate between values and durations: a1, d1, a2, d2, a3. Each duration
// passed is taken off t, and the rest blends two neighbours. With {0, 10, 10, 10, 20} and t = 15,
// the first 10 are used up and 5 of the next 10 remain, halfway from 10 to 20, so 15. Times before
// the start give a1, and a NaN time gives the last value.
TEST(ParticleFunctions, FadeWalksItsSegments) {
    struct Case {
        float t;
        std::initializer_list<float> operands;
        float expected;
    };
    const Case cases[] = {
        {-5, {0, 100, 1}, 0},     {0, {0, 100, 1}, 0},      {50, {0, 100, 1}, 0.5f},
        {100, {0, 100, 1}, 1},    {1e6f, {0, 100, 1}, 1},   {7, {3}, 3},  // a single value
        {5, {2, 10, 4, 10}, 3},   {10, {2, 10, 4, 10}, 4},  // no a3: a2 is held from d1 on
        {99, {2, 10, 4, 10}, 4},  {3, {2, 10}, 2},          // a trailing duration holds a1
        {0, {0, 0, 5, 0, 9}, 9},  // zero durations pass at once
        {15, {0, 10, 10, 10, 20}, 15}, {NAN, {1, 10, 2}, 2},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Fade(c.t, c.operands), c.expected) << c.t;
}

TEST(ParticleFunctions, FadeOfVectorsAndRefusals) {
    MachineRun run;
    // 25 of 100 is a quarter of the way, applied to each component: 0 + 4 / 4 = 1 and 10 + 20 / 4
    // = 15.
    run.Const(25.0f).Const(TVec2(0, 10)).Const(100.0f).Const(TVec2(4, 30)).Call(FFadeDynamicCreate, 4);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.Top(), (V{1, 15}));
    MachineRun lone;
    lone.Const(1.0f).Call(FFadeDynamicCreate, 1);  // t without a value
    EXPECT_FALSE(lone.Run());
}

TEST(ParticleFunctions, CyclesStepThroughTheirPeriod) {
    // The same program runs again and again, because the step counter lives in its function
    // object; a new MachineRun per step would start from 0 each time.
    auto series = [](TParticleFunctionFactory factory, float period, int runs) {
        MachineRun run;
        run.Const(0.0f).Const(10.0f).Const(period).Call(factory, 3);
        V out;
        for (int i = 0; i < runs; ++i) {
            EXPECT_TRUE(run.Run());
            out.push_back(run.Top().at(0));
        }
        return out;
    };
    // An open cycle divides by the period, so step i is 10 * i / 4. It wraps before it reaches the
    // end value 10.
    EXPECT_EQ(series(FOpenCycleDynamicCreate, 4, 6), (V{0, 2.5f, 5, 7.5f, 0, 2.5f}));
    // A closed cycle divides by the period less one, 10 * i / 4 for a period of 5, so its fifth
    // step lands on 10 and the sixth starts over.
    EXPECT_EQ(series(FClosedCycleDynamicCreate, 5, 6), (V{0, 2.5f, 5, 7.5f, 10, 0}));
    // A closed cycle of one step stays at its start instead of dividing 0 by 0.
    EXPECT_EQ(series(FClosedCycleDynamicCreate, 1, 3), (V{0, 0, 0}));
    // A NaN period holds the cycle at its start value.
    EXPECT_EQ(series(FOpenCycleDynamicCreate, NAN, 2), (V{0, 0}));
}

TEST(ParticleFunctions, CycleCountersBelongToTheInstruction) {
    // One occurrence is shared by every particle that runs it; two occurrences count apart.
    MachineRun run;
    // Keeping the pointer lets two programs hold the same function object, and with it the same
    // counter.
    auto shared = FOpenCycleDynamicCreate();
    run.Const(0.0f).Const(10.0f).Const(4.0f).Add(shared, 3);
    run.Const(0.0f).Const(10.0f).Const(4.0f).Call(FOpenCycleDynamicCreate, 3);
    // Joins both cycle results into one entry, so that Top shows the two counters side by side.
    run.Call(FVecDynamicCreate, 2);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.Top(), (V{0, 0}));
    MachineRun other;  // another particle running the first occurrence
    other.Const(0.0f).Const(10.0f).Const(4.0f).Add(shared, 3);
    EXPECT_TRUE(other.Run());
    // The first run took step 0 of the shared counter, so this one gets step 1: 10 * 1 / 4 = 2.5.
    EXPECT_EQ(other.Top(), V{2.5f});
    EXPECT_TRUE(run.Run());
    // The shared counter is now at step 2 and gives 5, while the second occurrence has run only
    // once before and gives 2.5.
    EXPECT_EQ(run.Top(), (V{5, 2.5f}));
}

TEST(ParticleFunctions, TimeAndLife) {
    MachineRun scale;
    scale.elapsed = 16;
    // Each component is scaled by elapsed / 1000: 1000 * 0.016 = 16 and -500 * 0.016 = -8.
    scale.Const(TVec2(1000, -500)).Call(FTimeScaleDynamicCreate, 1);
    EXPECT_TRUE(scale.Run());
    EXPECT_EQ(scale.Top(), (V{16, -8}));

    MachineRun init;  // the init program runs with elapsed 0
    init.Call(FAgeDynamicCreate, 0);
    EXPECT_TRUE(init.Run());
    EXPECT_EQ(init.Top(), V{0});

    MachineRun live;
    // Zero keeps the particle alive, and the operand's value stays on the stack as the result.
    live.Const(0.0f).Call(FExpireDynamicCreate, 1);
    EXPECT_TRUE(live.Run());
    EXPECT_TRUE(live.state.mAlive);
    EXPECT_EQ(live.Top(), V{0});
    MachineRun dies;
    // A value other than zero clears the alive flag without stopping the program. The assignment
    // that follows takes value, offset and size, and writes (9, 9) at offset 0.
    dies.Const(0.5f).Call(FExpireDynamicCreate, 1).Const(TVec2(9, 9)).Const(0.0f).Const(2.0f).Call(FAssignDynamicCreate, 3);
    EXPECT_TRUE(dies.Run());  // the rest of the program still runs
    EXPECT_FALSE(dies.state.mAlive);
    EXPECT_EQ(dies.record[0], 9.0f);
}

TEST(ParticleFunctions, VectorsColoursAndDirections) {
    MachineRun vec;
    // The record holds 0, 1, 2, 3, so the one-float member at offset 2 supplies the 2.
    vec.Const(1.0f).Member(2, 1).Const(3.0f).Call(FVecDynamicCreate, 3);
    EXPECT_TRUE(vec.Run());
    EXPECT_EQ(vec.Top(), (V{1, 2, 3}));

    MachineRun alpha;
    alpha.Const(TVec4(0.1f, 0.2f, 0.3f, 0.4f)).Const(0.9f).Call(FAlphaDynamicCreate, 2);
    EXPECT_TRUE(alpha.Run());
    EXPECT_EQ(alpha.Top(), (V{0.1f, 0.2f, 0.3f, 0.9f}));

    MachineRun rotation;
    rotation.Const(float(M_PI / 2)).Call(F2dRotationDynamicCreate, 1);
    EXPECT_TRUE(rotation.Run());
    // The result is (cos, sin) of the angle; a float cannot hold pi / 2 exactly, hence the
    // tolerance.
    EXPECT_NEAR(rotation.Top()[0], 0.0f, 1e-6f);
    EXPECT_NEAR(rotation.Top()[1], 1.0f, 1e-6f);
}

TEST(ParticleFunctions, RandomFunctionsStayInTheirBounds) {
    SeededRandom random(7);
    MachineRun radius;
    // With one operand the point lies on a circle of that radius around the origin; a second
    // operand moves the centre.
    radius.Const(5.0f).Call(F2dRadiusDynamicCreate, 1);
    MachineRun around;
    around.Const(5.0f).Const(TVec2(100, 50)).Call(F2dRadiusDynamicCreate, 2);
    MachineRun range;
    // Each component is drawn between its own two bounds: the first from 1 to 2, the second from
    // 10 to 20.
    range.Const(TVec2(1, 10)).Const(TVec2(2, 20)).Call(FRangeDynamicCreate, 2);
    for (int i = 0; i < 200; ++i) {
        // Batches share one value stack: each result is read before the next run.
        ASSERT_TRUE(radius.Run());
        V r = radius.Top();
        ASSERT_TRUE(around.Run());
        V a = around.Top();
        ASSERT_TRUE(range.Run());
        V g = range.Top();
        EXPECT_NEAR(std::hypot(r[0], r[1]), 5.0, 1e-5);
        // The tolerance is wider here because floats near 100 are coarser than those near 5.
        EXPECT_NEAR(std::hypot(a[0] - 100, a[1] - 50), 5.0, 1e-4);
        EXPECT_TRUE(g[0] >= 1 && g[0] <= 2 && g[1] >= 10 && g[1] <= 20) << g[0] << " " << g[1];
    }
}

TEST(ParticleFunctions, SeededRunsRepeat) {
    // A draw builds its own program and collects 20 runs of 3 floats, so two draws compare 60
    // values in order.
    auto draw = [] {
        MachineRun run;
        run.Const(0.0f).Const(1.0f).Call(FRangeDynamicCreate, 2).Const(3.0f).Call(F2dRadiusDynamicCreate, 1);
        run.Const(1.0f).Const(2.0f).Const(3.0f).Call(FPickDynamicCreate, 3);
        run.Call(FVecDynamicCreate, 3);  // range, radius x, pick: the first floats of three entries
        V out;
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(run.Run());
            for (float f : run.Top()) out.push_back(f);
        }
        return out;
    };
    V first, second;
    {
        // The scope ends the hold before the next one begins, so the second draw starts from a
        // newly acquired and seeded generator.
        SeededRandom random(1234);
        first = draw();
    }
    {
        SeededRandom random(1234);
        second = draw();
    }
    EXPECT_EQ(first, second);
    SeededRandom random(99);
    EXPECT_NE(draw(), first);
}

TEST(ParticleFunctions, SharedGeneratorLivesWithItsUsers) {
    // A hold left over from elsewhere would keep the generator alive past the last release below,
    // so the test stops at once.
    ASSERT_EQ(gRandomCount, 0);
    AcquireParticleRandom();
    TRandom* g = gRandom;
    AcquireParticleRandom();
    EXPECT_EQ(gRandom, g);
    // Two acquires need two releases: the first leaves the generator in place and the second
    // clears it.
    ReleaseParticleRandom();
    EXPECT_EQ(gRandom, g);
    ReleaseParticleRandom();
    EXPECT_EQ(gRandom, nullptr);
    EXPECT_EQ(gRandomCount, 0);
}

TEST(ParticleFunctions, DebugWritesEveryOperand) {
    kxtest::DbgCapture log;
    MachineRun run;
    run.Const(TVec2(1, 2.5f)).Const(-3.0f).Call(FDebugDynamicCreate, 2);
    EXPECT_TRUE(run.Run());
    // The debug function takes both operands off the stack and pushes no result.
    EXPECT_EQ(run.Entries(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Particle Values: (1.000000,2.500000) (-3.000000) ");
}

TEST(ParticleFunctions, IdentityAndCompileTimeSizes) {
    auto add = FAddDynamicCreate();
    EXPECT_STREQ(add->GetTypeName(), "FAdd");
    EXPECT_TRUE(add->IsKindOf(FAdd::ClassId()));
    EXPECT_TRUE(add->IsKindOf(TParticleFunction::ClassId()));
    EXPECT_FALSE(add->IsKindOf(FSub::ClassId()));
    // The address of a class's create function serves as its id, so it is unique without a
    // registry.
    EXPECT_EQ(FAdd::ClassId(), reinterpret_cast<TClassId>(&FAddDynamicCreate));
    // The base class has a create function for its id, but that function makes no object.
    EXPECT_EQ(TParticleFunctionDynamicCreate(), nullptr);
    EXPECT_STREQ(F2dRotationDynamicCreate()->GetTypeName(), "F2dRotation");

    FPush<TVec3> push(TVec3(1, 2, 3));
    FGetParticleParam member(7, 4);
    // The push and member functions have no identity of their own and report that of the base
    // class.
    EXPECT_STREQ(push.GetTypeName(), "TParticleFunction");
    EXPECT_STREQ(member.GetTypeName(), "TParticleFunction");
    EXPECT_FALSE(push.IsKindOf(FAdd::ClassId()));
    EXPECT_TRUE(member.IsKindOf(TParticleFunction::ClassId()));

    const unsigned char sizes[5] = {2, 3, 1, 3, 1};
    // Arithmetic takes the size of its first operand, here sizes[0] = 2, even when the second is
    // wider.
    EXPECT_EQ(add->GetReturnSize(2, sizes), 2u);
    // Operand 0 of a fade is the time, so the size comes from a1, sizes[1] = 3.
    EXPECT_EQ(FFadeDynamicCreate()->GetReturnSize(5, sizes), 3u);
    EXPECT_EQ(FVecDynamicCreate()->GetReturnSize(3, sizes), 3u);
    // Size 0 stands for a call that yields no value: five operands are too many for a vector, and
    // an assignment pushes nothing.
    EXPECT_EQ(FVecDynamicCreate()->GetReturnSize(5, sizes), 0u);
    EXPECT_EQ(FAssignDynamicCreate()->GetReturnSize(3, sizes), 0u);
    EXPECT_EQ(FAlphaDynamicCreate()->GetReturnSize(2, sizes), 4u);
    // These two know their size from construction, so they need no operand sizes.
    EXPECT_EQ(push.GetReturnSize(0, nullptr), 3u);
    EXPECT_EQ(member.GetReturnSize(0, nullptr), 4u);
    EXPECT_EQ(FUnmDynamicCreate()->GetReturnSize(0, nullptr), 0u);
}

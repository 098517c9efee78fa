// The stack machine, arithmetic and every access to the particle record.

#include "core/particles/particlemachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "machine_fixture.h"
#include "support/test_support.h"

using kxtest::MachineRun;
using V = std::vector<float>;

// Each case runs on a fresh default record of 0, 1, 2, 3, so Member(2, 2) reads (2, 3). The first
// operand sets the size of the result: 0 - (2, 3) is one float, 0 - 2 = -2. Multiplying and
// dividing use only the first float of the second operand, while adding and subtracting pair the
// components.
TEST(ParticleMachine, ArithmeticOnVectors) {
    struct Case {
        const char* name;
        std::function<void(MachineRun&)> build;
        V expected;
    };
    const Case cases[] = {
        {"Vec2 x 3", [](MachineRun& r) { r.Const(TVec2(1, 2)).Const(3.0f).Call(FMulDynamicCreate, 2); }, {3, 6}},
        {"Vec2 x Vec2 uses b's first float",
         [](MachineRun& r) { r.Const(TVec2(1, 2)).Const(TVec2(3, 4)).Call(FMulDynamicCreate, 2); }, {3, 6}},
        {"Vec3 / 2", [](MachineRun& r) { r.Const(TVec3(2, 4, 6)).Const(2.0f).Call(FDivDynamicCreate, 2); }, {1, 2, 3}},
        {"add by component",
         [](MachineRun& r) { r.Const(TVec2(1, 2)).Const(TVec2(10, 20)).Call(FAddDynamicCreate, 2); }, {11, 22}},
        {"sub by component",
         [](MachineRun& r) { r.Const(TVec2(1, 2)).Const(TVec2(10, 20)).Call(FSubDynamicCreate, 2); }, {-9, -18}},
        {"a shorter b reads 0 for its missing part",
         [](MachineRun& r) { r.Const(TVec2(1, 2)).Const(5.0f).Call(FAddDynamicCreate, 2); }, {6, 2}},
        {"0 - member keeps the first operand's size",
         [](MachineRun& r) { r.Const(0.0f).Member(2, 2).Call(FSubDynamicCreate, 2); }, {-2}},
        {"unm negates every component", [](MachineRun& r) { r.Member(0, 2).Call(FUnmDynamicCreate, 1); }, {-0.0f, -1}},
        {"lt", [](MachineRun& r) { r.Const(1.0f).Const(2.0f).Call(FLtDynamicCreate, 2); }, {1}},
        {"lt equal", [](MachineRun& r) { r.Const(2.0f).Const(2.0f).Call(FLtDynamicCreate, 2); }, {0}},
        {"le equal", [](MachineRun& r) { r.Const(2.0f).Const(2.0f).Call(FLeDynamicCreate, 2); }, {1}},
        {"le greater", [](MachineRun& r) { r.Const(3.0f).Const(2.0f).Call(FLeDynamicCreate, 2); }, {0}},
        {"distance", [](MachineRun& r) { r.Const(TVec2(1, 1)).Const(TVec2(4, 5)).Call(FDistanceDynamicCreate, 2); }, {5}},
        {"member read", [](MachineRun& r) { r.Member(2, 2); }, {2, 3}},
    };
    for (const Case& c : cases) {
        MachineRun run;
        c.build(run);
        EXPECT_TRUE(run.Run()) << c.name;
        EXPECT_EQ(run.Top(), c.expected) << c.name;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign is compared apart. It matters for the
        // unm case, where negating the member's first float, 0, must give -0.0.
        EXPECT_TRUE(std::signbit(run.Top()[0]) == std::signbit(c.expected[0])) << c.name;
    }
}

// A refusing function makes Run return false and the rest of the program is skipped, but the alive
// flag stays set. Member(0, 0) pushes an entry without floats, which is how the cases get an empty
// operand: with it, fVec sees two operands but only one float.
TEST(ParticleMachine, RefusedOperandsStopTheProgramButNotTheParticle) {
    struct Case {
        const char* name;
        std::function<void(MachineRun&)> build;
    };
    const Case cases[] = {
        {"fLess on 2-vectors", [](MachineRun& r) { r.Const(TVec2(1, 2)).Const(TVec2(3, 4)).Call(FLtDynamicCreate, 2); }},
        {"fVec with five operands",
         [](MachineRun& r) { for (int i = 0; i < 5; ++i) r.Const(1.0f); r.Call(FVecDynamicCreate, 5); }},
        {"fVec without operands", [](MachineRun& r) { r.Call(FVecDynamicCreate, 0); }},
        {"fVec over fewer floats than operands",
         [](MachineRun& r) { r.Member(0, 0).Const(1.0f).Call(FVecDynamicCreate, 2); }},
        {"add with one operand", [](MachineRun& r) { r.Const(1.0f).Call(FAddDynamicCreate, 1); }},
        {"mul by an empty value", [](MachineRun& r) { r.Const(1.0f).Member(0, 0).Call(FMulDynamicCreate, 2); }},
        {"fRange of unequal sizes", [](MachineRun& r) { r.Const(1.0f).Const(TVec2(1, 2)).Call(FRangeDynamicCreate, 2); }},
        {"fAlpha of a 2-vector", [](MachineRun& r) { r.Const(TVec2(1, 2)).Const(1.0f).Call(FAlphaDynamicCreate, 2); }},
        {"fAlpha without alpha", [](MachineRun& r) { r.Const(TVec4(1, 2, 3, 4)).Call(FAlphaDynamicCreate, 1); }},
        {"fExpire of a 2-vector", [](MachineRun& r) { r.Const(TVec2(1, 1)).Call(FExpireDynamicCreate, 1); }},
        {"fAge with an operand", [](MachineRun& r) { r.Const(1.0f).Call(FAgeDynamicCreate, 1); }},
        {"f2dRadius with a 3-vector centre",
         [](MachineRun& r) { r.Const(1.0f).Const(TVec3(1, 2, 3)).Call(F2dRadiusDynamicCreate, 2); }},
        {"fFade with a value of another size",
         [](MachineRun& r) { r.Const(5.0f).Const(0.0f).Const(10.0f).Const(TVec2(1, 1)).Call(FFadeDynamicCreate, 4); }},
        {"cycle of unequal ends",
         [](MachineRun& r) { r.Const(0.0f).Const(TVec2(1, 1)).Const(4.0f).Call(FOpenCycleDynamicCreate, 3); }},
    };
    for (const Case& c : cases) {
        MachineRun run;
        c.build(run);
        // Anything after the refusing instruction is skipped.
        run.Const(TVec2(7, 7)).Const(0.0f).Const(2.0f).Call(FAssignDynamicCreate, 3);
        // The assignment just added would make Run succeed and write 7 at offset 0 if the machine
        // went on, so the checks on the result and on record[0] both show that it stopped.
        EXPECT_FALSE(run.Run()) << c.name;
        EXPECT_TRUE(run.state.mAlive) << c.name;
        EXPECT_EQ(run.record[0], 0.0f) << c.name;
    }
}

TEST(ParticleMachine, AssignWritesInsideTheRecordOnly) {
    MachineRun run({2, 2});
    // The operands are value, offset and size. Two floats at offset 2 end exactly at 4, the
    // record's length, which is the last place they fit.
    run.Const(TVec2(5, 6)).Const(2.0f).Const(2.0f).Call(FAssignDynamicCreate, 3);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.record, (V{0, 1, 5, 6}));
    EXPECT_EQ(run.Entries(), 0u);  // the operands are popped, nothing pushed

    kxtest::DbgCapture log;
    // An offset of 3 needs 3 + 2 = 5 floats where the record has 4, and 4 starts at its very end.
    // The huge and infinite offsets must be refused too, without wrapping round to a small one.
    for (float offset : {3.0f, 4.0f, 1e9f, INFINITY}) {
        MachineRun bad({2, 2});
        bad.Const(TVec2(5, 6)).Const(offset).Const(2.0f).Call(FAssignDynamicCreate, 3);
        EXPECT_FALSE(bad.Run()) << offset;
        // Nothing is written in part: at offset 3 the first float would still fit, yet the record
        // stays as it was.
        EXPECT_EQ(bad.record, (V{0, 1, 2, 3})) << offset;
    }
    EXPECT_TRUE(log.Contains("Out of range assignment of 2 floats at offset 3"));
    // ParticleFloatToUnsigned turns both of these into 0, which is a valid offset. They must be
    // refused all the same; otherwise the 1 would land in record[0].
    for (float offset : {-1.0f, NAN}) {
        MachineRun bad({2, 2});
        bad.Const(1.0f).Const(offset).Const(1.0f).Call(FAssignDynamicCreate, 3);
        EXPECT_FALSE(bad.Run()) << offset;
        EXPECT_EQ(bad.record, (V{0, 1, 2, 3}));
    }
}

TEST(ParticleMachine, RecordIsBoundedByThePoolStride) {
    // A member allocated after the pool was sized lies past the stride.
    kxtest::DbgCapture log;
    // The members add up to 6 floats, but the stride is then cut to 4, so the third member, at
    // offset 4, has no storage in the record.
    MachineRun run({2, 2, 2});
    run.stride = 4;
    run.record.resize(4);
    // The read ends at 4 + 2 = 6, past the stride of 4; the member list alone would allow it.
    run.Member(4, 2);
    EXPECT_FALSE(run.Run());
    EXPECT_TRUE(log.Contains("Member out of range at offset 4, size 2"));

    MachineRun write({2, 2, 2});
    write.stride = 4;
    write.record.resize(4);
    // Writes keep to the same limit as reads, whatever the member sizes say.
    write.Const(TVec2(1, 1)).Const(4.0f).Const(2.0f).Call(FAssignDynamicCreate, 3);
    EXPECT_FALSE(write.Run());
}

// The float read is at offset + index - 1. Offset 2 with index 2 reads record[3], which holds 3;
// index 3 would read record[4], one past the end. Offset 0 with index 0 comes to -1, before the
// record. Only the record's bounds count, not the member's, so index 0 on the second member reads
// the first one's last float.
TEST(ParticleMachine, IndexReadsOneBasedAndReportsOutOfRange) {
    // Members (2, 2): the second one is at offset 2 and ends the record.
    struct Case {
        float offset, index;
        bool ok;
        float value;
        const char* report;
    };
    // Indices are converted as ParticleFloatToInt does it: 4e9 is held at the largest int, which
    // is the number in the report, and NaN becomes 0 and so reads record[1].
    const Case cases[] = {
        {2, 1, true, 2, nullptr},
        {2, 2, true, 3, nullptr},
        {2, 0, true, 1, nullptr},  // index 0: the float just before the member
        {2, -4, true, 1, nullptr}, // a negative index counts as 0
        {2, 3, false, 0, "Out of range parameter index [3]"},
        {0, 0, false, 0, "Out of range parameter index [0]"},
        {2, 4e9f, false, 0, "Out of range parameter index [2147483647]"},  // no wrap-around
        {2, NAN, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        kxtest::DbgCapture log;
        MachineRun run;
        run.Const(c.offset).Const(c.index).Call(FIndexDynamicCreate, 2);
        EXPECT_EQ(run.Run(), c.ok) << c.offset << " " << c.index;
        if (c.ok) { EXPECT_EQ(run.Top(), V{c.value}); }
        if (c.report) {
            // A refused index writes one line; the check also stops the test before Lines()[0] is
            // read from an empty log.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(c.report), std::string::npos) << log.Joined();
            // The report names the source file and position it comes from, in the form
            // file.cpp(line).
            EXPECT_NE(log.Lines()[0].find(".cpp("), std::string::npos) << log.Joined();
        }
        // An index out of range ends the program, not the particle.
        EXPECT_TRUE(run.state.mAlive);
    }
}

TEST(ParticleMachine, NewIndexWritesOneFloatInsideTheRecord) {
    MachineRun run;
    // The operands are offset, index and value, and the place is found as for a read: 2 + 2 - 1 =
    // 3, so record[3] becomes 9.
    run.Const(2.0f).Const(2.0f).Const(9.0f).Call(FNewIndexDynamicCreate, 3);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.record, (V{0, 1, 2, 9}));
    // Unlike an assignment, this write leaves the value on the stack, so it can be used inside a
    // larger expression.
    EXPECT_EQ(run.Top(), V{9});

    kxtest::DbgCapture log;
    // Index 3 gives 2 + 3 - 1 = 4, the first float past the record; 1e6 lies far beyond it.
    for (float index : {3.0f, 1e6f}) {
        MachineRun bad;
        bad.Const(2.0f).Const(index).Const(9.0f).Call(FNewIndexDynamicCreate, 3);
        EXPECT_FALSE(bad.Run());
        EXPECT_EQ(bad.record, (V{0, 1, 2, 3}));
    }
    EXPECT_TRUE(log.Contains("Out of range parameter index [3]"));
    MachineRun negative;
    // The place would be -1 + 1 - 1 = -1, in front of the record.
    negative.Const(-1.0f).Const(1.0f).Const(9.0f).Call(FNewIndexDynamicCreate, 3);
    EXPECT_FALSE(negative.Run());
}

TEST(ParticleMachine, TooFewOperandsStopAndReport) {
    // An assignment used as an operand yields nothing, so add finds one entry, not two.
    kxtest::DbgCapture log;
    MachineRun run;
    // The assignment takes the last three constants and pushes nothing, so only the first 1 is
    // left when add asks for two.
    run.Const(1.0f).Const(1.0f).Const(0.0f).Const(1.0f).Call(FAssignDynamicCreate, 3).Call(FAddDynamicCreate, 2);
    EXPECT_FALSE(run.Run());
    EXPECT_TRUE(log.Contains("FAdd wants 2 operands, the stack holds 1"));
    EXPECT_TRUE(run.state.mAlive);
}

TEST(ParticleMachine, ValueStackOverflowStopsAtPushTime) {
    kxtest::DbgCapture log;
    MachineRun entries;
    for (int i = 0; i < 255; ++i) entries.Const(TVec4(1, 1, 1, 1));  // 255 entries, 1,020 floats: full
    EXPECT_TRUE(entries.Run());
    EXPECT_EQ(entries.Entries(), 255u);
    // The same program grows by one instruction and runs again. A run starts with an empty stack,
    // so the first 255 pushes fit as before and the one at index 255 is refused.
    entries.Const(1.0f);
    EXPECT_FALSE(entries.Run());
    EXPECT_TRUE(log.Contains("Particle value stack overflow at entry 255"));

    // The floats have a limit apart from the entries: five members take 1,000 floats and fit,
    // while the sixth, entry 5 counted from 0, would bring them to 1,200.
    MachineRun floats({200});
    for (int i = 0; i < 6; ++i) floats.Member(0, 200);  // 1,200 floats in 6 entries
    EXPECT_FALSE(floats.Run());
    EXPECT_TRUE(log.Contains("Particle value stack overflow at entry 5"));
}

TEST(ParticleMachine, OperandCountHasNoFixedLimit) {
    // A fade over 13 values (25 operands) and a pick among 40 operands.
    MachineRun fade({1});
    // The 13 values run from 0 to 120 in steps of 10, each segment lasting 100. At 1150, eleven
    // segments are over and 50 of the twelfth have passed, halfway from 110 to 120, so 115.
    fade.Const(1150.0f);
    for (int i = 0; i < 13; ++i) {
        fade.Const(float(i * 10));
        // The last value has no segment after it, so it gets no duration.
        if (i < 12) fade.Const(100.0f);
    }
    fade.Call(FFadeDynamicCreate, 1 + 13 + 12);
    EXPECT_TRUE(fade.Run());
    EXPECT_EQ(fade.Top(), V{115});

    MachineRun pick({1});
    // Each operand equals its own position, so a picked value can mark its slot in seen directly.
    for (int i = 0; i < 40; ++i) pick.Const(float(i));
    pick.Call(FPickDynamicCreate, 40);
    std::vector<bool> seen(40);
    for (int i = 0; i < 2000; ++i) {
        // Both ASSERTs guard the indexing below, which needs a result of exactly one float.
        ASSERT_TRUE(pick.Run());
        ASSERT_EQ(pick.Top().size(), 1u);
        seen[int(pick.Top()[0])] = true;
    }
    // Each of the 40 operands must turn up at least once in the 2,000 runs, including those far
    // back in the list.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 40);
}

TEST(ParticleMachine, WideMembersAreComputedWhole) {
    // Members wider than four floats add and scale like any vector.
    MachineRun run({6, 6});
    // The record counts from 0 to 11, so the members are 0 to 5 and 6 to 11. Their sums 6, 8, ...
    // 16 are doubled to 12, 16, ... 32.
    run.Member(0, 6).Member(6, 6).Call(FAddDynamicCreate, 2).Const(2.0f).Call(FMulDynamicCreate, 2);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.Top(), (V{12, 16, 20, 24, 28, 32}));
}

// A plain cast of NaN or of a value outside the integer's range is undefined in C++. These
// conversions give NaN as 0, hold large values at the nearest limit, raise negative ones to 0 for
// unsigned, and otherwise cut off the fraction, so -2.9 becomes -2.
TEST(ParticleMachine, FloatConversionsAreDefinedEverywhere) {
    EXPECT_EQ(ParticleFloatToInt(NAN), 0);
    EXPECT_EQ(ParticleFloatToInt(1e20f), INT_MAX);
    EXPECT_EQ(ParticleFloatToInt(-1e20f), INT_MIN);
    EXPECT_EQ(ParticleFloatToInt(-2.9f), -2);
    EXPECT_EQ(ParticleFloatToUnsigned(-3.0f), 0u);
    EXPECT_EQ(ParticleFloatToUnsigned(2.9f), 2u);
    EXPECT_EQ(ParticleFloatToUnsigned(INFINITY), UINT_MAX);
    EXPECT_EQ(ParticleFloatToUnsigned(NAN), 0u);
}

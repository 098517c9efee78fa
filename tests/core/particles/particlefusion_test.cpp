// Fusing member writes: which statements become one store or one in-place update, and
// which are kept as they are because fusing could change what they do. That the fused
// programs give the same particles is checked by the batch equivalence test.

#include "core/particles/particlefusion.h"

#include <gtest/gtest.h>

#include <string>

#include "effect_fixture.h"

namespace {

TEST(ParticleFusion, MemberWritesBecomeOneInstructionWhereNothingCanDiffer) {
    // pPosition is @0:2, pScale @4:1, pVelocity @10:2; the record holds 12 floats.
    struct Case {
        const char* statement;
        unsigned recordFloats;
        const char* fused;
    };
    const Case cases[] = {
        {"pPosition:Anim(pPosition + fTimeScale(pVelocity))", 12, "@10:2 FTimeScale(1) FUpdateMember(1)"},
        {"pScale:Anim(pScale - 1) pScale:Anim(pScale * 2) pScale:Anim(pScale / 2)", 12,
         "1 FUpdateMember(1) 2 FUpdateMember(1) 2 FUpdateMember(1)"},
        {"pScale:Anim(3)", 12, "3 FStoreMember(1)"},
        // Another member, or the member second: a store of the computed value.
        {"pVelocity:Anim(pPosition + 1) pScale:Anim(1 + pScale)", 12,
         "@0:2 1 FAdd(2) FStoreMember(1) 1 @4:1 FAdd(2) FStoreMember(1)"},
        // A value that writes the records reads the member after its write: kept whole.
        {"pScale:Anim(pScale + CreateValue('newindex', {4, 1, 5}))", 12,
         "@4:1 4 1 5 FNewIndex(3) FAdd(2) FStoreMember(1)"},
        // The member past the record fails when it is read, as before.
        {"pVelocity:Anim(pVelocity + 1)", 11, "@10:2 1 FAdd(2) FStoreMember(1)"},
        // An assignment that finds too few values fails as it did.
        {"pScale:Anim(CreateValue('nosuch', {1, 2}))", 12, "4 1 FAssign(3)"},
        // An assignment to an offset computed per particle stays an assignment.
        {"Anim(CreateValue('assign', {pScale, pScale, 1}))", 12, "@4:1 @4:1 1 FAssign(3)"},
    };
    for (const Case& c : cases) {
        kxtest::EffectRun e;
        e.Run("pVelocity = Allocate(2)");
        e.Run(c.statement);
        EXPECT_EQ(kxtest::Describe(TParticleFusion::Fuse(e.effect.GetAnimProgram(), c.recordFloats)), c.fused)
            << c.statement;
    }
}

}  // namespace

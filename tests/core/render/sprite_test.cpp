/*
 * Builds small sprite trees and judges them by the quads that reach the recording back end, and by
 * the rectangles and hit results they report. Drawing runs inside In2d, and `draws` then holds the
 * texture, vertices and blend mode of every quad in drawing order. Sprites are created through
 * shared pointers, and a child's link to its parent does not keep that parent alive. The sprite
 * count, the pick target and the platform configuration are shared by all sprites, so tests that
 * read them depend on which sprites still exist.
 */
#include <gtest/gtest.h>

#include "core/platform/assetmanager.h"
#include "core/platform/platform.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "recording_handler.h"

namespace {

struct SpriteTest : RecordingRendererTest {
    // Textures of 40 x 20 in memory, told apart by their pointers.
    std::shared_ptr<TTexture> Tex() { return TTexture::Create(40, 20, true); }
    // The pointers are not owning; the test has to hold its textures while it compares them.
    std::vector<const TTexture*> DrawnTextures() const {
        std::vector<const TTexture*> out;
        for (const auto& d : draws) out.push_back(d.texture);
        return out;
    }
    void TearDown() override {
        // The configuration is static state that would otherwise outlive the test.
        TPlatform::ClearConfig();
        RecordingRendererTest::TearDown();
    }
};

TDrawSpec At(float x, float y) { return TDrawSpec(TVec2(x, y), 1.0f); }

}  // namespace

TEST_F(SpriteTest, ChildrenDrawInLayerOrderAroundTheParent) {
    auto a = Tex(), b = Tex(), c = Tex(), d = Tex(), e = Tex();
    auto parent = TSprite::Create(0, a);
    auto d2 = TSprite::Create(2, d), c0 = TSprite::Create(0, c), bMinus = TSprite::Create(-1, b),
         e2 = TSprite::Create(2, e);
    // Added out of layer order on purpose. Layer -1 must come before the parent, layers from 0 up
    // after it, and the two children on layer 2 must keep the order in which they were added.
    for (auto& child : {d2, c0, bMinus, e2}) parent->AddChild(child);
    In2d([&] { parent->Draw(At(0, 0), -1); });
    EXPECT_EQ(DrawnTextures(), (std::vector<const TTexture*>{b.get(), a.get(), c.get(), d.get(), e.get()}));

    // Depth 0: the sprite alone; a hidden child draws nothing.
    draws.clear();
    In2d([&] { parent->Draw(At(0, 0), 0); });
    EXPECT_EQ(DrawnTextures(), (std::vector<const TTexture*>{a.get()}));
    draws.clear();
    c0->mVisible = false;
    // The layer is written straight into the field, so ResortSprites follows to put the child in
    // its new place: from before the parent to the very end.
    bMinus->mLayer = 5;
    parent->ResortSprites();
    In2d([&] { parent->Draw(At(0, 0)); });
    EXPECT_EQ(DrawnTextures(), (std::vector<const TTexture*>{a.get(), d.get(), e.get(), b.get()}));
}

TEST_F(SpriteTest, AddingMovesAChildBetweenParents) {
    auto first = TSprite::Create(0), second = TSprite::Create(0), child = TSprite::Create(0);
    first->AddChild(child);
    first->AddChild(child);  // already a child: nothing changes
    EXPECT_EQ(first->GetChildren().size(), 1u);
    EXPECT_EQ(child->GetParent(), first.get());
    // AddChild takes the child away from its former parent, so a sprite is not listed under two
    // parents.
    second->AddChild(child);
    EXPECT_TRUE(first->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), second.get());
    // Removing a sprite that is not a child here fails and leaves its real parent alone, which is
    // why the next call succeeds.
    EXPECT_FALSE(first->RemoveChild(child));
    EXPECT_TRUE(second->RemoveChild(child));
    EXPECT_EQ(child->GetParent(), nullptr);

    second->AddChild(child);
    second.reset();  // a destroyed parent leaves its surviving children without one
    EXPECT_EQ(child->GetParent(), nullptr);
    // Three sprites were made and `second` is gone, so two are left; the configuration entry
    // mirrors the count as text.
    EXPECT_EQ(TPlatform::GetConfig("current_sprite_count", ""), str("2"));
    EXPECT_EQ(TSprite::GetSpriteCount(), 2);
    EXPECT_STREQ(child->GetTypeName(), "TSprite");
    EXPECT_TRUE(child->IsKindOf(TSprite::ClassId()));
}

TEST_F(SpriteTest, SpecsComposeDownTheTree) {
    auto parent = TSprite::Create(0), child = TSprite::Create(0, Tex());
    parent->AddChild(child);
    parent->mDrawSpec = At(100, 0);
    parent->mDrawSpec.mAlpha = 0.5f;
    child->mDrawSpec = At(10, 0);
    child->mDrawSpec.mAlpha = 0.5f;

    // A blend mode of -1 means that the sprite names none of its own.
    struct Case {
        unsigned parentFlags, childFlags;
        int parentBlend, childBlend;
        bool mirrored;
        int blend;
    };
    const Case cases[] = {
        {0, 0, -1, -1, false, TRenderer::kBlendNormal},
        {1, 0, 2, -1, true, TRenderer::kBlendAdditive},   // the mirror and the blend mode are inherited
        {1, 1, 2, 4, false, TRenderer::kBlendMultiply},   // mirrored twice: cancelled; own mode kept
        {4 | 8, 0, -1, -1, false, TRenderer::kBlendNormal},  // other flags are not inherited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentFlags << " " << c.childFlags);
        parent->mDrawSpec.mFlags = c.parentFlags;
        parent->mDrawSpec.mBlendMode = c.parentBlend;
        child->mDrawSpec.mFlags = c.childFlags;
        child->mDrawSpec.mBlendMode = c.childBlend;
        draws.clear();
        In2d([&] { parent->Draw(At(0, 0)); });
        ASSERT_EQ(draws.size(), 1u);
        const auto& v = draws[0].verts;
        EXPECT_EQ(v[0].pos.x > v[1].pos.x, c.mirrored);
        // Positions add up, 100 + 10 = 110, and mirroring turns the quad about its centre without
        // moving it.
        EXPECT_FLOAT_EQ((v[0].pos.x + v[1].pos.x) / 2, 110.0f);
        // The alphas multiply: 0.5 * 0.5 * 255 = 63.75, cut to 63.
        EXPECT_EQ(v[0].diffuse.Alpha(), 63);
        EXPECT_EQ(draws[0].blend, c.blend);
    }
}

TEST_F(SpriteTest, RectangleCoversTheSubtree) {
    auto empty = TSprite::Create(0);
    // With nothing to cover, the rectangle is inside out, so that taking minimum and maximum with
    // a real rectangle yields the real one.
    EXPECT_EQ(empty->GetRect(At(0, 0)), TRect(10000000, 10000000, -10000000, -10000000));

    auto sprite = TSprite::Create(0, Tex());
    EXPECT_EQ(sprite->GetRect(At(100, 50)), TRect(80, 40, 120, 60));
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseSourceRect | TDrawSpec::kMirrorHorizontal;
    sprite->mDrawSpec.mSourceRect = TRect(10, 0, 30, 20);  // its right and bottom are the size
    // A width of 30 centred on x = 100 gives 85 to 115; the mirror flag does not change the
    // bounds.
    EXPECT_EQ(sprite->GetRect(At(100, 50)), TRect(85, 40, 115, 60));
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite->mDrawSpec.mCenter = TVec2(0, 0);
    // With the pivot at (0, 0) the picture's top-left corner lies on the position itself.
    EXPECT_EQ(sprite->GetRect(At(100, 50)), TRect(100, 50, 140, 70));

    auto child = TSprite::Create(0, Tex());
    child->mDrawSpec = At(200, 0);
    child->mVisible = false;  // counted all the same
    sprite->AddChild(child);
    EXPECT_EQ(sprite->GetRect(At(100, 50)), TRect(100, 40, 320, 70));  // the child spans (280, 40)-(320, 60)
    // Depth 0 leaves the child out, as it does in Draw.
    EXPECT_EQ(sprite->GetRect(At(100, 50), 0), TRect(100, 50, 140, 70));
}

TEST_F(SpriteTest, HitTestRectangleAndPickTarget) {
    auto sprite = TSprite::Create(0, Tex());  // (80, 40)-(120, 60) at (100, 50)
    const TDrawSpec at = At(100, 50);
    log.clear();
    EXPECT_TRUE(sprite->HitTest(TPoint(80, 40), at, -1));
    EXPECT_FALSE(sprite->HitTest(TPoint(120, 50), at, -1));  // right and bottom edges are outside
    EXPECT_FALSE(sprite->HitTest(TPoint(100, 60), at, -1));
    EXPECT_TRUE(log.empty());  // no render target for the rectangle test
    EXPECT_EQ(TSprite::GetPickTarget(), nullptr);

    // Drawn into the pick target; memory surfaces read back transparent here.
    EXPECT_TRUE(sprite->HitTest(TPoint(100, 50), at, 0));
    EXPECT_FALSE(sprite->HitTest(TPoint(100, 50), at, 1));
    // The first 57 characters end inside the word Draw: the order of target, clearing, 2D block
    // and draw is fixed, the draw's own parameters are not. The fill clears just pixel (1, 1).
    EXPECT_EQ(Joined().substr(0, 57), "BeginRenderTarget 4; Fill 1,1,2,2 a0.000000; Begin2d; Dra");
    std::shared_ptr<TTexture> pick = TSprite::GetPickTarget();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->GetWidth(), 4u);
    EXPECT_TRUE(pick->HasAlpha());
    // The point lands on pixel (1, 1): the sprite's centre is drawn at (1, 1).
    EXPECT_EQ(draws.back().verts[0].pos.x, 1 - 20.0f);

    sprite->mVisible = false;
    // A hidden sprite cannot be hit, although GetRect still counts hidden children.
    EXPECT_FALSE(sprite->HitTest(TPoint(100, 50), at, -1));
    EXPECT_FALSE(TSprite::Create(0)->HitTest(TPoint(0, 0), at, -1));  // no texture
    pick.reset();
    sprite.reset();
    // Both the test's own reference and the last sprite have to go before the pick target is
    // reported as gone.
    EXPECT_EQ(TSprite::GetPickTarget(), nullptr);
}

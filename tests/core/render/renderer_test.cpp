/*
 * Drives the renderer against a recording back end and checks the order of calls that arrives
 * there. Calls made on `r` leave entries in `log`, which Joined() strings together, while refusals
 * leave messages in `dbg`; a test clears either one just before the step it wants to isolate. Most
 * checks follow one nesting: a frame or a render target is opened, a 2D block inside it, and
 * drawing happens inside that block. The clip and viewport stacks, the HUD, the options and the
 * vertex builder are tested beside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "support/test_support.h"
#include "recording_handler.h"

namespace {

// A small texture in memory (the recording handler makes memory surfaces).
std::shared_ptr<TTexture> FakeTexture() { return TTexture::Create(4, 4, true); }

using RendererTest = RecordingRendererTest;

}  // namespace

TEST_F(RendererTest, TwoDimensionalBlockStateMachine) {
    EXPECT_FALSE(r->Begin2d());
    EXPECT_TRUE(dbg.Contains("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!"));
    EXPECT_TRUE(r->BeginDraw(false));
    EXPECT_TRUE(r->InDraw());
    EXPECT_TRUE(r->Begin2d());
    // Cleared so that the message found next can only come from the second Begin2d.
    dbg.Clear();
    EXPECT_FALSE(r->Begin2d());
    EXPECT_TRUE(dbg.Contains("Begin2d called when already in Begin2d state"));
    EXPECT_TRUE(r->In2d());  // the first block stays open
    r->End2d();
    EXPECT_FALSE(r->In2d());
    dbg.Clear();
    r->End2d();
    EXPECT_TRUE(dbg.Contains("End2d called when not in Begin2d state"));

    // A block left open over EndDraw is still closed by End2d, with a message.
    r->Begin2d();
    r->EndDraw(true);
    EXPECT_FALSE(r->InDraw());
    // Cleared so that Joined() shows just what the late End2d sends: the back end still gets its
    // End2d although the frame is over.
    log.clear();
    dbg.Clear();
    r->End2d();
    EXPECT_TRUE(dbg.Contains("ERROR: Calling End2d after EndDraw or EndRenderTarget!"));
    EXPECT_FALSE(r->In2d());
    EXPECT_EQ(Joined(), "End2d; ");
}

TEST_F(RendererTest, FrameOrderReachesTheBackEnd) {
    r->BeginDraw(false);
    r->Begin2d();
    r->End2d();
    r->EndDraw(true);
    // PostEndDraw is a step of its own after EndDraw; the HUD test below shows a further 2D block
    // drawn between the two.
    EXPECT_EQ(Joined(), "BeginDraw; Begin2d; End2d; EndDraw 1; PostEndDraw 1; ");
}

TEST_F(RendererTest, VerticesOnlyInsideABlockAndNeverCopied) {
    TTransformedLitVert verts[4];
    TVertexSet set(verts, 4);
    unsigned short idx[6] = {0, 1, 2, 0, 2, 3};
    // No frame is open yet, so both calls must leave a message and send nothing to the back end.
    r->DrawVertices(TRenderer::kDrawTriangleFan, set);
    r->DrawIndexedVertices(TRenderer::kDrawTriangles, set, idx, 6);
    EXPECT_TRUE(dbg.Contains("DrawVertices called when not in Begin2d or Begin3d state"));
    EXPECT_TRUE(dbg.Contains("DrawIndexedVertices called when not in Begin2d or Begin3d state"));
    EXPECT_TRUE(log.empty());

    r->BeginDraw(false);
    r->Begin2d();
    log.clear();
    r->DrawVertices(TRenderer::kDrawTriangleFan, set);
    // Comparing addresses proves that the back end was handed the caller's own array, which
    // therefore has to stay alive during the call.
    EXPECT_EQ(RecordingHandler::sLastVerts, verts);
    set.SetCount(3);
    TPreScaledTransformedLitVert pre[2];
    TVertexSet preSet(pre, 2);
    r->DrawVertices(TRenderer::kDrawLines, set);
    r->DrawVertices(TRenderer::kDrawLines, preSet);
    r->DrawIndexedVertices(TRenderer::kDrawTriangles, set, idx, 6);
    // The n of a plain draw is the set's current count, 4 and then 3 after SetCount; the n6 of the
    // indexed draw is the number of indices.
    EXPECT_EQ(Joined(), "Draw 6 type2 n4; Draw 2 type2 n3; Draw 2 type3 n2; DrawIndexed 4 n6; ");
}

TEST_F(RendererTest, ClipStackKeepsItsBottomEntry) {
    EXPECT_EQ(r->GetClippingRectangle(), TURect(0, 0, 0, 0));
    r->PopClippingRectangle();  // empty: nothing happens
    r->SetClippingRectangle(TURect(0, 0, 800, 600));  // pushes on an empty stack
    r->PushClippingRectangle(TURect(10, 20, 30, 40));
    EXPECT_EQ(r->GetClippingRectangle(), TURect(10, 20, 30, 40));
    log.clear();
    r->PopClippingRectangle();
    // Popping applies the uncovered entry again, otherwise the back end would go on clipping to
    // 10,20,30,40.
    EXPECT_EQ(Joined(), "Clip 0,0,800,600; ");
    log.clear();
    r->PopClippingRectangle();  // one entry: stays, not re-applied
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r->ClipStackDepth(), 1u);
    // With an entry present, Set replaces the top instead of pushing, so the depth stays 1.
    r->SetClippingRectangle(TURect(1, 2, 3, 4));
    EXPECT_EQ(r->ClipStackDepth(), 1u);
    EXPECT_EQ(r->GetClippingRectangle(), TURect(1, 2, 3, 4));
}

TEST_F(RendererTest, FillRectIsMovedIntoTheViewportAndCut) {
    r->PushViewport(TRect(100, 50, 300, 150));
    log.clear();
    r->FillRect(TURect(10, 10, 500, 500), TColor(1, 0, 0, 1));
    r->FillRect(TURect(10, 10, 500, 500), TColor(1, 0, 0, 1), FakeTexture());
    // The viewport's corner is added first: 10 + 100 = 110 and 10 + 50 = 60. The far corner would
    // be 600,550 and is cut to 300,150. With a target texture the viewport plays no part and the
    // rectangle is passed on unchanged.
    EXPECT_EQ(Joined(), "Fill 110,60,300,150 a1.000000; Fill 10,10,500,500 target a1.000000; ");
    r->PopViewport();
    r->PopViewport();  // the bottom viewport stays
    TRect vp;
    r->GetViewport(&vp);
    EXPECT_EQ(vp, TRect(0, 0, 800, 600));
}

TEST_F(RendererTest, RenderTargetsOnlyOutsideFrames) {
    r->BeginDraw(false);
    EXPECT_FALSE(r->BeginRenderTarget(FakeTexture(), TRenderer::kTargetOpaque));
    // The refused render target must leave the open frame as it was.
    EXPECT_TRUE(r->InDraw());
    r->EndDraw(false);
    log.clear();
    EXPECT_TRUE(r->BeginRenderTarget(FakeTexture(), TRenderer::kTargetCoverage));
    EXPECT_FALSE(r->BeginRenderTarget(FakeTexture(), TRenderer::kTargetOpaque));
    EXPECT_TRUE(r->Begin2d());
    r->End2d();
    r->EndRenderTarget();
    EXPECT_FALSE(r->InDraw());
    // A single BeginRenderTarget entry shows that the nested attempt was refused before it reached
    // the back end and that the first target stayed usable.
    EXPECT_EQ(Joined(), "BeginRenderTarget 4; Begin2d; End2d; EndRenderTarget; ");
}

TEST_F(RendererTest, HudAndFrameRate) {
    kxtest::FakeTimer timer(1000);
    // The return value is the state before the call: false here, although the HUD is drawn from
    // now on.
    EXPECT_FALSE(r->ToggleHUD());
    for (int i = 0; i < 14; ++i) {
        r->BeginDraw(false);
        r->EndDraw(true);
        timer.Advance(10);
    }
    // The rate is worked out once fifteen frames have ended; after fourteen it is still 0.
    EXPECT_EQ(r->GetFPS(), 0.0f);
    r->BeginDraw(false);
    log.clear();
    r->EndDraw(true);
    // Fourteen steps of 10 ms lie before the end of the fifteenth frame, so the rate is 15 frames
    // * 1000 / 140 ms, about 107.14.
    EXPECT_FLOAT_EQ(r->GetFPS(), 15000.0f / 140.0f);
    EXPECT_EQ(Joined(), "EndDraw 1; Begin2d; Fill 0,0,300,64 a0.000000; End2d; PostEndDraw 1; ");
    EXPECT_NE(std::string(r->GetHudText().c_str()).find("Fernhollow Version 4.0.16.3<br>107.142860 FPS"),
              std::string::npos);
    EXPECT_TRUE(r->ToggleHUD());

    // Fifteen frames within one millisecond keep the last rate (no division by zero).
    for (int i = 0; i < 15; ++i) {
        r->BeginDraw(false);
        r->EndDraw(true);
    }
    EXPECT_FLOAT_EQ(r->GetFPS(), 15000.0f / 140.0f);
}

TEST_F(RendererTest, OptionsGoToTheBackEnd) {
    log.clear();
    r->SetOption("fps", "0");
    // The renderer acts on "fps" itself and still forwards it, as the log below shows.
    EXPECT_FALSE(r->GetShowFPS());
    r->SetOption("other", "1");
    EXPECT_EQ(Joined(), "Option fps=0; Option other=1; ");
    EXPECT_EQ(r->GetOption("texture_rectangle"), str(""));
}

TEST_F(RendererTest, Begin2dGuardEndsOnce) {
    r->BeginDraw(false);
    {
        TBegin2d guard;
        EXPECT_TRUE(r->In2d());
        guard.Done();
        EXPECT_FALSE(r->In2d());
        log.clear();
        guard.Done();
    }
    // Checked after the scope has closed, so it covers the guard's destructor as well as the
    // second Done.
    EXPECT_TRUE(log.empty());
    r->EndDraw(false);
}

TEST(CreateVertsFromRect, CornersColoursAndTextureCoordinates) {
    TVec2 corners[4] = {TVec2(0, 0), TVec2(10, 0), TVec2(10, 20), TVec2(0, 20)};
    TVec2 uv[2] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 1.0f)};
    TMat3 m;
    m.Scale(2.0f);
    TTransformedLitVert out[4];
    // Each corner goes through the matrix and is then moved by the position: (10, 20) becomes (20,
    // 40) and ends at (25, 46). The corner array keeps the transformed values, so a caller reusing
    // it starts from those.
    CreateVertsFromRect(TVec2(5, 6), out, corners, uv, m, 2.0f, TColor(1, 0.5f, 0, 1));
    EXPECT_EQ(corners[2], TVec2(20, 40));  // transformed in place
    EXPECT_EQ(out[2].pos, TVec3(25, 46, 0.1f));
    EXPECT_EQ(out[0].rhw, 0.5f);
    EXPECT_EQ(out[1].diffuse, TColor32(255, 127, 0, 255));  // alpha 2.0 clamps to 255
    EXPECT_EQ(out[1].specular, TColor32(0, 0, 0, 255));
    // The two uv entries are opposite corners; the vertices run round the rectangle and mix them,
    // so vertex 1 takes u from the second and v from the first.
    EXPECT_EQ(out[0].uv, TVec2(0.25f, 0.5f));
    EXPECT_EQ(out[1].uv, TVec2(0.75f, 0.5f));
    EXPECT_EQ(out[2].uv, TVec2(0.75f, 1.0f));
    EXPECT_EQ(out[3].uv, TVec2(0.25f, 1.0f));
    CreateVertsFromRect(TVec2(), out, corners, uv, TMat3(), -1.0f, TColor(0, 0, 0, 1));
    // A negative alpha is raised to 0 instead of wrapping round to a large byte.
    EXPECT_EQ(out[0].diffuse.Alpha(), 0);
}

TEST_F(RendererTest, SimpleTexturesAreNeitherDrawnNorTargets) {
    std::shared_ptr<TTexture> texture = TTexture::Create(4, 4, true);
    ASSERT_NE(texture, nullptr);
    r->SetTexture(texture);
    EXPECT_EQ(r->GetTexture(), texture);
    texture->GetData()->SetFlag(TTextureData::kSimple, true);
    r->SetTexture(texture);
    // Setting a simple texture also drops the texture that was current before.
    EXPECT_EQ(r->GetTexture(), nullptr);
    log.clear();
    EXPECT_FALSE(r->BeginRenderTarget(texture, TRenderer::kTargetOpaque));
    EXPECT_FALSE(r->InDraw());
    EXPECT_TRUE(log.empty());
    // Without a screen window no capture texture fits.
    texture->GetData()->SetFlag(TTextureData::kSimple, false);
    r->SetCaptureTexture(texture);
    EXPECT_EQ(r->GetCaptureTexture(), nullptr);
}

// The rasteriser on the renderer, with a recording display handler: spans as batches of
// lines, drawing into textures, and the calibration's sequence of calls.

#include <gtest/gtest.h>

#include <memory>

#include "core/render/recording_handler.h"
#include "core/render/texture.h"
#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"
#include "support/mvec_builder.h"
#include "support/texture_pixels.h"

namespace {

using RasteriserOnRenderer = RecordingRendererTest;

// A handler that cannot make texture surfaces.
class NoSurfaceHandler : public RecordingHandler {
public:
    TTextureData* NewTextureData() override { return nullptr; }
};

// Ink (non-zero alpha) pixels of a texture's image.
int InkOf(const std::shared_ptr<TTexture>& texture) {
    int ink = 0;
    for (unsigned y = 0; y < texture->GetHeight(); ++y)
        for (unsigned x = 0; x < texture->GetWidth(); ++x) ink += kxtest::PixelOf(texture, x, y).Alpha() != 0;
    return ink;
}

}  // namespace

TEST_F(RasteriserOnRenderer, SpansAreDrawnAsBatchesOfLinesWithNoTexture) {
    std::unique_ptr<TMvecFont> font(TMvecFont::CreateDefault());
    const char* text = "The quick brown fox jumps over the lazy dog";
    auto drawText = [&](TKxMiniVecDraw& raster) {
        raster.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 0, 1));
        raster.SetScale(0.6f, 0.6f);
        raster.Start(10.5f, 40.25f, nullptr);
        int pen = 0;
        for (const char* p = text; *p; ++p) {
            int g = font->GetGlyphIndex(uint8_t(*p));
            raster.Draw(*font, g, pen, 0);
            pen += int(font->GetGlyphAdvance(g) * 0.6f);
        }
        raster.Stop();
    };
    // What the software line output receives...
    std::vector<TKxLineVertex> expected;
    TKxMiniVecDraw reference;
    reference.SetLineOutput([&](const TKxLineVertex* v, unsigned n) { expected.insert(expected.end(), v, v + n); });
    drawText(reference);

    // ...reaches the renderer as lines of screen vertices, at most 256 a call.
    std::shared_ptr<TTexture> picture = TTexture::Create(4, 4, true);
    TKxMiniVecDraw raster;
    In2d([&] {
        r->SetTexture(picture);
        drawText(raster);
    });
    ASSERT_GT(draws.size(), 2u);
    std::vector<TTransformedLitVert> got;
    for (const TRecordedDraw& d : draws) {
        EXPECT_EQ(d.type, TRenderer::kDrawLines);
        EXPECT_EQ(d.texture, nullptr);
        EXPECT_LE(d.verts.size(), TKxMiniVecDraw::kBatchCapacity);
        EXPECT_EQ(d.verts.size() % 2, 0u);
        got.insert(got.end(), d.verts.begin(), d.verts.end());
    }
    EXPECT_NE(Joined().find("Draw 2 type3"), std::string::npos);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Moved by 1/64 pixel off the pixels' edges.
        EXPECT_FLOAT_EQ(got[i].pos.x, expected[i].x + 1.0f / 64);
        EXPECT_FLOAT_EQ(got[i].pos.y, expected[i].y + 1.0f / 64);
        EXPECT_FLOAT_EQ(got[i].pos.z, 0.1f);
        EXPECT_FLOAT_EQ(got[i].rhw, 0.5f);
        EXPECT_EQ(got[i].diffuse, expected[i].color);
        EXPECT_EQ(got[i].specular, TColor32(0, 0, 0, 0));
    }
}

TEST_F(RasteriserOnRenderer, DrawingIntoTexturesLocksThemUntilStop) {
    auto square = std::make_unique<TMvecFont>(
        kxtest::BuildMvec({{'A', 0, 8, -8, 0, 8, kxtest::GlyphProgram().Box(0, -8, 8, 0).End().Bytes()}}));
    std::shared_ptr<TTexture> first = TTexture::Create(16, 16, true), second = TTexture::Create(16, 16, true);
    TKxMiniVecDraw raster;
    raster.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    raster.SetCopy(true);
    EXPECT_TRUE(raster.Start(4, 8, first));
    raster.Draw(*square, 0, 0, 0);
    EXPECT_TRUE(raster.Start(8, 8, first));  // the same texture: only the origin moves
    raster.Draw(*square, 0, 0, 0);
    EXPECT_EQ(InkOf(first), 2 * 6);  // blended at once into the locked pixels
    // Another texture finishes the first one.
    EXPECT_TRUE(raster.Start(4, 8, second));
    EXPECT_EQ(InkOf(first), 2 * 6);
    raster.Draw(*square, 0, 0, 0);
    raster.Stop();
    EXPECT_EQ(raster.GetTarget(), nullptr);
    EXPECT_EQ(InkOf(second), 6);
    EXPECT_TRUE(draws.empty());  // nothing went to the renderer
}

TEST_F(RasteriserOnRenderer, CalibrationWithoutLitPixelsTriesTheSmallBatchThenFallsBack) {
    // Memory surfaces receive nothing from the lines: every measurement is empty.
    TKxMiniVecDraw raster;
    raster.Calibrate();
    EXPECT_EQ(raster.GetBatchCapacity(), TKxMiniVecDraw::kSmallBatchCapacity);
    EXPECT_EQ(raster.GetStartOffset(), -0.75f);
    EXPECT_EQ(raster.GetEndOffset(), -0.75f);
    EXPECT_EQ(raster.GetRowOffset(), 0.25f);
    EXPECT_TRUE(dbg.Contains("calibration found no offsets (128 of 128 measurements empty)"));
    // Two passes: target, black stripe, the pattern in lines, then the frame's stripe cleared.
    std::string calls = Joined();
    const std::string pass = "BeginRenderTarget 0; Fill 0,0,800,4 a1.000000; Begin2d; ";
    size_t first = calls.find(pass), second = calls.find(pass, first + 1);
    ASSERT_NE(first, std::string::npos) << calls;
    ASSERT_NE(second, std::string::npos) << calls;
    EXPECT_NE(calls.find("Draw 2 type3 n250", first), std::string::npos);
    EXPECT_EQ(calls.find("Draw 2 type3 n250", second), std::string::npos);  // the small batch
    EXPECT_NE(calls.find("Draw 2 type3 n58", second), std::string::npos);
    EXPECT_TRUE(calls.ends_with("EndRenderTarget; Fill 0,0,800,4 a0.000000; ")) << calls;
}

TEST_F(RasteriserOnRenderer, CalibrationWithoutATextureKeepsTheOffsets) {
    TRenderer::ShutDown();
    TRenderer::SetDisplayHandlerFactory([] { return new NoSurfaceHandler(); });
    r = TRenderer::GetInstance();
    TKxMiniVecDraw raster;
    raster.Calibrate();
    EXPECT_EQ(raster.GetStartOffset(), 0.25f);
    EXPECT_EQ(raster.GetEndOffset(), 0.25f);
    EXPECT_EQ(raster.GetRowOffset(), 0.25f);
    EXPECT_EQ(Joined().find("BeginRenderTarget"), std::string::npos);
}

// Text on the platform's display: the rasteriser made and calibrated by the first display
// change, the platform's font cache, text drawn into textures and the statistics overlay.

#include <gtest/gtest.h>

#include <vector>

#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/text/fontdata.h"
#include "core/text/minivecdraw.h"
#include "core/text/textgraphic.h"
#include "core/window/windowmanager.h"
#include "support/test_support.h"

namespace {

// A real 800 x 600 window and OpenGL context on SDL's off-screen video driver.
struct DisplayTextTest : ::testing::Test {
    kxtest::TempDir dir;
    TPlatform* platform = nullptr;
    TPlatformData* data = nullptr;

    void SetUp() override {
        kxtest::UseTempFolders(dir);
        TPlatformData::ResetProcessState();
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        data = platform->GetData();
    }
    void TearDown() override { delete platform; }
};

}  // namespace

TEST_F(DisplayTextTest, TheFirstDisplayChangeMakesAndCalibratesTheRasteriser) {
    // The font cache lives with the platform data and is the current one.
    TFontData* fonts = data->GetFontData();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(&TFontData::GetCurrent(), fonts);
    EXPECT_EQ(data->mGlyphRasteriser, nullptr);

    kxtest::DbgCapture dbg;
    platform->SetDisplay(800, 600, false);
    TKxMiniVecDraw* raster = data->mGlyphRasteriser;
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(&TTextGraphic::GetRasteriser(), raster);
    EXPECT_FALSE(dbg.Contains("calibration found no offsets")) << dbg.Joined();
    EXPECT_EQ(raster->GetBatchCapacity(), TKxMiniVecDraw::kBatchCapacity);
    // The calibration's stripe of the frame is clear again.
    std::vector<uint32_t> px;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(data->ReadFrame(px, &w, &h));
    for (unsigned x = 0; x < w; ++x) ASSERT_EQ(px[x], 0u) << x;

    platform->SetDisplay(800, 600, false);  // a second change keeps it
    EXPECT_EQ(data->mGlyphRasteriser, raster);

    delete platform;
    platform = nullptr;
    EXPECT_NE(&TFontData::GetCurrent(), fonts);  // back to the process's own cache
}

TEST_F(DisplayTextTest, TextDrawnIntoATextureAsksForARedraw) {
    platform->SetDisplay(800, 600, false);
    TWindowManager* wm = platform->GetWindowManager();
    ASSERT_NE(wm, nullptr);
    std::shared_ptr<TTexture> texture = TTexture::Create(64, 32, true);
    TTextGraphic* g = TTextGraphic::Create("Ink", 64, 32, 0, nullptr, 20, TColor(1, 1, 1, 1));
    g->SetCopyFlags(true, false);
    kxtest::FakeTimer clock(100000);
    wm->DrawStack();  // a drawing pass leaves the screen clean
    ASSERT_FALSE(wm->IsDirty());
    g->Draw(TVec2(0, 0), 32, 1.0f, 0, 1.0f, texture);
    EXPECT_TRUE(wm->IsDirty());
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch));
    int ink = 0;
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 64; ++x) ink += pixels[y * pitch + x].Alpha() != 0;
    texture->Unlock();
    EXPECT_GT(ink, 20);
    TTextGraphic::Destroy(g);
}

TEST_F(DisplayTextTest, TheStatisticsOverlayShowsItsText) {
    platform->SetDisplay(800, 600, false);
    TRenderer* r = TRenderer::GetInstance();
    r->ToggleHUD();
    ASSERT_TRUE(r->BeginDraw(false));
    r->Begin2d();
    r->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 1, 1));
    r->End2d();
    r->EndDraw(true);
    r->ToggleHUD();
    std::vector<uint32_t> px;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(data->ReadFrame(px, &w, &h));
    int red = 0;
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 300; ++x) red += (px[y * w + x] >> 16 & 0xFF) > 128;
    EXPECT_GT(red, 200);
    EXPECT_EQ(px[70 * w + 150], 0xFF0000FFu);
}

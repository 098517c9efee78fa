// Glyphs and marked-up text drawn through the OpenGL renderer: the line calibration, spans
// on screen against the software output, drawing into textures and the statistics overlay.

#include "gl_handler_fixture.h"

#include <cmath>
#include <functional>

#include "core/text/fontdata.h"
#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"
#include "core/text/textgraphic.h"
#include "support/mvec_builder.h"
#include "support/test_support.h"

namespace {

constexpr int kFW = 800, kFH = 600;

// A one-glyph font: code 'A' with the given program.
std::unique_ptr<TMvecFont> OneGlyph(const std::vector<uint8_t>& program) {
    return std::make_unique<TMvecFont>(kxtest::BuildMvec({{'A', 0, 8, -8, 0, 8, program}}));
}

struct TextGLTest : GLHandlerTest {
    std::vector<uint32_t> frame;

    void SetUp() override {
        GLHandlerTest::SetUp();
        if (IsSkipped()) return;
        // The calibration's render target needs a frame of at least 800 x 512.
        h->SetDisplay(kFW, kFH, false, false, false, false);
        r->SetClippingRectangle(TURect(0, 0, kFW, kFH));
    }
    void Frame(const std::function<void()>& body, TColor background = TColor(0, 0, 0, 1)) {
        r->BeginDraw(false);
        r->Begin2d();
        r->FillRect(TURect(0, 0, kFW, kFH), background);
        body();
        r->End2d();
        r->EndDraw(false);
        unsigned w = 0, hh = 0;
        ASSERT_TRUE(h->ReadFrame(frame, &w, &hh));
    }
    uint32_t At(int x, int y) const { return frame.at(size_t(y) * kFW + size_t(x)); }
    static int Red(uint32_t p) { return int(p >> 16 & 0xFF); }
    static int Blue(uint32_t p) { return int(p & 0xFF); }
};

// Pixels in memory (BGRA), all one colour to start with.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int w_, int h_, uint32_t bgra) : w(w_), h(h_), px(size_t(w_) * h_ * 4) {
        for (size_t i = 0; i < px.size(); i += 4)
            for (int k = 0; k < 4; ++k) px[i + k] = uint8_t(bgra >> (8 * k));
    }
    TKxPixelTarget Target() { return {px.data(), w, h, w * 4, nullptr}; }
    int Red(int x, int y) const { return px[(size_t(y) * w + x) * 4 + 2]; }
};

}  // namespace

TEST_F(TextGLTest, CalibrationOnMesaFindsLineOffsetsWithoutFallingBack) {
    kxtest::DbgCapture dbg;
    TKxMiniVecDraw raster;
    raster.Calibrate();
    EXPECT_FALSE(dbg.Contains("calibration found no offsets")) << dbg.Joined();
    EXPECT_EQ(raster.GetBatchCapacity(), TKxMiniVecDraw::kBatchCapacity);
    EXPECT_FALSE(raster.GetStartOffset() == -0.75f && raster.GetEndOffset() == -0.75f &&
                 raster.GetRowOffset() == 0.25f);
    RecordProperty("offsets", testing::PrintToString(std::vector<float>{
                                  raster.GetStartOffset(), raster.GetEndOffset(), raster.GetRowOffset()}));
    // The stripe the target used in the frame's corner is left transparent black.
    std::vector<uint32_t> px;
    unsigned w = 0, hh = 0;
    ASSERT_TRUE(h->ReadFrame(px, &w, &hh));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < kFW; ++x) ASSERT_EQ(px[size_t(y) * w + x], 0u) << x << "," << y;
}

TEST_F(TextGLTest, ACalibrationThatCannotDrawFallsBack) {
    // A frame too small for the 800 x 512 target: no measurement, the fallback offsets.
    h->SetDisplay(64, 48, false, false, false, false);
    kxtest::DbgCapture dbg;
    TKxMiniVecDraw raster;
    raster.Calibrate();
    EXPECT_TRUE(dbg.Contains("calibration found no offsets"));
    EXPECT_EQ(raster.GetStartOffset(), -0.75f);
    EXPECT_EQ(raster.GetEndOffset(), -0.75f);
    EXPECT_EQ(raster.GetRowOffset(), 0.25f);
}

// The coverage goldens of the rasteriser, on screen: a 2 x 2 pixel square at the four x
// phases spreads over the pixel columns by quarter columns and over three rows by 3.5, 4
// and 0.5 quarter rows (the pixel grid lies half a quarter row down), each pixel's area in
// sixteenths rounded; one covered sixteenth of a pixel gets alpha A x 16 / 256. White (or
// red) over black shows the alpha in the red channel.
TEST_F(TextGLTest, CoverageGoldensOnScreen) {
    TKxMiniVecDraw raster;
    raster.Calibrate();
    auto square = OneGlyph(kxtest::GlyphProgram().Box(0, -8, 8, 0).End().Bytes());
    const double rowQuarters[3] = {3.5, 4, 0.5};
    for (int phase = 0; phase < 4; ++phase) {
        Frame([&] {
            raster.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
            raster.Start(40 + phase / 4.0f, 30, nullptr);
            raster.Draw(*square, 0, 0, 0);
            raster.Stop();
        });
        const int colQuarters[5] = {0, 4 - phase, 4, phase, 0};
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                int covered = int((row >= 1 && row <= 3 ? rowQuarters[row - 1] : 0) * colQuarters[col] + 0.5);
                int expected = covered ? (255 * 16 * covered) >> 8 : 0;
                EXPECT_NEAR(Red(At(39 + col, 27 + row)), expected, 1)
                    << "phase " << phase << " pixel " << col << "," << row;
            }
    }
    auto sixteenth = OneGlyph(kxtest::GlyphProgram().Box(0, -0.5f, 1, 0.5f).End().Bytes());
    for (float a : {1.0f, 0.5f}) {
        Frame([&] {
            raster.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 0, 0, a));
            raster.Start(21, 12, nullptr);
            raster.Draw(*sixteenth, 0, 0, 0);
            raster.Stop();
        });
        int A = TColor32(TColor(1, 0, 0, a)).Alpha();
        EXPECT_NEAR(Red(At(21, 12)), (A * 16) >> 8, 1) << a;
        for (auto [x, y] : {std::pair{20, 12}, {22, 12}, {21, 11}, {21, 13}}) EXPECT_EQ(At(x, y), 0xFF000000u);
    }
}

// Real glyphs at fractional positions and several sizes land on exactly the pixels (and
// with the coverage) that the software output gives: on screen, and in a render target
// (whose projection is turned upside down).
TEST_F(TextGLTest, GlyphsAsLinesMatchTheSoftwareOutput) {
    TKxMiniVecDraw raster;
    raster.Calibrate();
    std::unique_ptr<TMvecFont> font(TMvecFont::CreateDefault());
    const char* text = "Ag&%@jW,";
    const int w = 400, hh = 120;
    auto draw = [&](const TKxPixelTarget* pixels) {
        raster.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
        float y = 30.5f;
        for (float scale : {0.35f, 0.8f, 1.3f}) {
            if (pixels) raster.Start(3.25f, y, *pixels);
            else raster.Start(3.25f, y, nullptr);
            raster.SetScale(scale, scale);
            float pen = 0;
            for (const char* p = text; *p; ++p) {
                int g = font->GetGlyphIndex(uint8_t(*p));
                raster.Draw(*font, g, int(std::lround(pen)), 0);
                pen += font->GetGlyphAdvance(g) * scale + 1;
            }
            raster.Stop();
            y += 50 * scale;
        }
    };
    Canvas canvas(w, hh, 0xFF000000u);
    TKxPixelTarget pixels = canvas.Target();
    draw(&pixels);
    auto compare = [&](const std::function<int(int, int)>& red) {
        int ink = 0, off = 0;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x) {
                int want = canvas.Red(x, y), got = red(x, y);
                ink += want > 0;
                if (std::abs(want - got) > 1 && ++off < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << got << " vs " << want;
            }
        EXPECT_GT(ink, 500);
        EXPECT_EQ(off, 0);
    };
    Frame([&] { draw(nullptr); });
    compare([&](int x, int y) { return Red(At(x, y)); });

    std::shared_ptr<TTexture> target = TTexture::Create(w, hh, true);
    ASSERT_TRUE(r->BeginRenderTarget(target, TRenderer::kTargetOpaque));
    r->FillRect(TURect(0, 0, w, hh), TColor(0, 0, 0, 1));
    r->Begin2d();
    draw(nullptr);
    r->End2d();
    r->EndRenderTarget();
    TColor32* image = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(target->Lock(&image, &pitch));
    compare([&](int x, int y) { return int(image[size_t(y) * pitch + x].Red()); });
    target->Unlock();
}

TEST_F(TextGLTest, ACachedGlyphIsReplayedInTheNewColour) {
    TKxMiniVecDraw raster;
    raster.Calibrate();
    auto square = OneGlyph(kxtest::GlyphProgram().Box(0, -8, 8, 0).End().Bytes());
    Frame([&] {
        raster.Start(10, 20, nullptr);
        raster.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 0, 0, 1));
        raster.Draw(*square, 0, 0, 0);
        raster.SetColor(TKxMiniVecDraw::kTextSlot, TColor(0, 0, 1, 1));
        raster.Draw(*square, 0, 40, 0);  // ten pixels on, same phases
        raster.Stop();
    });
    EXPECT_EQ(raster.GetRasterisedCount(), 1u);
    EXPECT_EQ(At(10, 19), 0xFFFF0000u);  // the fully covered row
    EXPECT_EQ(At(20, 19), 0xFF0000FFu);
}

TEST_F(TextGLTest, TextGraphicDrawsAtTheViewportOriginAndClipsLines) {
    TKxMiniVecDraw& raster = TTextGraphic::GetRasteriser();
    raster.Calibrate();
    TFontData fonts;
    TFontData::SetCurrent(&fonts);
    TTextGraphic* g = TTextGraphic::Create("Hello<br>World", 300, 100, 0, nullptr, 20, TColor(1, 1, 1, 1));
    auto inkBox = [&] {
        TRect b(kFW, kFH, -1, -1);
        for (int y = 0; y < kFH; ++y)
            for (int x = 0; x < kFW; ++x)
                if (Red(At(x, y))) b = TRect(std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
                                             std::max(b.bottom, y));
        return b;
    };
    Frame([&] { g->Draw(TVec2(10, 10), 100); });
    TRect plain = inkBox();
    EXPECT_GT(plain.bottom - plain.top, 25);  // two lines
    Frame([&] {
        r->PushViewport(TRect(100, 50, 600, 400));
        g->Draw(TVec2(10, 10), 100);
        r->PopViewport();
    });
    TRect moved = inkBox();
    EXPECT_EQ(moved.left, plain.left + 100);
    EXPECT_EQ(moved.top, plain.top + 50);
    EXPECT_EQ(moved.bottom, plain.bottom + 50);
    // A rectangle as tall as one line draws only the first; a negative scale draws nothing.
    Frame([&] { g->Draw(TRect(10, 10, 310, 10 + 20)); });
    TRect first = inkBox();
    EXPECT_EQ(first.top, plain.top);
    EXPECT_LT(first.bottom, plain.bottom - 10);
    Frame([&] { g->Draw(TVec2(10, 10), 100, -1.0f); });
    EXPECT_EQ(inkBox().right, -1);
    TTextGraphic::Destroy(g);
    TFontData::SetCurrent(nullptr);
}

TEST_F(TextGLTest, TextGraphicDrawsIntoATexture) {
    TFontData fonts;
    TFontData::SetCurrent(&fonts);
    TTextGraphic* g = TTextGraphic::Create("Ink <b>bold</b>", 120, 32, 0, nullptr, 20, TColor(1, 0.5f, 0, 1));
    g->SetCopyFlags(true, false);
    std::shared_ptr<TTexture> texture = TTexture::Create(120, 32, true);
    ASSERT_NE(texture, nullptr);
    g->Draw(TVec2(2, 3), 32, 1.0f, 0, 1.0f, texture);
    EXPECT_EQ(TTextGraphic::GetRasteriser().GetTarget(), nullptr);  // unlocked at the end

    // The same text drawn into memory with a rasteriser of its own.
    Canvas canvas(120, 32, 0);
    TKxMiniVecDraw raster;
    TKxPixelTarget target = canvas.Target();
    g->DrawWith(raster, TVec2(2, 3), 32, 1.0f, 0, 1.0f, &target);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch));
    int ink = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint8_t* want = &canvas.px[(size_t(y) * 120 + x) * 4];
            TColor32 got = pixels[size_t(y) * pitch + x];
            ink += want[3] != 0;
            ASSERT_EQ(got, TColor32(want[2], want[1], want[0], want[3])) << x << "," << y;
        }
    texture->Unlock();
    EXPECT_GT(ink, 100);
    TTextGraphic::Destroy(g);
    TFontData::SetCurrent(nullptr);
}

TEST_F(TextGLTest, TheStatisticsOverlayTextIsDrawn) {
    TTextGraphic::GetRasteriser().Calibrate();
    TFontData fonts;
    TFontData::SetCurrent(&fonts);
    TRenderer::SetHudTextDrawer(&TTextGraphic::DrawHudText);
    r->ToggleHUD();
    Frame([] {}, TColor(0, 0, 1, 1));
    TRenderer::SetHudTextDrawer(nullptr);
    TFontData::SetCurrent(nullptr);
    // Red text on the overlay's black box; the screen beyond it untouched.
    int red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 300; ++x) red += Red(At(x, y)) > 128 && Blue(At(x, y)) == 0;
    EXPECT_GT(red, 200);
    EXPECT_EQ(At(150, 70), 0xFF0000FFu);
    EXPECT_EQ(At(310, 10), 0xFF0000FFu);
}

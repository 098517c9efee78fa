/*
 * Checks textures by reading back results: texels through PixelOf or Lock, and frame pixels
 * through Pixel. Tests write PNG files into the fixture's box, scan for them, then load them by
 * name or create blank textures. Surfaces come in two kinds, held by GL or kept in memory
 * ("slow"), and several tests run the same operation on both. Most drawing tests first paint the
 * frame opaque black, then draw inside Frame, and read pixels once the frame has ended. Expected
 * positions follow from sprites being centred on the point they are drawn at.
 */
#include "gl_handler_fixture.h"

#include <functional>

#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/render/sprite.h"
#include "gl/gltexturedata.h"
#include "support/image_files.h"
#include "support/test_support.h"
#include "support/texture_pixels.h"

namespace {

// A 40 x 20 picture in four quarters: red opaque (top left), blue opaque (top right),
// red of alpha 128 (bottom left) and green of alpha 0 (bottom right).
kxtest::PngSpec Quarters() {
    // The starting colour doesn't matter, because the loop below sets all 800 pixels.
    kxtest::PngSpec s = kxtest::RgbaPng(40, 20, 0, 0, 0, 0);
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x < 40; ++x) {
            // Each quarter differs in colour or alpha, so a flip, a shift or lost alpha changes
            // what is read. Texel (3, 3) is opaque red, (33, 3) opaque blue, (3, 16) half-clear
            // red and (33, 16) invisible green.
            if (y < 10) kxtest::SetRgba(s, x, y, x < 20 ? 255 : 0, 0, x < 20 ? 0 : 255, 255);
            else if (x < 20) kxtest::SetRgba(s, x, y, 255, 0, 0, 128);
            else kxtest::SetRgba(s, x, y, 0, 255, 0, 0);
        }
    return s;
}

struct GLTextureTest : GLAssetTest {
    void SetUp() override {
        // A skip in the base SetUp returns only from that call, so it has to be tested for here
        // before the setup goes on.
        GLAssetTest::SetUp();
        if (IsSkipped()) return;
        box.Write("assets/quarters.png", kxtest::EncodePng(Quarters()));
        box.Write("assets/wide.png", kxtest::EncodePng(kxtest::RgbaPng(100, 10, 5, 6, 7, 255)));
        box.Write("assets/small.png", kxtest::EncodePng(kxtest::RgbaPng(8, 8, 9, 9, 9, 255)));
        // Comes after the writes so that the new files can be found by name; tests that add
        // pictures of their own scan again before loading them.
        TFile::ScanForResources();
    }
    // Runs the body inside a complete 2D frame. The frame ends with false, meaning it isn't shown,
    // and its pixels can still be read afterwards.
    void Frame(const std::function<void()>& body) {
        r->BeginDraw(false);
        r->Begin2d();
        body();
        r->End2d();
        r->EndDraw(false);
    }
    // An opaque black ground makes blended results easy to predict: red of alpha 128 over it reads
    // as 128 in the red channel.
    void Black() { Fill(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1)); }
};

using kxtest::PixelOf;

// Wraps the support function in an assertion. A fatal failure leaves only this helper, so the
// calling test carries on after it.
void SetPixel(const std::shared_ptr<TTexture>& t, unsigned x, unsigned y, TColor32 c) {
    ASSERT_TRUE(kxtest::SetPixel(t, x, y, c));
}

TGLTextureData* GL(const std::shared_ptr<TTexture>& t) { return TGLTextureData::Of(t); }

}  // namespace

// Each side grows to the next power of two, and both grow to the larger one when rectangles are
// off. The padding is half of what is left over: 100 x 50 on 128 x 64 gives (128 - 100) / 2 = 14
// and (64 - 50) / 2 = 7, while on a 128 square the vertical padding is (128 - 50) / 2 = 39.
TEST_F(GLTextureTest, PowerOfTwoSurfaceSizesAndPadding) {
    struct Case {
        unsigned w, h;
        bool square;
        unsigned sw, sh, px, py;
    };
    const Case cases[] = {
        {100, 50, false, 128, 64, 14, 7}, {100, 50, true, 128, 128, 14, 39}, {64, 64, false, 64, 64, 0, 0},
        {64, 64, true, 64, 64, 0, 0},     {64, 32, true, 64, 64, 0, 16},     {64, 32, false, 64, 32, 0, 0},
        {1, 1, true, 1, 1, 0, 0},         {1, 1, false, 1, 1, 0, 0},
    };
    // With surfaces of any size allowed, the sides would not be rounded up to powers of two, so
    // this must be off before the textures are created.
    r->SetOption("texture_any_size", "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.square ? " square" : ""));
        r->SetOption("texture_rectangle", c.square ? "0" : "1");
        std::shared_ptr<TTexture> t = TTexture::Create(c.w, c.h, true);
        ASSERT_NE(t, nullptr);
        const TTextureData& d = *t->GetData();
        EXPECT_EQ(d.mSurfaceWidth, c.sw);
        EXPECT_EQ(d.mSurfaceHeight, c.sh);
        EXPECT_EQ(d.mPaddingX, c.px);
        EXPECT_EQ(d.mPaddingY, c.py);
        GLint gw = 0, gh = 0;
        // Asks GL for the size of level 0, so that the recorded surface size is checked against
        // the storage really allocated.
        glBindTexture(GL_TEXTURE_2D, GL(t)->GetTextureName());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &gw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &gh);
        EXPECT_EQ(gw, static_cast<GLint>(c.sw));
        EXPECT_EQ(gh, static_cast<GLint>(c.sh));
    }
}

TEST_F(GLTextureTest, SurfacesOfThePicturesOwnSize) {
    // Where the GL takes any size, a surface is the image with each side rounded up to
    // even, made or loaded alike; mipmapped pictures keep power-of-two sides.
    EXPECT_EQ(r->GetOption("texture_any_size"), str("1"));
    box.Write("assets/odd.png", kxtest::EncodePng(kxtest::RgbaPng(37, 21, 1, 2, 3, 255)));
    box.Write("assets/dot.png", kxtest::EncodePng(kxtest::RgbaPng(1, 1, 4, 5, 6, 255)));
    TFile::ScanForResources();
    struct Case {
        std::shared_ptr<TTexture> texture;
        unsigned sw, sh;
    };
    // 101 x 51 becomes 102 x 52 and 1 x 1 becomes 2 x 2. The mipmapped 37 x 21 picture is expected
    // on 64 x 64, not 64 x 32, so its surface is square as well. The texel checks below pick
    // entries 2 and 3 by index, so the order matters.
    const Case cases[] = {
        {TTexture::Create(100, 50, true), 100, 50}, {TTexture::Create(101, 51, false), 102, 52},
        {TTexture::Get("odd.png", 0), 38, 22},      {TTexture::Get("dot.png", 0), 2, 2},
        {TTexture::Get("odd.png", TTexture::kMipmap), 64, 64},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.texture, nullptr);
        SCOPED_TRACE(testing::Message() << c.texture->GetWidth() << "x" << c.texture->GetHeight());
        const TTextureData& d = *c.texture->GetData();
        EXPECT_EQ(d.mSurfaceWidth, c.sw);
        EXPECT_EQ(d.mSurfaceHeight, c.sh);
        EXPECT_EQ(c.texture->GetInternalSize(), TPoint(static_cast<int>(c.sw), static_cast<int>(c.sh)));
        GLint gw = 0, gh = 0;
        glBindTexture(GL_TEXTURE_2D, GL(c.texture)->GetTextureName());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &gw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &gh);
        EXPECT_EQ(gw, static_cast<GLint>(c.sw));
        EXPECT_EQ(gh, static_cast<GLint>(c.sh));
    }
    // The extra column and row of an odd picture are clear; the picture is whole.
    std::shared_ptr<TTexture> odd = cases[2].texture, dot = cases[3].texture;
    // The last texel of a 37 x 21 picture is (36, 20); column 37 and row 21 exist only because of
    // the rounding to 38 x 22.
    EXPECT_EQ(PixelOf(odd, 36, 20), TColor32(1, 2, 3, 255));
    EXPECT_EQ(PixelOf(odd, 37, 20), TColor32(0u));
    EXPECT_EQ(PixelOf(odd, 36, 21), TColor32(0u));
    EXPECT_EQ(PixelOf(dot, 0, 0), TColor32(4, 5, 6, 255));
    EXPECT_EQ(PixelOf(dot, 1, 1), TColor32(0u));
}

TEST_F(GLTextureTest, ASimplePictureWiderThanTheDisplayStaysInMemory) {
    std::shared_ptr<TTexture> wide = TTexture::GetSimple("wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(GL(wide)->IsSlow());
    // A picture kept in memory has no GL texture at all, so code that needs a name must check
    // IsSlow or kNoTexture first.
    EXPECT_EQ(GL(wide)->GetTextureName(), TGLTextureData::kNoTexture);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(wide->Lock(&pixels, &pitch));
    EXPECT_EQ(pitch, 128u);  // the picture's block, kept as it was decoded
    EXPECT_EQ(GL(wide)->mSurfaceWidth, 128u);
    // The pitch counts pixels, not bytes: the picture's last texel, (99, 9), is at 9 * 128 + 99 =
    // 1251.
    EXPECT_EQ(pixels[9 * pitch + 99], TColor32(5, 6, 7, 255));
    wide->Unlock();
    std::shared_ptr<TTexture> narrow = TTexture::GetSimple("small.png");
    EXPECT_FALSE(GL(narrow)->IsSlow());  // simple, but on the card
}

// The first call turns opaque magenta into clear black, gives the texture alpha and leaves other
// colours opaque, so the alpha 7 reads back as 255.
TEST_F(GLTextureTest, ProcessColorRunsOnce) {
    std::shared_ptr<TTexture> t = TTexture::Create(4, 4, false);
    SetPixel(t, 0, 0, TColor32(255, 0, 255, 255));
    SetPixel(t, 1, 0, TColor32(255, 0, 0, 7));
    t->GetData()->ProcessColor();
    EXPECT_TRUE(t->HasAlpha());
    EXPECT_EQ(PixelOf(t, 0, 0), TColor32(0u));
    EXPECT_EQ(PixelOf(t, 1, 0), TColor32(255, 0, 0, 255));
    // Magenta written after the first call must survive the second, which shows that the keying
    // isn't repeated on later content.
    SetPixel(t, 2, 0, TColor32(255, 0, 255, 255));
    t->GetData()->ProcessColor();  // the second call does nothing
    EXPECT_EQ(PixelOf(t, 2, 0), TColor32(255, 0, 255, 255));
}

TEST_F(GLTextureTest, LockAndUnlockRoundTrip) {
    std::shared_ptr<TTexture> t = TTexture::Create(8, 8, true);
    SetPixel(t, 3, 2, TColor32(255, 0, 0, 128));
    EXPECT_EQ(PixelOf(t, 3, 2), TColor32(255, 0, 0, 128));
    EXPECT_EQ(PixelOf(t, 4, 2), TColor32(0u));
    // What was written reaches the screen.
    Black();
    Frame([&] {
        // Unblended drawing carries the texel over as it is, alpha 128 included; normal blending
        // over black would have halved the red.
        r->SetBlendMode(TRenderer::kBlendOpaque);
        t->DrawSprite(TDrawSpec(TVec2(4, 4), 1.0f));  // the 8 x 8 image over (0, 0)-(8, 8)
    });
    EXPECT_RGBA_NEAR(Pixel(3, 2), 255, 0, 0, 128);

    // A texture created without alpha reads back as opaque, whatever alpha was written: 4 becomes
    // 255.
    std::shared_ptr<TTexture> opaque = TTexture::Create(8, 8, false);
    SetPixel(opaque, 1, 1, TColor32(1, 2, 3, 4));
    EXPECT_EQ(PixelOf(opaque, 1, 1), TColor32(1, 2, 3, 255));
}

TEST_F(GLTextureTest, FillRectIsClampedToTheSurface) {
    std::shared_ptr<TTexture> opaque = TTexture::Create(8, 8, false);
    // Only columns and rows 6 and 7 of the 8 x 8 surface lie inside this rectangle, so texel (5,
    // 5) keeps its initial opaque black.
    r->FillRect(TURect(6, 6, 100, 100), TColor(0, 1, 0, 0.5f), opaque);
    EXPECT_EQ(PixelOf(opaque, 7, 7), TColor32(0, 255, 0, 255));  // no alpha: opaque
    EXPECT_EQ(PixelOf(opaque, 5, 5), TColor32(0, 0, 0, 255));

    std::shared_ptr<TTexture> slow = TTexture::GetSimple("wide.png");
    ASSERT_TRUE(GL(slow)->IsSlow());
    // The same rule for a buffer in memory, where an unclamped fill would write past its end.
    // Column 94 is just left of the rectangle and keeps the picture's colour.
    r->FillRect(TURect(95, 8, 5000, 5000), TColor(0, 0, 1, 1), slow);  // far past the buffer
    EXPECT_EQ(PixelOf(slow, 99, 9), TColor32(0, 0, 255, 255));
    EXPECT_EQ(PixelOf(slow, 94, 9), TColor32(5, 6, 7, 255));
}

TEST_F(GLTextureTest, ClearZeroesASurfaceLargerThanTheDisplay) {
    std::shared_ptr<TTexture> t = TTexture::Create(256, 256, true);
    ASSERT_NE(t, nullptr);
    // Filled with white first, so that the zeros found later can only come from Clear.
    r->FillRect(TURect(0, 0, 256, 256), TColor(1, 1, 1, 1), t);
    t->GetData()->Clear();
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(t->Lock(&pixels, &pitch));
    int nonZero = 0;
    // Walks the buffer as one run of 256 x 256 texels, which covers the whole surface only while
    // the pitch equals its width of 256.
    for (unsigned i = 0; i < 256u * 256u; ++i) nonZero += pixels[i] != TColor32(0u);
    t->Unlock();
    EXPECT_EQ(nonZero, 0);
}

TEST_F(GLTextureTest, CopiesBetweenSurfacesAndToTheFrame) {
    std::shared_ptr<TTexture> src = TTexture::Create(8, 8, true);
    // Red follows x and green follows y, so every texel is unique and a flipped or shifted copy is
    // noticed. The largest value, 7 * 30 = 210, still fits a byte.
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x) SetPixel(src, x, y, TColor32(static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 30), 7, 255));

    std::shared_ptr<TTexture> dst = TTexture::Create(16, 16, true);
    const TRect all(0, 0, 8, 8);
    // The 8 x 8 block put at (4, 4) fills texels 4 to 11 each way, so (3, 3) must stay clear.
    dst->CopyPixels(4, 4, &all, src);  // GL to GL
    EXPECT_EQ(PixelOf(dst, 4, 4), PixelOf(src, 0, 0));
    EXPECT_EQ(PixelOf(dst, 11, 11), PixelOf(src, 7, 7));
    EXPECT_EQ(PixelOf(dst, 3, 3), TColor32(0u));

    // From memory: the rectangle is cut to the smaller source, never read past it.
    std::shared_ptr<TTexture> slow = TTexture::Get("small.png?slow", 0);
    // The "?slow" suffix keeps even this small picture in memory; the copies below depend on that.
    ASSERT_TRUE(GL(slow)->IsSlow());
    std::shared_ptr<TTexture> big = TTexture::Create(32, 32, true);
    const TRect beyond(0, 0, 32, 32);
    big->CopyPixels(0, 0, &beyond, slow);
    EXPECT_EQ(PixelOf(big, 7, 7), TColor32(9, 9, 9, 255));
    EXPECT_EQ(PixelOf(big, 8, 8), TColor32(0u));

    // Into a memory surface: nothing.
    slow->CopyPixels(0, 0, nullptr, src);
    EXPECT_EQ(PixelOf(slow, 0, 0), TColor32(9, 9, 9, 255));

    // Without a destination both kinds land upright at (x, y) of the frame.
    Black();
    // A null rectangle copies the whole picture. Source texel (7, 7) lands on (17, 12) as 210,
    // 210, 7, and the 8 x 8 memory picture placed at (30, 20) ends at (37, 27).
    src->GetData()->CopyPixels(10, 5, nullptr, nullptr);
    slow->GetData()->CopyPixels(30, 20, nullptr, nullptr);
    EXPECT_RGBA_NEAR(Pixel(10, 5), 0, 0, 7, 255);
    EXPECT_RGBA_NEAR(Pixel(17, 12), 210, 210, 7, 255);
    EXPECT_RGBA_NEAR(Pixel(9, 5), 0, 0, 0, 255);
    EXPECT_RGBA_NEAR(Pixel(37, 27), 9, 9, 9, 255);
    EXPECT_RGBA_NEAR(Pixel(38, 28), 0, 0, 0, 255);
}

TEST_F(GLTextureTest, DrawsPicturesWithAlphaPartsAndMirrors) {
    std::shared_ptr<TTexture> t = TTexture::Get("quarters.png", 0);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->HasAlpha());
    // Centred on (32, 24): the picture covers (12, 14)-(52, 34).
    Black();
    Frame([&] { t->DrawSprite(32, 24, 1.0f, 1.0f, 0.0f, 0); });
    EXPECT_RGBA_NEAR(Pixel(15, 17), 255, 0, 0, 255);
    EXPECT_RGBA_NEAR(Pixel(45, 17), 0, 0, 255, 255);
    EXPECT_RGBA_NEAR(Pixel(15, 30), 128, 0, 0, -1);  // half over black
    EXPECT_RGBA_NEAR(Pixel(45, 30), 0, 0, 0, -1);    // transparent
    EXPECT_RGBA_NEAR(Pixel(11, 17), 0, 0, 0, -1);

    // Flags 1 and 2: half a turn about the centre.
    Black();
    // Texel (x, y) is now drawn where (39 - x, 19 - y) was. Pixel (15, 17), 3 in from the left and
    // top, shows texel (36, 16), which is clear, and (45, 30) shows texel (6, 3), opaque red.
    Frame([&] { t->DrawSprite(32, 24, 1.0f, 1.0f, 0.0f, 3); });
    EXPECT_RGBA_NEAR(Pixel(15, 17), 0, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(45, 30), 255, 0, 0, 255);
    EXPECT_RGBA_NEAR(Pixel(15, 30), 0, 0, 255, 255);
    EXPECT_RGBA_NEAR(Pixel(45, 17), 128, 0, 0, -1);

    // The source rectangle (10, 0, 30, 20): a 20 x 20 quad over (22, 14)-(42, 34).
    Black();
    Frame([&] {
        TDrawSpec spec(TVec2(32, 24), 1.0f, 1.0f, TDrawSpec::kUseSourceRect);
        // The cut-out is centred on the drawing point by its own size, not the picture's. Its
        // columns 10 to 19 are red and 20 to 29 blue, so pixel 22 shows red and 41 blue, with
        // nothing drawn at 21 or 42.
        spec.mSourceRect = TRect(10, 0, 30, 20);
        t->DrawSprite(spec);
    });
    EXPECT_RGBA_NEAR(Pixel(22, 14), 255, 0, 0, 255);
    EXPECT_RGBA_NEAR(Pixel(41, 14), 0, 0, 255, 255);
    EXPECT_RGBA_NEAR(Pixel(21, 14), 0, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(42, 14), 0, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(22, 34), 0, 0, 0, -1);

    // Mipmaps: drawn at its own size, level 0 shows.
    std::shared_ptr<TTexture> mip = TTexture::Get("quarters.png", TTexture::kMipmap);
    ASSERT_NE(mip, nullptr);
    Black();
    Frame([&] { mip->DrawSprite(32, 24, 1.0f, 1.0f, 0.0f, 0); });
    EXPECT_RGBA_NEAR(Pixel(15, 17), 255, 0, 0, 255);
    EXPECT_RGBA_NEAR(Pixel(45, 17), 0, 0, 255, 255);
}

TEST_F(GLTextureTest, SpriteHitTestReadsTheDrawnAlpha) {
    {
        // The sprite lives only in this block, so that leaving it destroys the last sprite before
        // the count and the pick target are checked.
        std::shared_ptr<TSprite> sprite = TSprite::Create(0, TTexture::Get("quarters.png", 0));
        const TDrawSpec at(TVec2(32, 24), 1.0f);
        struct Case {
            TPoint p;
            int threshold;
            bool hit;
        };
        // A point hits when it is inside the drawn quad and its alpha is at least the threshold:
        // alpha 128 passes at 128 and fails at 129. With a threshold of 0 or less even clear
        // texels hit, but points outside never do. The right and bottom edges are exclusive, so
        // (51, 33) is the last pixel inside while x = 52 and y = 34 miss.
        const Case cases[] = {
            {{15, 17}, 255, true}, {{15, 30}, 128, true}, {{15, 30}, 129, false}, {{15, 30}, 1, true},
            {{45, 30}, 1, false},  {{45, 30}, 0, true},   {{45, 30}, -1, true},   {{52, 20}, -1, false},
            {{51, 33}, 0, true},   {{30, 34}, 0, false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(sprite->HitTest(c.p, at, c.threshold), c.hit)
                << c.p.x << "," << c.p.y << " threshold " << c.threshold;
        EXPECT_NE(TSprite::GetPickTarget(), nullptr);

        // Inside a frame no render target opens: no hit.
        r->BeginDraw(false);
        EXPECT_FALSE(sprite->HitTest(TPoint(15, 17), at, 1));
        r->EndDraw(false);
    }
    EXPECT_EQ(TSprite::GetSpriteCount(), 0);
    EXPECT_EQ(TSprite::GetPickTarget(), nullptr);  // released with the last sprite
    std::shared_ptr<TSprite> next = TSprite::Create(0, TTexture::Get("quarters.png", 0));
    EXPECT_TRUE(next->HitTest(TPoint(15, 17), TDrawSpec(TVec2(32, 24), 1.0f), 200));
    EXPECT_NE(TSprite::GetPickTarget(), nullptr);  // made again
}

TEST_F(GLTextureTest, CaptureFrameCopiesTheFrameUpright) {
    Black();
    // GL counts frame rows from the bottom, so the red block in the top left corner shows whether
    // the copy was turned upright.
    Fill(TURect(0, 0, 10, 5), TColor(1, 0, 0, 1));
    std::shared_ptr<TTexture> capture = TTexture::Create(kW, kH, true);
    ASSERT_TRUE(h->CaptureFrame(capture));
    EXPECT_EQ(PixelOf(capture, 0, 0), TColor32(255, 0, 0, 255));
    EXPECT_EQ(PixelOf(capture, 9, 4), TColor32(255, 0, 0, 255));
    EXPECT_EQ(PixelOf(capture, 0, kH - 1), TColor32(0, 0, 0, 255));
    // One column wider than the frame is enough for the capture to be refused.
    EXPECT_FALSE(h->CaptureFrame(TTexture::Create(kW + 1, 4, true)));
}

TEST_F(GLTextureTest, TheCursorIsColourKeyedAndDrawnBelowItsHotSpot) {
    // A simple 4 x 4 cursor: magenta but for a white column at x = 1.
    kxtest::PngSpec spec = kxtest::RgbaPng(4, 4, 255, 0, 255, 255);
    for (unsigned y = 0; y < 4; ++y) kxtest::SetRgba(spec, 1, y, 255, 255, 255, 255);
    box.Write("assets/cursor.png", kxtest::EncodePng(spec));
    TFile::ScanForResources();
    std::shared_ptr<TTexture> cursor = TTexture::GetSimple("cursor.png");
    ASSERT_NE(cursor, nullptr);
    // Setting the cursor applies the magenta key to the texture itself, as the texel read next
    // shows.
    h->SetCursor(cursor, TPoint(1, 1), false);
    EXPECT_EQ(PixelOf(cursor, 0, 0), TColor32(0u));  // magenta became transparent

    std::shared_ptr<TTexture> current = TTexture::Create(2, 2, true);
    Black();
    r->BeginDraw(false);
    // Binds another texture first, so that the check after DrawCursor can tell whether the cursor
    // put the frame's own texture back.
    r->SetTexture(current);
    h->DrawCursor(TPoint(20, 10));
    EXPECT_EQ(r->GetTexture(), current);  // the frame's current texture is kept
    r->EndDraw(false);
    EXPECT_TRUE(cursor->IsSimple());
    // The corner is (20 - 1 + 1, 10 - 1 + 1) = (20, 10). The white column at x = 1 therefore
    // covers (21, 10) to (21, 13), and its keyed neighbours leave the black ground.
    EXPECT_RGBA_NEAR(Pixel(21, 10), 255, 255, 255, 255);  // (mouse - hot spot + 1) is the corner
    EXPECT_RGBA_NEAR(Pixel(21, 13), 255, 255, 255, 255);
    EXPECT_RGBA_NEAR(Pixel(20, 10), 0, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(22, 10), 0, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(21, 14), 0, 0, 0, -1);
}

// A frame kept to build the next one on holds what was drawn but never the cursor, which
// moves; a frame not shown, or a render target built in the frame's corner, leaves nothing
// to build on.
TEST_F(GLTextureTest, AKeptFrameHoldsNoCursor) {
    kxtest::PngSpec spec = kxtest::RgbaPng(4, 4, 255, 255, 255, 255);
    box.Write("assets/cursor.png", kxtest::EncodePng(spec));
    TFile::ScanForResources();
    h->SetCursor(TTexture::GetSimple("cursor.png"), TPoint(1, 1), false);
    h->KeepFrames(true);
    // While frames are kept, drawing goes somewhere other than straight into the window.
    EXPECT_FALSE(h->DrawsIntoWindow());
    r->BeginDraw(false);
    r->Begin2d();
    r->FillRect(TURect(0, 0, kW, kH), TColor(1, 0, 0, 1));
    r->End2d();
    h->DrawCursor(TPoint(20, 10));
    // Must be read before EndDraw, since the cursor is gone from the kept copy after that.
    EXPECT_RGBA_NEAR(Pixel(22, 12), 255, 255, 255, 255);  // in the frame as it is shown
    // Where it was shown, for the redraw when it moves: its picture and a pixel around it.
    EXPECT_EQ(h->GetShownCursorArea(), TRect(19, 9, 25, 15));
    EXPECT_EQ(h->CursorArea(TPoint(20, 10)), TRect(19, 9, 25, 15));
    r->EndDraw(true);
    EXPECT_TRUE(h->HoldsLastFrame());
    EXPECT_RGBA_NEAR(Pixel(22, 12), 255, 0, 0, 255);  // gone from the kept copy
    EXPECT_RGBA_NEAR(Pixel(21, 10), 255, 0, 0, 255);

    r->BeginDraw(false);
    h->DrawCursor(TPoint(20, 10));
    r->EndDraw(false);
    EXPECT_FALSE(h->HoldsLastFrame());

    // An empty frame that is shown restores a held one. Without it, the last check would pass
    // whether or not the render target had any effect.
    r->BeginDraw(false);
    r->EndDraw(true);
    ASSERT_TRUE(h->HoldsLastFrame());
    std::shared_ptr<TTexture> target = TTexture::Create(8, 8, true);
    ASSERT_TRUE(r->BeginRenderTarget(target, TRenderer::kTargetOpaque));
    r->EndRenderTarget();
    EXPECT_FALSE(h->HoldsLastFrame());
}

// A picture's decoded pixels are gone once it is on the card, and a texture that was locked
// (as every text texture is) keeps no copy after Unlock; it still draws what was written.
TEST_F(GLTextureTest, DecodedAndLockedPixelsAreFreedOnceUploaded) {
    std::shared_ptr<TTexture> picture = TTexture::Get("quarters.png", 0);
    ASSERT_TRUE(picture && GL(picture));
    EXPECT_NE(GL(picture)->GetTextureName(), TGLTextureData::kNoTexture);
    EXPECT_EQ(GL(picture)->HeldPixelBytes(), 0u);

    std::shared_ptr<TTexture> t = TTexture::Create(64, 64, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(t->Lock(&pixels, &pitch));
    // Lock fetches the texels into a copy in memory, which is the memory that Unlock has to
    // release.
    EXPECT_GT(GL(t)->HeldPixelBytes(), 0u);
    pixels[2 * pitch + 3] = TColor32(255, 0, 0, 255);
    t->Unlock();
    EXPECT_EQ(GL(t)->HeldPixelBytes(), 0u) << "the read-back copy outlives Unlock";
    EXPECT_EQ(PixelOf(t, 3, 2), TColor32(255, 0, 0, 255));
    Black();
    Frame([&] {
        r->SetBlendMode(TRenderer::kBlendOpaque);
        // Centred on (32, 32), the 64 x 64 image starts at the frame's origin, so texel (3, 2)
        // falls on pixel (3, 2).
        t->DrawSprite(TDrawSpec(TVec2(32, 32), 1.0f));
    });
    EXPECT_RGBA_NEAR(Pixel(3, 2), 255, 0, 0, 255);
}

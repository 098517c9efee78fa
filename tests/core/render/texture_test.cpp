/*
 * Checks textures from loading to drawing: how names and options become registry keys, how files
 * and masks decide size and alpha, and what quads and pixels result. Pictures are encoded in
 * memory and stored under a name first, because Get looks them up by that name. The registry does
 * not keep textures alive, so whether a later Get shares or reloads depends on the pointers a test
 * still holds. Pixels are read back with PixelOf, while sprite draws are read from `draws` after
 * an In2d block.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>

#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/render/texture.h"
#include "recording_handler.h"
#include "support/texture_pixels.h"
#include "support/image_files.h"

namespace {

struct TextureTest : RecordingAssetTest {
    void PutPng(const std::string& name, const kxtest::PngSpec& spec) { Put(name, kxtest::EncodePng(spec)); }
};
using kxtest::PixelOf;

// Takes a plain function pointer, so the lambda passed in cannot capture anything. A failed Lock
// ends Paint but not the test that called it.
void Paint(const std::shared_ptr<TTexture>& t, uint32_t (*colour)(unsigned x, unsigned y)) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(t->Lock(&pixels, &pitch));
    for (unsigned y = 0; y < t->GetHeight(); ++y)
        for (unsigned x = 0; x < t->GetWidth(); ++x) pixels[y * pitch + x] = TColor32(colour(x, y));
    t->Unlock();
}

}  // namespace

TEST_F(TextureTest, KeysShareOneTexturePerNameAndChoice) {
    PutPng("a/b.png", kxtest::RgbaPng(4, 4, 1, 2, 3, 255));
    std::shared_ptr<TTexture> slash = TTexture::Get("a/b.png", 0);
    ASSERT_NE(slash, nullptr);
    // Get treats both slashes alike, so one file cannot end up in the registry twice under two
    // spellings.
    EXPECT_EQ(TTexture::Get("a\\b.png", 0), slash);
    EXPECT_EQ(TTexture::InternalGet("a/b.png:tex"), slash);
    std::shared_ptr<TTexture> mipmapped = TTexture::Get("a/b.png", TTexture::kMipmap);
    // The mipmap, alpha and simple choices each lead to a key and a texture of their own, even for
    // the same file.
    EXPECT_NE(mipmapped, slash);
    EXPECT_EQ(TTexture::InternalGet("a/b.png:m:tex"), mipmapped);
    EXPECT_EQ(TTexture::Get("a/b.png", TTexture::kOpaque), slash);  // the opaque bit is no part of the key
    std::shared_ptr<TTexture> alpha = TTexture::Get("a/b.png", TTexture::kAlpha);
    EXPECT_EQ(TTexture::InternalGet("a/b.png:a:tex"), alpha);
    std::shared_ptr<TTexture> simple = TTexture::GetSimple("a/b.png");
    EXPECT_EQ(TTexture::InternalGet("a/b.png:s:tex"), simple);
    EXPECT_TRUE(simple->IsSimple());
    // TextureHandle only joins the parts in a fixed order, name, mask, m, s, and leaves
    // backslashes as they are; the slashes must be unified before it is called.
    EXPECT_EQ(TTextureData::TextureHandle("x\\y.png", "m\\k.png", true, true), str("x\\y.png:m\\k.png:m:s:tex"));

    // The registry only remembers: once dropped, the next Get loads again.
    slash.reset();
    // `slash` held the last reference under the plain key; the other variants are still alive but
    // have different keys.
    EXPECT_EQ(TTexture::InternalGet("a/b.png:tex"), nullptr);
    std::shared_ptr<TTexture> again = TTexture::Get("a/b.png", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetWidth(), 4u);
}

TEST_F(TextureTest, UnnamedTexturesUseTheirWholeAddressAsKey) {
    std::shared_ptr<TTexture> t = TTexture::Create(5, 3, true);
    ASSERT_NE(t, nullptr);
    // The key is the address in hexadecimal plus a suffix, which keeps it unique while the texture
    // lives.
    str key = str::getFormatted("%" PRIxPTR ":tex:r", reinterpret_cast<uintptr_t>(t.get()));
    EXPECT_EQ(TTexture::CreatedKey(t.get()), key);
    // The suffix takes six characters, so more than 14 means more than eight digits: the address
    // was not cut to 32 bits.
    EXPECT_GT(key.length(), 14u);  // a 64-bit heap address has more than eight digits
    EXPECT_EQ(TTexture::InternalGet(key), t);
    EXPECT_TRUE(t->GetData()->HasFlag(TTextureData::kCreated));
    EXPECT_EQ(PixelOf(t, 4, 2), TColor32(0u));  // made clear
    t.reset();
    // The entry has to go with the texture, because a later one may get the same address and with
    // it the same key.
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset(key), nullptr);
}

TEST_F(TextureTest, NamesWithoutExtensionAndOptions) {
    Put("title.jpg", kxtest::SolidJpeg(8, 4, 0, 0, 255));
    std::shared_ptr<TTexture> title = TTexture::Get("title", 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetData()->mFileName, str("title.jpg"));
    EXPECT_FALSE(title->HasAlpha());

    std::shared_ptr<TTexture> withAlpha = TTexture::Get("title?alpha", 0);
    ASSERT_NE(withAlpha, nullptr);
    EXPECT_NE(withAlpha, title);
    // The extension that was found is put before the option, which stays part of the stored name.
    EXPECT_EQ(withAlpha->GetData()->mFileName, str("title.jpg?alpha"));
    EXPECT_TRUE(withAlpha->HasAlpha());  // even though a JPEG is opaque

    // A name that has an extension is taken as it stands: title.jpg is not tried in its place.
    EXPECT_EQ(TTexture::Get("title.png", 0), nullptr);
    EXPECT_TRUE(dbg.Contains("TTexture: cannot load the picture title.png"));
    EXPECT_EQ(TTexture::Get("nothing", 0), nullptr);

    PutPng("rgba.png", kxtest::RgbaPng(2, 2, 1, 1, 1, 9));
    kxtest::PngSpec rgb;
    rgb.width = rgb.height = 1;
    // Colour type 2 is PNG's plain RGB without an alpha channel, so one pixel is three bytes.
    rgb.colorType = 2;
    rgb.rows = {1, 2, 3};
    PutPng("rgb.png", rgb);
    EXPECT_TRUE(TTexture::Get("rgba.png", 0)->HasAlpha());  // decided by the file
    EXPECT_FALSE(TTexture::Get("rgb.png", 0)->HasAlpha());
    // This works because the texture of the earlier check was a temporary and is already gone. The
    // opaque bit is not in the key, so a texture still held would be returned with its alpha.
    EXPECT_FALSE(TTexture::Get("rgba.png", TTexture::kOpaque)->HasAlpha());
    EXPECT_TRUE(TTexture::Get("rgb.png", TTexture::kAlpha)->HasAlpha());
}

TEST_F(TextureTest, MasksBecomeTheAlpha) {
    Put("photo.jpg", kxtest::SolidJpeg(4, 4, 0, 200, 0));
    // The mask's red differs from its alpha of 255, so the checks below show that red supplies the
    // result's alpha.
    kxtest::PngSpec mask = kxtest::RgbaPng(4, 4, 77, 0, 0, 255);
    // One differing corner shows that the mask is applied pixel by pixel.
    kxtest::SetRgba(mask, 3, 3, 200, 0, 0, 255);
    PutPng("photo_mask.png", mask);
    // The same mask under two names: the one with the underscore is passed explicitly, the one
    // with the dot is found by the automatic merge further down.
    PutPng("photo.mask.png", mask);
    Put("shade.jpg", kxtest::SolidJpeg(4, 4, 128, 128, 128));
    PutPng("big_mask.png", kxtest::RgbaPng(8, 8, 10, 0, 0, 255));

    std::shared_ptr<TTexture> merged = TTexture::GetMerged("photo.jpg", "photo_mask.png", 0);
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->HasAlpha());
    EXPECT_EQ(PixelOf(merged, 0, 0).Alpha(), 77);
    EXPECT_EQ(PixelOf(merged, 3, 3).Alpha(), 200);
    // JPEG is lossy, hence the tolerance; the alpha above comes from a PNG and must match exactly.
    EXPECT_NEAR(PixelOf(merged, 0, 0).Green(), 200, 3);
    EXPECT_EQ(merged->GetData()->mMaskName, str("photo_mask.png"));

    // A mask named without extension is tried as JPEG first.
    std::shared_ptr<TTexture> jpegMask = TTexture::GetMerged("photo.jpg", "shade", 0);
    ASSERT_NE(jpegMask, nullptr);
    EXPECT_EQ(jpegMask->GetData()->mMaskName, str("shade.jpg"));
    EXPECT_NEAR(PixelOf(jpegMask, 1, 1).Alpha(), 128, 3);

    // A mask of another block size is ignored; a missing one fails.
    std::shared_ptr<TTexture> ignored = TTexture::GetMerged("photo.jpg", "big_mask.png", 0);
    ASSERT_NE(ignored, nullptr);
    // The ignored mask would have given 10; the JPEG stays opaque.
    EXPECT_EQ(PixelOf(ignored, 0, 0).Alpha(), 255);
    EXPECT_EQ(TTexture::GetMerged("photo.jpg", "none.png", 0), nullptr);

    // The automatic mask of a JPEG: alpha from the file decides the flag.
    TPlatform::SetConfig(TPlatform::kAutoMergeMask, "1");
    std::shared_ptr<TTexture> automatic = TTexture::Get("photo.jpg", 0);
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->HasAlpha());
    EXPECT_EQ(automatic->GetData()->mMaskName, str("photo.mask.png"));
    EXPECT_EQ(PixelOf(automatic, 0, 0).Alpha(), 77);
    std::shared_ptr<TTexture> flagged = TTexture::Get("photo.jpg", TTexture::kAlpha);
    ASSERT_NE(flagged, nullptr);
    EXPECT_FALSE(flagged->HasAlpha());
}

TEST_F(TextureTest, PicturesOver1024PixelsNeedTheSlowOption) {
    PutPng("big.png", kxtest::RgbaPng(2048, 4, 9, 8, 7, 255));
    EXPECT_EQ(TTexture::Get("big.png", 0), nullptr);
    EXPECT_TRUE(dbg.Contains("big.png is larger than 1024 pixels"));
    std::shared_ptr<TTexture> slow = TTexture::Get("big.png?slow", 0);
    ASSERT_NE(slow, nullptr);
    EXPECT_TRUE(slow->IsSimple());
    EXPECT_TRUE(slow->GetData()->HasFlag(TTextureData::kSlow));
    // The slow option keeps the full width and does not scale the picture down.
    EXPECT_EQ(slow->GetWidth(), 2048u);
    EXPECT_EQ(slow->GetData()->mSurfaceWidth, 2048u);
    // Blue lies in the lowest byte and red in the third, so the file's 9, 8, 7 appears in reverse.
    // Reading the last pixel shows that the whole row was loaded.
    EXPECT_EQ(PixelOf(slow, 2047, 3), TColor32(7 | 8 << 8 | 9 << 16 | 255u << 24));
}

TEST_F(TextureTest, InternalSizeIsTheEvenPaddedSurface) {
    PutPng("pic.png", kxtest::RgbaPng(100, 50, 0, 0, 0, 255));
    std::shared_ptr<TTexture> t = TTexture::Get("pic.png", 0);
    ASSERT_NE(t, nullptr);
    // The padding is counted per side: the width 100 goes into 128, and (128 - 100) / 2 = 14. The
    // height follows the same square, (128 - 50) / 2 = 39.
    EXPECT_EQ(t->GetData()->mPaddingX, 14u);
    EXPECT_EQ(t->GetData()->mPaddingY, 39u);  // square surfaces here
    // Twice the padding is added back: 100 + 28 and 50 + 78 both give 128.
    EXPECT_EQ(t->GetInternalSize(), TPoint(128, 128));
}

TEST_F(TextureTest, DrawSpriteBuildsOneQuad) {
    PutPng("pic.png", kxtest::RgbaPng(40, 20, 0, 0, 0, 255));
    std::shared_ptr<TTexture> t = TTexture::Get("pic.png", 0);
    ASSERT_NE(t, nullptr);
    t->DrawSprite(TDrawSpec(TVec2(100, 50), 1.0f));  // outside a 2D block: nothing
    EXPECT_TRUE(draws.empty());

    // Vertices 0 and 2 are opposite corners, so checking these two fixes the quad's place, size
    // and mirroring.
    struct Case {
        const char* what;
        TDrawSpec spec;
        TVec2 corner0, corner2, uv0, uv2;
    };
    // The flag bits add up: 1 mirrors horizontally, 2 vertically, 4 uses the source rectangle and
    // 8 the centre field. Every case is drawn at (100, 50) with alpha 0.5.
    auto spec = [](unsigned flags, TRect source = TRect(0, 0, 0, 0), TVec2 center = TVec2()) {
        TDrawSpec s(TVec2(100, 50), 0.5f, 1.0f, flags);
        s.mSourceRect = source;
        s.mCenter = center;
        return s;
    };
    // Coordinates are relative to the surface, not the picture: the right edge is 40 / 64 = 0.625,
    // so the padding is never shown.
    const float su = 1 / 64.0f;  // a 40 x 20 picture in a 64 square
    const Case cases[] = {
        {"whole picture, centred", spec(0), TVec2(80, 40), TVec2(120, 60), TVec2(0, 0), TVec2(40 * su, 20 * su)},
        {"source rectangle (10, 0, 30, 20): a 20 x 20 quad", spec(4, TRect(10, 0, 30, 20)), TVec2(90, 40),
         TVec2(110, 60), TVec2(10 * su, 0), TVec2(30 * su, 20 * su)},
        {"pivot at the centre field", spec(8, TRect(), TVec2(5, 5)), TVec2(95, 45), TVec2(135, 65), TVec2(0, 0),
         TVec2(40 * su, 20 * su)},
        {"mirrored both ways: half a turn", spec(3), TVec2(120, 60), TVec2(80, 40), TVec2(0, 0), TVec2(40 * su, 20 * su)},
        {"mirrored horizontally", spec(1), TVec2(120, 40), TVec2(80, 60), TVec2(0, 0), TVec2(40 * su, 20 * su)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draws.clear();
        In2d([&] { t->DrawSprite(c.spec); });
        ASSERT_EQ(draws.size(), 1u);
        const TRecordedDraw& d = draws[0];
        EXPECT_EQ(d.type, TRenderer::kDrawTriangleFan);
        EXPECT_EQ(d.texture, t.get());
        ASSERT_EQ(d.verts.size(), 4u);
        EXPECT_EQ(TVec2(d.verts[0].pos), c.corner0);
        EXPECT_EQ(TVec2(d.verts[2].pos), c.corner2);
        EXPECT_EQ(d.verts[0].uv, c.uv0);  // texture coordinates stay with the vertex order
        EXPECT_EQ(d.verts[2].uv, c.uv2);
        // 0.5 * 255 = 127.5, cut to 127.
        EXPECT_EQ(d.verts[0].diffuse.Alpha(), 127);
        EXPECT_EQ(d.blend, TRenderer::kBlendNormal);  // -1 keeps the current mode
    }

    draws.clear();
    In2d([&] {
        TDrawSpec additive(TVec2(0, 0), 1.0f);
        additive.mBlendMode = TRenderer::kBlendAdditive;
        t->DrawSprite(additive);
        // Scaled by 2 and turned a quarter: the top-left corner (-20, -10) goes to (20, -40).
        t->DrawSprite(10, 10, 1.0f, 2.0f, 1.5707964f, 0);
    });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].blend, TRenderer::kBlendAdditive);
    // The angle is only a rounded quarter turn, so the results are compared with a tolerance; the
    // position (10, 10) is added after turning.
    EXPECT_NEAR(draws[1].verts[0].pos.x, 10 + 20, 1e-3);
    EXPECT_NEAR(draws[1].verts[0].pos.y, 10 - 40, 1e-3);

    // Simple textures are never drawn.
    draws.clear();
    // The simple variant has a key of its own, so it is a different object from `t`, which is
    // still held.
    std::shared_ptr<TTexture> simple = TTexture::GetSimple("pic.png");
    In2d([&] { simple->DrawSprite(TDrawSpec(TVec2(0, 0), 1.0f)); });
    EXPECT_TRUE(draws.empty());
}

TEST_F(TextureTest, CopyPixelsClampsSignedAndWaitsForTheFrameToEnd) {
    std::shared_ptr<TTexture> source = TTexture::Create(8, 8, true);
    std::shared_ptr<TTexture> dest = TTexture::Create(8, 8, true);
    // Each pixel stores its own place, row in the high and column in the low hex digit of the last
    // byte, so a copied pixel tells where it came from: 0x22 is (2, 2).
    Paint(source, [](unsigned x, unsigned y) { return 0xFF000000u | (y * 16 + x); });

    r->BeginDraw(false);
    dest->CopyPixels(0, 0, nullptr, source);  // inside a frame: nothing
    r->EndDraw(false);
    EXPECT_EQ(PixelOf(dest, 1, 1), TColor32(0u));

    const TRect negative(-5, -5, 3, 3);
    dest->CopyPixels(0, 0, &negative, source);  // left and top raised to 0, not wrapped
    EXPECT_EQ(PixelOf(dest, 0, 0), TColor32(0xFF000000u));
    EXPECT_EQ(PixelOf(dest, 2, 2), TColor32(0xFF000022u));
    // The right and bottom edges stay at 3 and are exclusive, so columns and rows 0 to 2 are
    // copied and pixel (3, 3) stays clear.
    EXPECT_EQ(PixelOf(dest, 3, 3), TColor32(0u));

    dest->CopyPixels(6, 6, nullptr, source);  // cut at the destination's edge
    // From (6, 6) only 2 x 2 pixels fit, so the last one, (7, 7), receives source pixel (1, 1).
    EXPECT_EQ(PixelOf(dest, 7, 7), TColor32(0xFF000011u));
}

TEST_F(TextureTest, FillsAndLocksOfMemorySurfaces) {
    std::shared_ptr<TTexture> opaque = TTexture::Create(6, 6, false);
    std::shared_ptr<TTexture> clear = TTexture::Create(6, 6, true);
    // Far outside the surface: clamped, nothing written past it.
    r->FillRect(TURect(4, 4, 4000, 4000), TColor(1, 0, 0, 0.5f), opaque);
    r->FillRect(TURect(4, 4, 4000, 4000), TColor(1, 0, 0, 0.5f), clear);
    EXPECT_EQ(PixelOf(opaque, 5, 5), TColor32(255, 0, 0, 255));  // no alpha: filled opaque
    EXPECT_EQ(PixelOf(clear, 5, 5), TColor32(255, 0, 0, 127));
    // The fill starts at 4, so the pixel just before it must be untouched.
    EXPECT_EQ(PixelOf(clear, 3, 3), TColor32(0u));

    // Unlock makes the image of a surface without alpha opaque, whatever was written.
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // Without a place for the pixel pointer Lock refuses, and it must not leave the surface
    // locked, since the next Lock succeeds.
    EXPECT_FALSE(opaque->Lock(nullptr, &pitch));
    ASSERT_TRUE(opaque->Lock(&pixels, &pitch));
    EXPECT_EQ(pitch, 8u);  // the surface is a power of two
    // One pitch plus one is pixel (1, 1), read back below with its alpha raised to 255.
    pixels[pitch + 1] = TColor32(1, 2, 3, 4);
    pixels[7] = TColor32(1, 2, 3, 4);  // padding, outside the image
    opaque->Unlock();
    EXPECT_EQ(PixelOf(opaque, 1, 1), TColor32(1, 2, 3, 255));
    ASSERT_TRUE(opaque->Lock(&pixels, &pitch));
    // Column 7 lies beyond the six columns of the image, and its alpha is still 4: Unlock changes
    // the image area only, not the padding.
    EXPECT_EQ(pixels[7], TColor32(1, 2, 3, 4));
    opaque->Unlock();
}

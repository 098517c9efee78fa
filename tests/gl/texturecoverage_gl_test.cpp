// Pictures drawn as the parts where they show, and opaque pictures drawn unblended, give
// the same frame as the whole quad drawn blended.
#include "gl_handler_fixture.h"

#include <cmath>
#include <functional>
#include <string>

#include "core/platform/file.h"
#include "support/image_files.h"

namespace {

// 96 x 72 (three tiles by three), clear but for an opaque border along the left and top,
// a half-clear patch, and one texel at the right edge of the middle tile, next to a tile
// otherwise clear. The two tiles at the bottom right show nothing.
kxtest::PngSpec MostlyClear() {
    kxtest::PngSpec s = kxtest::RgbaPng(96, 72, 200, 100, 50, 0);
    for (unsigned y = 0; y < 72; ++y)
        for (unsigned x = 0; x < 96; ++x) {
            if (x < 2 || y < 2) kxtest::SetRgba(s, x, y, 250, 20 + x * 2, 40 + y * 3, 255);
            if (x >= 40 && x < 47 && y >= 20 && y < 27) kxtest::SetRgba(s, x, y, 30, 200, 90, 128);
        }
    kxtest::SetRgba(s, 63, 40, 0, 255, 255, 255);
    return s;
}

struct CoverageDrawTest : GLAssetTest {
    void SetUp() override {
        GLAssetTest::SetUp();
        if (IsSkipped()) return;
        box.Write("assets/clear.png", kxtest::EncodePng(MostlyClear()));
        box.Write("assets/clear2.png", kxtest::EncodePng(MostlyClear()));
        kxtest::PngSpec solid = kxtest::RgbaPng(40, 40, 0, 0, 0, 255);
        for (unsigned y = 0; y < 40; ++y)
            for (unsigned x = 0; x < 40; ++x) kxtest::SetRgba(solid, x, y, x * 6, y * 6, 128, 255);
        box.Write("assets/solid.png", kxtest::EncodePng(solid));
        box.Write("assets/solid2.png", kxtest::EncodePng(solid));
        TFile::ScanForResources();
    }
    // The frame after drawing the picture with these draw settings over a patterned background.
    std::vector<uint32_t> DrawOver(const std::shared_ptr<TTexture>& t, const TDrawSpec& spec, TRenderer::EBlendMode mode) {
        r->BeginDraw(false);
        for (int i = 0; i < 8; ++i)
            r->FillRect(TURect(i * 8, 0, i * 8 + 8, kH), TColor(i / 8.0f, 0.5f, 1.0f - i / 8.0f, 1));
        r->Begin2d();
        r->SetBlendMode(mode);
        t->DrawSprite(spec);
        r->End2d();
        r->EndDraw(false);
        return FramePixels();
    }
};

TDrawSpec Turned(TVec2 at, float radians, float scale, unsigned flags = 0, float alpha = 1.0f) {
    TDrawSpec spec(at, alpha, scale, flags);
    TMat3 turn;
    turn.Rotate(radians);
    spec.mMatrix = turn * spec.mMatrix;
    return spec;
}

// Largest difference of a colour channel between two frames.
int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
    return worst;
}

}  // namespace

TEST_F(CoverageDrawTest, PartsWhereThePictureShowsDrawTheSameFrame) {
    std::shared_ptr<TTexture> t = TTexture::Get("clear.png", 0);
    ASSERT_NE(t, nullptr);
    const TTextureCoverage* coverage = t->GetData()->Coverage();
    ASSERT_NE(coverage, nullptr);
    EXPECT_FALSE(coverage->Opaque());
    EXPECT_TRUE(coverage->Shows(2, 1));  // the texel at the edge of its neighbour
    EXPECT_FALSE(coverage->Shows(2, 2));
    struct Case {
        const char* name;
        TDrawSpec spec;
        TRenderer::EBlendMode mode;
    };
    TDrawSpec part(TVec2(32, 24), 1.0f);
    part.mFlags = TDrawSpec::kUseSourceRect;
    part.mSourceRect = TRect(30, 20, 90, 66);
    const Case cases[] = {
        {"in place", TDrawSpec(TVec2(20, 30), 1.0f), TRenderer::kBlendNormal},
        {"half a pixel off", TDrawSpec(TVec2(20.5f, 29.5f), 1.0f), TRenderer::kBlendNormal},
        {"additive, faded", TDrawSpec(TVec2(20, 30), 0.6f), TRenderer::kBlendAdditive},
        {"mirrored both ways",
         TDrawSpec(TVec2(44, 18), 1.0f, 1.0f, TDrawSpec::kMirrorHorizontal | TDrawSpec::kMirrorVertical),
         TRenderer::kBlendNormal},
        {"turned and shrunk", Turned(TVec2(32, 24), 0.7f, 0.6f), TRenderer::kBlendNormal},
        {"turned and enlarged", Turned(TVec2(28, 20), -2.2f, 1.7f, TDrawSpec::kMirrorHorizontal), TRenderer::kBlendNormal},
        {"a part of it", part, TRenderer::kBlendNormal},
    };
    // The same picture drawn whole.
    std::shared_ptr<TTexture> whole = TTexture::Get("clear2.png", 0);
    ASSERT_NE(whole, nullptr);
    whole->GetData()->ForgetCoverage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(MaxDifference(DrawOver(t, c.spec, c.mode), DrawOver(whole, c.spec, c.mode)), 1);
    }
}

TEST_F(CoverageDrawTest, AnOpaquePictureDrawsTheSameUnblended) {
    std::shared_ptr<TTexture> t = TTexture::Get("solid.png", 0), whole = TTexture::Get("solid2.png", 0);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(whole, nullptr);
    ASSERT_TRUE(t->GetData()->Coverage() && t->GetData()->Coverage()->Opaque());
    whole->GetData()->ForgetCoverage();
    // Faded, it blends as before.
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        const TDrawSpec spec = Turned(TVec2(30, 24), 0.3f, 1.1f, 0, alpha);
        EXPECT_LE(MaxDifference(DrawOver(t, spec, TRenderer::kBlendNormal), DrawOver(whole, spec, TRenderer::kBlendNormal)), 1);
    }
}

TEST_F(CoverageDrawTest, WritingIntoAPictureForgetsWhereItShowed) {
    // Each way of writing into a loaded picture; afterwards the new texel shows on screen.
    const std::function<void(const std::shared_ptr<TTexture>&)> writes[] = {
        [](const std::shared_ptr<TTexture>& t) {
            TColor32* pixels = nullptr;
            unsigned pitch = 0;
            ASSERT_TRUE(t->Lock(&pixels, &pitch));
            pixels[70 * pitch + 94] = TColor32(255, 255, 255, 255);
            t->Unlock();
        },
        [this](const std::shared_ptr<TTexture>& t) { r->FillRect(TURect(94, 70, 95, 71), TColor(1, 1, 1, 1), t); },
        [](const std::shared_ptr<TTexture>& t) {
            std::shared_ptr<TTexture> white = TTexture::Create(2, 2, true);
            TColor32* pixels = nullptr;
            unsigned pitch = 0;
            ASSERT_TRUE(white->Lock(&pixels, &pitch));
            for (unsigned i = 0; i < 2 * pitch; ++i) pixels[i] = TColor32(255, 255, 255, 255);
            white->Unlock();
            const TRect one(0, 0, 1, 1);
            t->CopyPixels(94, 70, &one, white);
        },
    };
    for (size_t i = 0; i < std::size(writes); ++i) {
        SCOPED_TRACE(i);
        const std::string name = "assets/clear" + std::to_string(10 + i) + ".png";
        box.Write(name, kxtest::EncodePng(MostlyClear()));
        TFile::ScanForResources();
        std::shared_ptr<TTexture> t = TTexture::Get(name.substr(7).c_str(), 0);
        ASSERT_NE(t, nullptr);
        writes[i](t);
        // Drawn in place, texel (94, 70) lands on frame pixel (62, 46).
        DrawOver(t, TDrawSpec(TVec2(16, 12), 1.0f), TRenderer::kBlendNormal);
        EXPECT_RGBA_NEAR(Pixel(62, 46), 255, 255, 255, 255);
    }
}

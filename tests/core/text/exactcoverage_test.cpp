// The exact-area scan of plain glyphs against the quarter-row scan it replaced, which the
// rasteriser still uses for outlined and many-coloured glyphs (and keeps as a reference).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"

namespace {

std::vector<uint8_t> ReadAsset(const std::string& name) {
    std::ifstream f(std::string(KX_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Alpha of every pixel of a glyph drawn in opaque white (copy mode) into a clear canvas.
std::vector<uint8_t> GlyphAlpha(TKxMiniVecDraw& draw, const TMvecFont& font, int glyph, float scale,
                                float x, float y, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    draw.SetScale(scale, scale);
    draw.Start(x, y, TKxPixelTarget{px.data(), w, h, w * 4, nullptr});
    draw.Draw(font, glyph, 0, 0);
    draw.Stop();
    std::vector<uint8_t> alpha(size_t(w) * h);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
    return alpha;
}

}  // namespace

// Every glyph of every shipped font at a small and a large size and two sub-pixel phases.
// The 16 points the quarter-row scan samples in a pixel round each crossing to a quarter
// pixel, so the two ways differ where an edge falls between the samples, by up to four
// sixteenths in a pixel (64 of 255): a stem or bar a little lighter or darker where its
// width is not a whole number of quarter pixels, a thin stroke truer. On the whole they
// agree: the ink of all glyphs of a font at a size within 3 %, and the inked pixels
// within 12 of 255 on average (about 11 at 12 pixels, 6 at 40).
TEST(ExactCoverage, ShippedFontsMatchTheQuarterRowScan) {
    const char* fonts[] = {"fonts/default.mvec", "HiddenObject/UI/Font/arial.mvec",
                           "HiddenObject/UI/Font/times.mvec", "HiddenObject/UI/Font/font3.mvec",
                           "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"};
    TKxMiniVecDraw exact, sampled;
    sampled.SetExactCoverage(false);
    for (auto* d : {&exact, &sampled}) {
        d->SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
        d->SetCopy(true);
    }
    for (const char* name : fonts) {
        TMvecFont font(ReadAsset(name));
        ASSERT_GT(font.GetGlyphCount(), 0) << name;
        for (float px : {12.0f, 40.0f}) {
            // Quarter pixels per font unit for a line of `px` pixels.
            float scale = font.GetLinePercent() * px * 4 / (font.GetAscent() + font.GetDescent());
            int w = int(px * 2.5f), h = int(px * 1.75f);
            long long inkExact = 0, inkSampled = 0, difference = 0, inked = 0;
            int worstPixel = 0;
            for (int g = 0; g < font.GetGlyphCount(); ++g) {
                for (float phase : {0.0f, 0.5f}) {
                    float x = px + phase, y = px * 1.25f + phase / 2;
                    auto a = GlyphAlpha(exact, font, g, scale, x, y, w, h);
                    auto b = GlyphAlpha(sampled, font, g, scale, x, y, w, h);
                    for (size_t i = 0; i < a.size(); ++i) {
                        int d = std::abs(int(a[i]) - int(b[i]));
                        worstPixel = std::max(worstPixel, d);
                        difference += d;
                        inked += a[i] || b[i];
                        inkExact += a[i];
                        inkSampled += b[i];
                    }
                }
            }
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(int(px)) + " px");
            EXPECT_LE(worstPixel, 64);
            EXPECT_NEAR(double(inkExact) / double(inkSampled), 1.0, 0.03);
            EXPECT_LE(double(difference) / double(inked), 12.0);
            std::printf("%s at %d px: largest difference %d, ink %.4f of the sampled, mean difference %.2f\n", name,
                        int(px), worstPixel, double(inkExact) / double(inkSampled), double(difference) / double(inked));
        }
    }
}

// Fuzzes ".mvec" font files: parsing, metrics, and rasterising the glyph programs with
// outlines, rotation and slant into pixels in memory.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"

// Builds one font from the input and draws at most 32 of its glyphs over each other into a single
// 64 by 64 buffer, asking for each glyph's metrics first. No result is compared, so an input fails
// only by crashing or tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMvecFont font(data, size);
    volatile float sink = font.GetAscent() + font.GetDescent() + font.GetLeading(true);
    static TKxMiniVecDraw draw;
    std::vector<uint8_t> pixels(64 * 64 * 4);
    TKxPixelTarget target{pixels.data(), 64, 64, 64 * 4, nullptr};
    draw.SetColor(TKxMiniVecDraw::kTextSlot, TColor(1, 1, 1, 1));
    draw.SetColor(TKxMiniVecDraw::kOutlineSlot0, TColor(1, 0, 0, 1));
    int count = font.GetGlyphCount() < 32 ? font.GetGlyphCount() : 32;
    for (int i = 0; i < count; ++i) {
        sink = sink + font.GetGlyphMinX(i) + font.GetGlyphMaxX(i) + font.GetGlyphScaleY(i);
        font.GetGlyphIndex(uint32_t(i * 37));
        // Glyph 5 gives 5 & 3 = 1, a turn of 45 degrees; 2 is outlined, 3 stretched and slanted, 0
        // plain. Every setter runs for each glyph because the static draw outlives it.
        int variant = i & 3;
        draw.SetScale(variant == 3 ? 2.5f : 0.4f, 0.4f);
        draw.SetRotation(variant == 1 ? 0.7071f : 1.0f, variant == 1 ? 0.7071f : 0.0f);
        draw.SetOutlineWidth(0, variant == 2 ? 1.5f : 0.0f);
        draw.SetOutlineWidth(1, variant == 2 ? 0.5f : 0.0f);
        draw.SetOblique(variant == 3);
        draw.Start(32.25f, 40.5f, target);
        draw.Draw(font, i, i, -i);
        draw.Stop();
    }
    (void)sink;
    return 0;
}

// Fuzzes marked-up text: tags, UTF-8 and escapes through layout, picking, bounds and
// drawing, with a small box font and the built-in font as fallback.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/fontdata.h"
#include "core/text/minivecdraw.h"
#include "core/text/textgraphic.h"
#include "support/mvec_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFontData* fonts = [] {
        auto* f = new TFontData();
        f->SetReader([](const str& name, std::vector<uint8_t>& out) {
            if (name != "box.mvec") return false;
            out = kxtest::BoxFont({'e'});
            return true;
        });
        TFontData::SetCurrent(f);
        return f;
    }();
    (void)fonts;
    if (size < 2) return 0;
    unsigned width = data[0];
    unsigned flags = data[1] & 15;
    // The text as a str stops at the first zero byte, as every engine text does.
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    TTextGraphic::mLegacyLineWrap = (data[1] & 16) != 0;
    TTextGraphic* g = TTextGraphic::Create(str(text.c_str()), width, 64, flags, "box.mvec", 12,
                                           TColor(1, 1, 1, 1));
    TRect bounds;
    g->GetTextBounds(&bounds, 1.0f);
    g->GetMaxScroll(1.0f, 2);
    TPoint p(int(width / 2), 6);
    g->Rollover(&p, 0);
    static TKxMiniVecDraw draw;
    std::vector<uint8_t> pixels(64 * 64 * 4);
    TKxPixelTarget target{pixels.data(), 64, 64, 64 * 4, nullptr};
    g->DrawWith(draw, TVec2(0, 0), 64, 1.0f, 0, 1.0f, &target);
    TTextGraphic::Destroy(g);
    return 0;
}

#include "core/text/fontdata.h"

const char* const TFontData::kBuiltInName = "__DEFAULT";
const char* const TFontData::kDefaultFontFile = "fonts/default.mvec";

namespace {

TFontData* gCurrentFonts = nullptr;

// Until the virtual files are linked in, nothing can be read and every name falls back
// to the built-in font.
bool ReadNothing(const str&, std::vector<uint8_t>&) { return false; }

}  // namespace

TFontData::TFontData() : mReader(ReadNothing) {}

TFontData::~TFontData() = default;

TMvecFont* TFontData::GetMvec(const str& name) {
    auto it = mFonts.find(name);
    if (it != mFonts.end()) return it->second.get();

    std::unique_ptr<TMvecFont> font;
    std::vector<uint8_t> bytes;
    if (name != kBuiltInName && mReader &&
        (mReader(name, bytes) || mReader(str(kDefaultFontFile), bytes)))
        font = std::make_unique<TMvecFont>(std::move(bytes));
    else
        font.reset(TMvecFont::CreateDefault());
    TMvecFont* result = font.get();
    mFonts.emplace(name, std::move(font));
    return result;
}

TFontData& TFontData::GetCurrent() {
    static TFontData processFonts;
    return gCurrentFonts ? *gCurrentFonts : processFonts;
}

void TFontData::SetCurrent(TFontData* fonts) { gCurrentFonts = fonts; }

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

TMvecFont* TFontData::GetMvec(const str& name) { return Get(name).get(); }

std::shared_ptr<TMvecFont> TFontData::Get(const str& name) {
    auto it = mFonts.find(name);
    if (it != mFonts.end()) return it->second;
    auto font = Load(name);
    mFonts.emplace(name, font);
    return font;
}

std::shared_ptr<TMvecFont> TFontData::Load(const str& name) {
    if (name == kBuiltInName) return std::shared_ptr<TMvecFont>(TMvecFont::CreateDefault());
    std::vector<uint8_t> bytes;
    if (mReader && mReader(name, bytes)) return std::make_shared<TMvecFont>(std::move(bytes));
    return Get(str(name == kDefaultFontFile ? kBuiltInName : kDefaultFontFile));
}

TFontData& TFontData::GetCurrent() {
    static TFontData processFonts;
    return gCurrentFonts ? *gCurrentFonts : processFonts;
}

void TFontData::SetCurrent(TFontData* fonts) { gCurrentFonts = fonts; }

#include "core/text/fontdata.h"

#include "core/foundation/debug.h"
#include "core/platform/file.h"

const char* const TFontData::kBuiltInName = "__DEFAULT";
const char* const TFontData::kDefaultFontFile = "fonts/default.mvec";

namespace {

TFontData* gCurrentFonts = nullptr;

// Reads a font file whole through the virtual files: its size from a seek to the end.
bool ReadVirtualFile(const str& name, std::vector<uint8_t>& bytes) {
    TFile file;
    if (!file.Open(name, kFileRead)) return false;
    file.Seek(0, kSeekEnd);
    long size = file.Tell();
    file.Seek(0, kSeekStart);
    bytes.assign(size > 0 ? size_t(size) : 0, 0);
    unsigned long got = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
    bytes.resize(got);
    file.Close();
    return true;
}

}  // namespace

TFontData::TFontData() : mReader(ReadVirtualFile) {}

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
    const bool lastFile = name == kDefaultFontFile;
    const char* standIn = lastFile ? "the built-in font" : kDefaultFontFile;
    if (mReader && mReader(name, bytes)) {
        auto font = std::make_shared<TMvecFont>(std::move(bytes));
        if (font->GetDamage().empty()) return font;
        // A file that is no font, one cut short or one with a damaged glyph: its glyphs
        // cannot be trusted.
        WriteDbg("Font %s is damaged: %s; %s stands in", name.c_str(), font->GetDamage().c_str(), standIn);
        return Get(str(lastFile ? kBuiltInName : kDefaultFontFile));
    }
    // Said once per name: the stand-in is kept under the missing name.
    WriteDbg("Font %s is missing; %s stands in", name.c_str(), standIn);
    return Get(str(lastFile ? kBuiltInName : kDefaultFontFile));
}

TFontData& TFontData::GetCurrent() {
    static TFontData processFonts;
    return gCurrentFonts ? *gCurrentFonts : processFonts;
}

void TFontData::SetCurrent(TFontData* fonts) { gCurrentFonts = fonts; }

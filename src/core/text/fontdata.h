#pragma once
// TFontData: the font cache. One parsed font per requested name, loaded on first request
// and kept until the cache is destroyed. A name that cannot be read falls back to
// "fonts/default.mvec" and then to the built-in font; the fallback is cached under the
// requested name, so the files are asked only once per name. Names that fall back share
// the one fallback font (face names can come from text a player typed, so each must not
// cost a copy of a whole font).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/foundation/str.h"
#include "core/text/mvecfont.h"

class TFontData {
public:
    // Reads a whole file by virtual name; false when it cannot be opened.
    using TReader = std::function<bool(const str& name, std::vector<uint8_t>& bytes)>;

    // The name of the built-in font, which never touches the files.
    static const char* const kBuiltInName;     // "__DEFAULT"
    static const char* const kDefaultFontFile;  // "fonts/default.mvec"

    TFontData();
    ~TFontData();
    TFontData(const TFontData&) = delete;
    TFontData& operator=(const TFontData&) = delete;

    // The cached font for the name, loaded on first request; never null.
    TMvecFont* GetMvec(const str& name);

    // Where fonts are read from (the virtual files by default). Tests count reads here.
    void SetReader(TReader reader) { mReader = std::move(reader); }

    // The cache text drawing uses: the one the platform installed, else a process-wide one.
    static TFontData& GetCurrent();
    // Installs the platform's cache (null: back to the process-wide one).
    static void SetCurrent(TFontData* fonts);

private:
    std::shared_ptr<TMvecFont> Get(const str& name);
    std::shared_ptr<TMvecFont> Load(const str& name);

    std::map<str, std::shared_ptr<TMvecFont>> mFonts;
    TReader mReader;
};

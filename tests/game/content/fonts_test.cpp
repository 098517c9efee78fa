// The fonts under assets/ (made by tools/make-fonts.sh) draw every letter of Latin-1 and
// Latin Extended-A, so that a player's name such as "Zoë" or "Łódź" shows as typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/text/mvecfont.h"

namespace {

std::unique_ptr<TMvecFont> Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_unique<TMvecFont>(std::move(bytes));
}

TEST(GameFonts, DrawEveryLetterOfLatin1AndLatinExtendedA) {
    const std::filesystem::path assets = std::filesystem::path(KX_SOURCE_DIR) / "assets";
    for (const char* name : {"fonts/default.mvec", "HiddenObject/UI/Font/arial.mvec", "HiddenObject/UI/Font/times.mvec",
                             "HiddenObject/UI/Font/font3.mvec", "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec"}) {
        std::unique_ptr<TMvecFont> font = Load(assets / name);
        ASSERT_TRUE(font->IsUsable()) << name;
        EXPECT_EQ(font->GetDamage(), "") << name;  // the check for damage passes every real font
        int missing = 0;
        for (unsigned code = 0xA1; code <= 0x17F; ++code) {
            if (code == 0xAD) continue;  // the soft hyphen draws nothing
            const int index = font->GetGlyphIndex(code);
            const bool drawn = index >= 0 && font->GetGlyphAdvance(index) > 0 && font->GetGlyphDataSize(index) > 1;
            if (!drawn && ++missing <= 3) ADD_FAILURE() << name << " cannot draw U+" << std::hex << code;
        }
        EXPECT_EQ(missing, 0) << name;
    }
}

}  // namespace

/*
 * Builds small font images in memory, damages some of them, and checks what TMvecFont reports and
 * which font TFontData hands out for a name. The images come from BuildMvec or BoxFont: a 12-byte
 * header, an 18-byte table entry for each glyph, then the glyph programs. The font tests edit
 * bytes at offsets worked out from that layout, so a change of format breaks them here first. The
 * cache tests mostly replace file access with a recording reader, which shows both the font
 * returned and the reads it took. A reader has to be installed before the first GetMvec call that
 * should use it.
 */
#include "core/text/mvecfont.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/platform/file.h"
#include "core/text/fontdata.h"
#include "support/mvec_builder.h"
#include "support/test_support.h"

using kxtest::BuildMvec;
using kxtest::GlyphProgram;
using kxtest::MvecGlyph;

namespace {

// The shortest valid program, a lone end byte (0x08), for glyphs where only the table values
// matter.
std::vector<uint8_t> Empty() { return GlyphProgram().End().Bytes(); }

}  // namespace

TEST(MvecFont, BuiltInFontCoversTheCodeRanges) {
    std::unique_ptr<TMvecFont> font(TMvecFont::CreateDefault());
    EXPECT_EQ(font->GetGlyphCount(), 597);
    EXPECT_EQ(font->GetGlyphIndex(0x20), 0);
    EXPECT_EQ(font->GetGlyphIndex(0x2183), 596);
    EXPECT_EQ(font->GetGlyphIndex(0x7F), -1);
    EXPECT_EQ(font->GetGlyphIndex(0x00A0), 95);
    // Indexes follow the codes without a gap here: 0x141 - 0xA1 is 160, so the index is 96 + 160 =
    // 256.
    EXPECT_EQ(font->GetGlyphIndex(0x0141), 96 + 0x141 - 0xA1);  // Latin Extended-A follows Latin-1
    EXPECT_EQ(font->GetGlyphIndex(0x0180), -1);
    EXPECT_TRUE(font->IsUsable());
    // Capitals stand about 0.73 em (93 units) above the baseline; 'A' advances under an em.
    EXPECT_NEAR(font->GetAscent(), 93.3f, 1.0f);
    EXPECT_GT(font->GetDescent(), 20.0f);
    int a = font->GetGlyphIndex('A');
    EXPECT_GT(font->GetGlyphAdvance(a), 70.0f);
    EXPECT_LT(font->GetGlyphAdvance(a), 128.0f);
    // The space glyph is the empty program.
    ASSERT_NE(font->GetGlyphData(0), nullptr);
    EXPECT_EQ(font->GetGlyphData(0)[0], 0x08);
}

TEST(MvecFont, OutOfTableIndexesGiveNeutralValues) {
    std::unique_ptr<TMvecFont> font(TMvecFont::CreateDefault());
    // One below the table, the first index past its end (597 glyphs end at 596), and one far
    // beyond.
    for (int index : {-1, 597, 100000}) {
        EXPECT_EQ(font->GetGlyphAdvance(index), 0.0f);
        EXPECT_EQ(font->GetGlyphMinX(index), 0.0f);
        EXPECT_EQ(font->GetGlyphMaxX(index), 0.0f);
        // The neutral scale is 1, not 0, so multiplying by it leaves a height unchanged.
        EXPECT_EQ(font->GetGlyphScaleY(index), 1.0f);
        EXPECT_EQ(font->GetGlyphData(index), nullptr);
        EXPECT_EQ(font->GetGlyphDataSize(index), 0u);
    }
    EXPECT_FLOAT_EQ(font->GetLinePercent(), 0.8f);
    // True asks for the part of the leading above the text, which gets three quarters of it; the
    // part below gets one quarter.
    EXPECT_FLOAT_EQ(font->GetLeading(true), 3 * font->GetLeading(false));
    // A quarter on top of the text height agrees with text filling 0.8 of the line, as 1 / 0.8 =
    // 1.25.
    EXPECT_FLOAT_EQ(font->GetLeading(true) + font->GetLeading(false),
                    (font->GetAscent() + font->GetDescent()) * 0.25f);
}

TEST(MvecFont, AscentAndDescentRules) {
    // '_' and a glyph above code 127 reach lowest, but only 'g' sets the descent.
    auto image = BuildMvec({{'W', 0, 10, -100, 0, 10, Empty()},
                            {'_', 0, 10, 0, 60, 10, Empty()},
                            {'g', 0, 10, -50, 25, 10, Empty()},
                            {0xE7, 0, 10, -50, 70, 10, Empty()}});
    TMvecFont font(image);
    EXPECT_FLOAT_EQ(font.GetAscent(), 100.0f);
    EXPECT_FLOAT_EQ(font.GetDescent(), 25.0f);
    // Line box: leading (125 x 0.25) split 3:1 -> reaches 100 + 23.4375 up, 25 + 7.8125 down.
    EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('g')), 1.0f);
    // A glyph that reaches below the line box is squeezed to fit: 32.8125 / 70 is about 0.47. 'g'
    // reaches down only 25 of the 32.8125, so it keeps its scale of 1.
    EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex(0xE7)), 32.8125f / 70.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('_')), 32.8125f / 60.0f);

    // Without 'W' the ascent is 0; the font cannot lay out text with nothing above.
    TMvecFont noW(BuildMvec({{'g', 0, 10, -50, 0, 10, Empty()}}));
    // 'g' itself reaches 50 units up, but that does not count towards the ascent.
    EXPECT_EQ(noW.GetAscent(), 0.0f);
    EXPECT_FALSE(noW.IsUsable());
}

TEST(MvecFont, DamagedImagesAreBounded) {
    auto good = BuildMvec({{'A', 0, 10, -10, 0, 10, GlyphProgram().Box(0, -10, 10, 0).End().Bytes()},
                           {'W', 0, 10, -10, 0, 10, Empty()}});
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        int glyphs;
    };
    // The header, one whole entry and 5 bytes of the second, 35 bytes in all. The entry that did
    // survive is not kept: a table is taken whole or not at all.
    auto truncatedTable = std::vector<uint8_t>(good.begin(), good.begin() + 12 + 18 + 5);
    auto wrongMagic = good;
    wrongMagic[3] = '5';
    auto hugeCount = good;
    // Bytes 4 and 5 belong to the glyph count. Set to 0xFF they claim far more 18-byte entries
    // than the image holds, so the count has to be checked against the size before any entry is
    // read.
    hugeCount[4] = 0xFF;
    hugeCount[5] = 0xFF;
    std::vector<Case> cases = {{"empty", {}, 0},
                               {"header only", {'M', 'V', 'C', '4'}, 0},
                               {"wrong magic", wrongMagic, 0},
                               {"count past the end", hugeCount, 0},
                               {"table cut short", truncatedTable, 0},
                               {"whole", good, 2}};
    for (const auto& c : cases) {
        TMvecFont font(c.image);
        EXPECT_EQ(font.GetGlyphCount(), c.glyphs) << c.what;
        if (c.glyphs == 0) {
            EXPECT_EQ(font.GetGlyphIndex('A'), -1) << c.what;
            EXPECT_EQ(font.GetAscent() + font.GetDescent(), 0.0f) << c.what;
            EXPECT_FALSE(font.IsUsable()) << c.what;
        }
    }

    // A program offset at or past the end of the image reads as the empty program; a valid
    // one is bounded by the end of the image.
    auto badOffset = good;
    // Bytes 14 and 15 of the first table entry, after the 12-byte header, belong to its program
    // offset; the new value lies far beyond this small image.
    badOffset[12 + 14] = 0xFF;
    badOffset[12 + 15] = 0xFF;
    TMvecFont font(badOffset);
    // One bad offset costs only that glyph its shape; the table and the other glyph stay.
    ASSERT_EQ(font.GetGlyphCount(), 2);
    ASSERT_EQ(font.GetGlyphDataSize(0), 1u);
    EXPECT_EQ(font.GetGlyphData(0)[0], 0x08);
    TMvecFont whole(good);
    EXPECT_EQ(whole.GetGlyphDataSize(1), 1u);  // the last program runs to the end
    // A size runs to the end of the image, not to the next program. Glyph 0's data therefore ends
    // where glyph 1's single byte does, and the end byte is what stops a reader sooner.
    EXPECT_EQ(whole.GetGlyphData(0) + whole.GetGlyphDataSize(0), whole.GetGlyphData(1) + 1);
}

// A font whose table reads but whose glyphs were damaged is told apart from a whole one:
// a file cut short, a flipped bit in an instruction or in a coordinate's high byte.
TEST(MvecFont, DamagedGlyphsAreFound) {
    const std::vector<uint8_t> whole = kxtest::BoxFont();
    std::unique_ptr<TMvecFont> builtIn(TMvecFont::CreateDefault());
    EXPECT_EQ(builtIn->GetDamage(), "");
    EXPECT_EQ(TMvecFont(whole).GetDamage(), "");
    // The glyph of 'A' (box 5..45 x -100..0): 04 x y 02 01 05 x y ... 08.
    TMvecFont box(whole);
    // Where the program of 'A' starts in the file. The programs follow the table, at 12 + 18 x 96
    // = 1740 for this font, and the pointer difference adds the distance from the first program to
    // that of 'A'. This holds only while glyph 0's program comes first.
    const size_t a = 12 + 18 * static_cast<size_t>(box.GetGlyphCount()) +
                     static_cast<size_t>(box.GetGlyphData(box.GetGlyphIndex('A')) - box.GetGlyphData(0));
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* why;  // empty: no damage
    };
    // Coordinates are two bytes, low byte first. Flipping the top bit of the high byte moves x by
    // 32768 steps, which the box check notices; flipping the lowest bit moves it by one step,
    // which passes as undamaged. In the last case byte 12 + 18 = 30 starts the second entry's
    // code, and codes have to ascend.
    const std::vector<Case> cases = {
        {"cut in half", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }, "lies past the end of the file"},
        {"cut inside the last glyph", [](std::vector<uint8_t>& f) { f.resize(f.size() - 3); }, "runs past the end"},
        {"an instruction flipped", [&](std::vector<uint8_t>& f) { f[a] ^= 0x80; }, "U+0041 holds a byte"},
        {"a coordinate's high byte flipped", [&](std::vector<uint8_t>& f) { f[a + 2] ^= 0x80; },
         "U+0041 draws far outside its box"},
        {"a coordinate's low bit flipped", [&](std::vector<uint8_t>& f) { f[a + 1] ^= 0x01; }, ""},
        {"codes out of order", [](std::vector<uint8_t>& f) { f[12 + 18] = 0x10; }, "out of order"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = whole;
        c.damage(image);
        TMvecFont font(image);
        // The empty case needs an exact comparison, because find("") succeeds on any string and
        // would hide a false report.
        if (*c.why == 0)
            EXPECT_EQ(font.GetDamage(), "") << c.what;
        else
            EXPECT_NE(font.GetDamage().find(c.why), std::string::npos) << c.what << ": " << font.GetDamage();
    }
}

TEST(MvecFont, IdsAreNeverReused) {
    auto image = kxtest::BoxFont();
    uint64_t first;
    {
        // The first font is gone before the second is made, so both may get the same address.
        // Anything cached by id must still tell them apart.
        TMvecFont a(image);
        first = a.GetId();
    }
    TMvecFont b(image);
    EXPECT_NE(b.GetId(), first);
}

// ---------------------------------------------------------------------------------------

namespace {

// Stands in for the file system: serves the files in the map and records each name asked for. The
// reader it returns keeps a pointer to this object, which therefore has to outlive the font
// cache's use of it.
struct CountingReader {
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> opened;
    TFontData::TReader Reader() {
        return [this](const str& name, std::vector<uint8_t>& out) {
            // Recorded before the lookup, so that failed attempts show up in the list too.
            opened.emplace_back(name.c_str());
            auto it = files.find(name.c_str());
            if (it == files.end()) return false;
            out = it->second;
            return true;
        };
    }
};

}  // namespace

TEST(FontData, MissingNameFallsBackOnceAndIsCached) {
    kxtest::DbgCapture dbg;
    CountingReader files;
    TFontData fonts;
    fonts.SetReader(files.Reader());
    TMvecFont* first = fonts.GetMvec("nofont.mvec");
    EXPECT_EQ(files.opened, (std::vector<std::string>{"nofont.mvec", "fonts/default.mvec"}));
    // The chain ends at the built-in font; each missing font is named with its stand-in.
    EXPECT_EQ(first->GetGlyphCount(), 597);
    EXPECT_EQ(dbg.Lines(), (std::vector<std::string>{"Font nofont.mvec is missing; fonts/default.mvec stands in",
                                                     "Font fonts/default.mvec is missing; the built-in font stands in"}));
    TMvecFont* second = fonts.GetMvec("nofont.mvec");
    // The result is remembered under the missing name itself, so asking again gives the same font
    // without a read or a message.
    EXPECT_EQ(second, first);
    EXPECT_EQ(files.opened.size(), 2u);
    EXPECT_EQ(dbg.Lines().size(), 2u);  // said once
}

TEST(FontData, ADamagedFontIsNamedAndTheStandInDraws) {
    kxtest::DbgCapture dbg;
    CountingReader files;
    files.files["fonts/default.mvec"] = kxtest::BoxFont();
    const std::vector<uint8_t> whole = kxtest::BoxFont();
    // 40 bytes hold the header, one entry and part of the next, far short of the 1740 that the
    // header and table need.
    files.files["cut.mvec"] = std::vector<uint8_t>(whole.begin(), whole.begin() + 40);
    files.files["text.mvec"] = std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    // Cut in half: the table reads whole, but the glyphs from 'A' on are gone.
    files.files["half.mvec"] = std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2);
    TFontData fonts;
    fonts.SetReader(files.Reader());
    for (const char* name : {"cut.mvec", "text.mvec", "half.mvec"}) {
        TMvecFont* font = fonts.GetMvec(name);
        // Same pointer, not just equal content: the damaged name is bound to the one shared
        // default font.
        EXPECT_EQ(font, fonts.GetMvec("fonts/default.mvec")) << name;
        EXPECT_TRUE(font->IsUsable()) << name;
    }
    // Damage to the table is reported for the font as a whole, damage to the programs by glyph.
    // The default font is whole, so no line mentions the built-in one.
    EXPECT_EQ(dbg.Lines(), (std::vector<std::string>{
                               "Font cut.mvec is damaged: no usable glyph table; fonts/default.mvec stands in",
                               "Font text.mvec is damaged: no usable glyph table; fonts/default.mvec stands in",
                               "Font half.mvec is damaged: the glyph U+0032 lies past the end of the file (cut short?); "
                               "fonts/default.mvec stands in"}));
}

TEST(FontData, FallbackChain) {
    CountingReader files;
    auto box = kxtest::BoxFont();
    files.files["fonts/default.mvec"] = box;
    // The list names the characters to leave out, so this font has no 'A'.
    files.files["mine.mvec"] = kxtest::BoxFont({'A'});
    TFontData fonts;
    fonts.SetReader(files.Reader());

    // Lacking a character is not damage: the font is returned as it is, and the cache does not
    // swap in the default for it.
    EXPECT_EQ(fonts.GetMvec("mine.mvec")->GetGlyphIndex('A'), -1);
    TMvecFont* fallback = fonts.GetMvec("other.mvec");
    EXPECT_EQ(fallback->GetGlyphCount(), 96);
    // Names that fall back share the fallback font, read once.
    files.opened.clear();
    EXPECT_EQ(fonts.GetMvec("third.mvec"), fallback);
    EXPECT_EQ(fonts.GetMvec("fonts/default.mvec"), fallback);
    // The unknown name is still tried once, but the default font behind it is not read again.
    EXPECT_EQ(files.opened, (std::vector<std::string>{"third.mvec"}));

    files.opened.clear();
    // This reserved name goes straight to the built-in font without asking the reader.
    TMvecFont* builtIn = fonts.GetMvec("__DEFAULT");
    EXPECT_TRUE(files.opened.empty());
    EXPECT_EQ(builtIn->GetGlyphCount(), 597);
}

TEST(FontData, CurrentCacheCanBeInstalled) {
    TFontData mine;
    TFontData::SetCurrent(&mine);
    EXPECT_EQ(&TFontData::GetCurrent(), &mine);
    // The installed cache is a local of this test, so it has to be taken out before it goes out of
    // scope; GetCurrent then refers to a different one.
    TFontData::SetCurrent(nullptr);
    EXPECT_NE(&TFontData::GetCurrent(), &mine);
}

TEST(FontData, ReadsThroughTheVirtualFiles) {
    // The file system is reached through static calls and so is shared by the whole process;
    // shutting it down at both ends brackets this test's use of it.
    TFile::ShutDownFileSystem();
    auto box = kxtest::BoxFont();
    TFile::AddMemoryFile("fonts/box.mvec", box.data(), box.size());
    // No reader is set, so names are looked up through TFile, where the memory file was added.
    TFontData fonts;
    EXPECT_EQ(fonts.GetMvec("fonts/box.mvec")->GetGlyphCount(), 96);
    // Neither this name nor fonts/default.mvec was added, so the chain runs through to the
    // built-in font's 597 glyphs.
    EXPECT_EQ(fonts.GetMvec("fonts/none.mvec")->GetGlyphCount(), 597);
    TFile::ShutDownFileSystem();
}

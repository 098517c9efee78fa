#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "core/text/fontdata.h"
#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"
#include "core/text/textgraphic.h"
#include "support/mvec_builder.h"
#include "support/test_support.h"

namespace {

// Installs a font cache whose files are: "box.mvec" (the box font without U+00E9),
// "fonts/default.mvec" (the box font with it, but without 'q') and "empty.mvec" (not a
// font). At size 16 one box glyph advances 5 pixels and the first glyph of a line sits at
// 2 quarter pixels.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        mFiles["box.mvec"] = kxtest::BoxFont({0xE9});
        mFiles["fonts/default.mvec"] = kxtest::BoxFont({'q'});
        mFiles["empty.mvec"] = {'n', 'o', 'p', 'e'};
        mFonts.SetReader([this](const str& name, std::vector<uint8_t>& out) {
            auto it = mFiles.find(name.c_str());
            if (it == mFiles.end()) return false;
            out = it->second;
            return true;
        });
        TFontData::SetCurrent(&mFonts);
    }
    void TearDown() override {
        TFontData::SetCurrent(nullptr);
        TTextGraphic::mLegacyLineWrap = false;
    }

    std::unique_ptr<TTextGraphic, void (*)(TTextGraphic*)> Make(const char* text, unsigned width = 100,
                                                                 unsigned flags = 0, unsigned height = 100) {
        return {TTextGraphic::Create(text, width, height, flags, "box.mvec", 16, TColor(1, 1, 1, 1)),
                TTextGraphic::Destroy};
    }

    // The characters of each line, tags and all, from the runs' byte ranges.
    static std::vector<std::string> LineTexts(const TTextGraphic& g) {
        std::vector<std::string> out;
        std::string text = g.GetText().c_str();
        for (const auto& line : g.GetLines()) {
            std::string s;
            for (const auto& run : line->mRuns)
                if (run.mLast >= run.mFirst) s += text.substr(size_t(run.mFirst), size_t(run.mLast - run.mFirst + 1));
            out.push_back(s);
        }
        return out;
    }

    std::map<std::string, std::vector<uint8_t>> mFiles;
    TFontData mFonts;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(Layout, Wrapping) {
    struct Case {
        const char* text;
        unsigned width;
        bool legacy;
        Lines lines;
    };
    const Case cases[] = {
        // Five glyphs fit in 30 pixels; the sixth overflows.
        {"aaa bbb ccc", 30, false, {"aaa", "bbb", "ccc"}},
        {"aaaaaaaa", 30, false, {"aaaaa", "aaa"}},
        {"aaaaaaaa", 30, true, {"aaaaaa", "aa"}},
        // The first character of a line always stays on it.
        {"ab", 3, false, {"a", "b"}},
        // A blank at the start of a line is no place to break.
        {" aaaaaaa", 30, false, {" aaaa", "aaa"}},
        {"ab\ncd", 100, false, {"ab\n", "cd"}},
        {"ab<br>cd", 100, false, {"ab<br>", "cd"}},
        {"aaaa <b>bbbb</b>", 30, false, {"aaaa", "bbbb"}},
    };
    for (const auto& c : cases) {
        TTextGraphic::mLegacyLineWrap = c.legacy;
        auto g = Make(c.text, c.width);
        EXPECT_EQ(LineTexts(*g), c.lines) << c.text;
    }
}

TEST_F(Layout, WrapAtBlankRestoresTheMarkupState) {
    // The font tag after the blank is read again on the next line, not twice.
    auto g = Make("aaaa <font size=\"20\">bbbb</font> c", 30);
    ASSERT_EQ(g->GetLineCount(), 3);
    EXPECT_EQ(g->GetLines()[1]->mHeight, 20);
    EXPECT_EQ(g->GetLines()[2]->mHeight, 16);
}

TEST_F(Layout, Alignment) {
    struct Case {
        const char* text;
        unsigned flags;
        std::vector<int> anchors;
        std::vector<float> shifts;
    };
    // "ab": pen 2 + 2 x 20 quarter pixels, 10 pixels; the left offset adds 2/4 + 0.5.
    const Case cases[] = {
        {"ab", 0, {0}, {1.0f}},
        {"ab", TTextGraphic::kCentre, {50}, {-4.0f}},
        {"ab", TTextGraphic::kRight, {99}, {-9.0f}},
        {"<center>ab", 0, {50}, {-4.0f}},
        {"ab<center>cd", 0, {0, 50}, {1.0f, -4.0f}},
        {"<right>ab</right>cd", 0, {99, 0}, {-9.0f, 1.0f}},
        {"<left>ab", TTextGraphic::kRight, {0}, {1.0f}},
    };
    for (const auto& c : cases) {
        auto g = Make(c.text, 100, c.flags);
        ASSERT_EQ(g->GetLineCount(), int(c.anchors.size())) << c.text;
        for (size_t i = 0; i < c.anchors.size(); ++i) {
            EXPECT_EQ(g->GetLines()[i]->mXAnchor, c.anchors[i]) << c.text << " line " << i;
            EXPECT_FLOAT_EQ(g->GetLines()[i]->mXShift, c.shifts[i]) << c.text << " line " << i;
        }
    }
    auto middle = Make("ab", 100, TTextGraphic::kVCentre);
    EXPECT_EQ(middle->GetVerticalAnchor(), 50);
    EXPECT_FLOAT_EQ(middle->GetVerticalShift(), -8.0f);
    auto bottom = Make("ab\ncd", 100, TTextGraphic::kBottom);
    EXPECT_EQ(bottom->GetVerticalAnchor(), 100);
    EXPECT_FLOAT_EQ(bottom->GetVerticalShift(), -32.0f);
}

TEST_F(Layout, RunsSwitchToTheFallbackFont) {
    auto g = Make("a\xC3\xA9" "b");
    ASSERT_EQ(g->GetLineCount(), 1);
    const auto& runs = g->GetLines()[0]->mRuns;
    ASSERT_EQ(runs.size(), 3u);
    TMvecFont* box = mFonts.GetMvec("box.mvec");
    TMvecFont* fallback = mFonts.GetMvec("fonts/default.mvec");
    EXPECT_EQ(runs[0].mFont, box);
    EXPECT_EQ(runs[1].mFont, fallback);
    EXPECT_EQ(runs[1].mNamedFont, box);
    EXPECT_EQ(runs[2].mFont, box);
    EXPECT_EQ(runs[2].mStartX, runs[1].mEndX);

    // A character neither font has is skipped: two glyphs advance the pen.
    auto skipped = Make("a\xE4\xB8\x80" "b");
    ASSERT_EQ(skipped->GetLines()[0]->mRuns.size(), 1u);
    EXPECT_EQ(skipped->GetLines()[0]->mRuns[0].mEndX, 42 / 4);
}

TEST_F(Layout, EmptyFontIsTreatedAsMissing) {
    kxtest::DbgCapture log;
    auto g = TTextGraphic::Create("ab", 100, 100, 0, "empty.mvec", 16, TColor(1, 1, 1, 1));
    // The font file is named as damaged when it is read; the stand-in draws the text.
    EXPECT_TRUE(log.Contains("Font empty.mvec is damaged: no usable glyph table; fonts/default.mvec stands in"))
        << log.Joined();
    ASSERT_EQ(g->GetLineCount(), 1);
    const auto& run = g->GetLines()[0]->mRuns[0];
    EXPECT_EQ(run.mFont, mFonts.GetMvec("fonts/default.mvec"));
    EXPECT_FLOAT_EQ(run.mScale, 0.4f);
    TTextGraphic::Destroy(g);
}

TEST_F(Layout, TextIsReadWithinItsBounds) {
    struct Case {
        const char* text;
        int endX;  // pixels of the single run
        int chars;
    };
    const Case cases[] = {
        {"a<b", (2 + 60) / 4, 3},          // an unclosed '<' is a character
        {"a\\<b>c", (2 + 100) / 4, 5},      // a backslash keeps '<' from starting a tag
        {"ab\\", (2 + 60) / 4, 3},          // a backslash at the very end is itself
        {"ab\xE2\x82", (2 + 40) / 4, 2},    // a UTF-8 sequence cut by the end is skipped
        {"a\xF0", (2 + 20) / 4, 1},
    };
    for (const auto& c : cases) {
        auto g = Make(c.text);
        ASSERT_EQ(g->GetLineCount(), 1) << c.text;
        ASSERT_EQ(g->GetLines()[0]->mRuns.size(), 1u) << c.text;
        EXPECT_EQ(g->GetLines()[0]->mRuns[0].mEndX, c.endX) << c.text;
        EXPECT_FALSE(g->GetLines()[0]->mRuns[0].mBold) << c.text;
    }
}

TEST_F(Layout, LineHeightsAndItalicShift) {
    auto g = Make("ab\n\ncd<br pad=\"4\">e");
    ASSERT_EQ(g->GetLineCount(), 4);
    EXPECT_EQ(g->GetLines()[1]->mHeight, 16);  // an empty line keeps its font's height
    EXPECT_EQ(g->GetLines()[2]->mHeight, 20);
    EXPECT_EQ(g->GetTotalHeight(), 16 + 16 + 20 + 16);
    // Baseline: scale x (ascent + top leading) = 0.4 x (100 + 24) quarter pixels.
    EXPECT_EQ(g->GetLines()[0]->mBaseline, int(0.4f * 124));

    auto italic = Make("a<i>b</i>c");
    const auto& runs = italic->GetLines()[0]->mRuns;
    ASSERT_EQ(runs.size(), 3u);
    // Italic starts: the pen moves by scale / 3 x descent; italic ends: by scale / 3 x ascent.
    EXPECT_EQ(runs[1].mStartX, (2 + 20) / 4);
    EXPECT_EQ(runs[1].mEndX, int(std::lround(22 + 0.4f / 3 * 28 + 20)) / 4);
    EXPECT_EQ(runs[2].mEndX, int(std::lround(22 + 0.4f / 3 * 28 + 20 + 0.4f / 3 * 100 + 20)) / 4);
}

TEST_F(Layout, PickRolloverAndScroll) {
    auto g = Make("<a id=\"one\">ab</a> cd");
    // Run "ab" from 0 to 10 pixels, shifted by 1.
    EXPECT_EQ(g->Pick(TPoint(5, 5), 0), str("one"));
    EXPECT_EQ(g->Pick(TPoint(1, 15), 0), str("one"));
    EXPECT_EQ(g->Pick(TPoint(0, 5), 0), str());
    EXPECT_EQ(g->Pick(TPoint(15, 5), 0), str());
    EXPECT_EQ(g->Pick(TPoint(5, 16), 0), str());
    EXPECT_EQ(g->Pick(TPoint(5, -2), 2), str("one"));  // the spacing above counts

    EXPECT_FALSE(g->Rollover(nullptr, 0));
    TPoint p(5, 5);
    EXPECT_TRUE(g->Rollover(&p, 0));
    EXPECT_FALSE(g->Rollover(&p, 0));
    EXPECT_EQ(g->GetRollover(), str("one"));
    EXPECT_TRUE(g->Rollover(nullptr, 0));

    auto five = Make("a\nb\nc\nd\ne", 100, 0, 50);
    EXPECT_EQ(five->GetMaxScroll(1.0f, 0), 2);  // 16, 32, 48, 64 > 50 at line 1
    EXPECT_EQ(five->GetMaxScroll(1.0f, 4), 3);  // 20, 40, 60 > 50 at line 2
    EXPECT_EQ(five->GetMaxScroll(0.5f, 0), 0);  // all fit
    EXPECT_EQ(Make("")->GetMaxScroll(1.0f, 0), 0);

    TRect r;
    five->GetTextBounds(&r, 1.0f);
    EXPECT_EQ(r, TRect(1, 0, 6, 80));
    five->SetScroll(4);
    EXPECT_EQ(five->Pick(TPoint(3, 5), 0), str());
}

TEST_F(Layout, SettersLayOutAgainOnlyOnChange) {
    auto g = Make("aaaaaaaa", 30);
    EXPECT_EQ(g->GetLineCount(), 2);
    g->SetTextRect(100, 100);
    EXPECT_EQ(g->GetLineCount(), 1);
    g->SetLineHeight(32);
    EXPECT_EQ(g->GetTotalHeight(), 32);
    g->SetText("a\nb");
    EXPECT_EQ(g->GetLineCount(), 2);
    g->SetFont(nullptr);
    EXPECT_EQ(g->GetLines()[0]->mRuns[0].mFont->GetGlyphCount(), 597);
    EXPECT_EQ(g->GetFont(), str());
}

// ---------------------------------------------------------------------------------------

namespace {

// Fonts read from the repository's assets folder.
bool ReadAsset(const str& name, std::vector<uint8_t>& out) {
    std::ifstream f(std::string(KX_SOURCE_DIR) + "/assets/" + name.c_str(), std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Height() const { return bottom - top + 1; }
};

InkBox Ink(const std::vector<uint8_t>& px, int w, int x0, int x1, int h) {
    InkBox b;
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x)
            if (px[(size_t(y) * w + x) * 4 + 3]) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace

TEST(TextDraw, MarkedUpTextInTwoFontsAndSizes) {
    TFontData fonts;
    fonts.SetReader(ReadAsset);
    TFontData::SetCurrent(&fonts);
    auto* g = TTextGraphic::Create(
        "Hello <font size=\"40\" face=\"HiddenObject/UI/Font/times.mvec\" color=\"#ff0000\">World</font>",
        400, 80, 0, "HiddenObject/UI/Font/arial.mvec", 20, TColor(1, 1, 1, 1));
    g->SetCopyFlags(true, false);
    const int w = 400, h = 80;
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    TKxPixelTarget target{px.data(), w, h, w * 4, nullptr};
    TKxMiniVecDraw raster;
    g->DrawWith(raster, TVec2(0, 0), h, 1.0f, 0, 1.0f, &target);
    ASSERT_EQ(g->GetLineCount(), 1);
    const auto& runs = g->GetLines()[0]->mRuns;
    ASSERT_EQ(runs.size(), 2u);
    int split = runs[1].mStartX;
    InkBox hello = Ink(px, w, 0, split, h), world = Ink(px, w, split, w, h);
    // Both words stand on one baseline; capitals are about 0.73 em, and the em is
    // 0.8 x size / (ascent + descent) x 128 units.
    EXPECT_EQ(hello.bottom, world.bottom);
    EXPECT_NEAR(hello.Height(), 20 * 0.8 * 93.3 / 123.5, 2);
    EXPECT_NEAR(world.Height(), 40 * 0.8 * 93.3 / 123.5, 3);
    EXPECT_GT(world.right - world.left, 2 * (hello.right - hello.left) * 9 / 10);
    // "World" is red, "Hello" white.
    auto at = [&](int x, int y) { return &px[(size_t(y) * w + x) * 4]; };
    bool red = false, white = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            if (p[3] == 255 && x >= split) red |= p[2] == 255 && p[1] == 0;
            if (p[3] == 255 && x < split) white |= p[0] == 255 && p[1] == 255 && p[2] == 255;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
    TTextGraphic::Destroy(g);
    TFontData::SetCurrent(nullptr);
}

TEST(TextDraw, UnderlineAndCursorBars) {
    TFontData fonts;
    TFontData::SetCurrent(&fonts);
    const int w = 200, h = 40;
    auto draw = [&](const char* text) {
        auto* g = TTextGraphic::Create(text, w, h, 0, nullptr, 20, TColor(1, 1, 1, 1));
        g->SetCopyFlags(true, false);
        std::vector<uint8_t> px(size_t(w) * h * 4, 0);
        TKxPixelTarget target{px.data(), w, h, w * 4, nullptr};
        TKxMiniVecDraw raster;
        g->DrawWith(raster, TVec2(0, 0), h, 1.0f, 0, 1.0f, &target);
        TTextGraphic::Destroy(g);
        return px;
    };
    auto plain = draw("iiii"), underlined = draw("<u>iiii</u>"), cursor = draw("<cursor>");
    InkBox a = Ink(plain, w, 0, w, h), b = Ink(underlined, w, 0, w, h), c = Ink(cursor, w, 0, w, h);
    EXPECT_GT(b.bottom, a.bottom + 1);           // the bar lies under the baseline
    EXPECT_GE(b.right - b.left, a.right - a.left);
    EXPECT_GT(c.Height(), 12);                    // ascent to descent
    EXPECT_LE(c.right - c.left, 2);               // 3 quarter pixels wide
    TFontData::SetCurrent(nullptr);
}

/*
 * Feeds markup tags to TTextState and checks what they leave behind. Lasting effects such as
 * style, font, link, outline and alignment stay in the state and build up from tag to tag, so the
 * order of the Parse() calls within a test matters. One-time effects such as line breaks, padding,
 * tab stops and the cursor come back in the TTagResult instead.
 */
#include "core/text/textstate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The font set here is entry 0 of the font stack, the one closing tags fall back to.
TTextState Fresh() {
    TTextState s;
    s.Reset("face", 16, TColor(0, 0, 1, 1));
    return s;
}

bool Parse(TTextState& s, const char* tag, TTextState::TTagResult* r = nullptr) {
    TTextState::TTagResult local;
    return s.ParseTag(tag, std::strlen(tag), r ? r : &local);
}

}  // namespace

TEST(TextState, TagsMatchByPrefixInAnyCase) {
    struct Case {
        const char* tag;
        bool bold, italic, underline;
    };
    // Blanks around the tag name are skipped, and an unknown tag such as <zzz> still succeeds and
    // is consumed, but changes no style.
    const Case cases[] = {
        {"<b>", true, false, false},  {"<B>", true, false, false},    {"<bold>", true, false, false},
        {"<I>", false, true, false},  {"<u>", false, false, true},     {"< b >", true, false, false},
        {"<zzz>", false, false, false},
    };
    for (const auto& c : cases) {
        TTextState s = Fresh();
        TTextState::TTagResult r;
        ASSERT_TRUE(Parse(s, c.tag, &r)) << c.tag;
        // The count includes both angle brackets: 3 for "<b>", 5 for "<zzz>".
        EXPECT_EQ(r.mConsumed, int(std::strlen(c.tag))) << c.tag;
        EXPECT_EQ(s.mBold, c.bold) << c.tag;
        EXPECT_EQ(s.mItalic, c.italic) << c.tag;
        EXPECT_EQ(s.mUnderline, c.underline) << c.tag;
        EXPECT_FALSE(r.mLineBreak) << c.tag;
    }
}

TEST(TextState, FontColoursAndAttributes) {
    TTextState s = Fresh();
    ASSERT_TRUE(Parse(s, "<FONT Size=\"20\" COLOR=\"#FF8000\" face=\"Mine.mvec\">"));
    EXPECT_EQ(s.mFontIndex, 1);
    EXPECT_EQ(s.Font().mSize, 20);
    EXPECT_EQ(s.Font().mFace, str("Mine.mvec"));
    // Six digits leave alpha at 1; 0x80 is 128, hence 128 / 255 for green.
    EXPECT_EQ(s.Font().mColor, TColor(1, 128 / 255.0f, 0, 1));

    // With or without '#' the colour is the same; eight digits carry alpha.
    TTextState t = Fresh();
    Parse(t, "<font color='ff8000'>");
    EXPECT_EQ(t.Font().mColor, s.Font().mColor);
    Parse(t, "<font color=\"#11223344\">");
    EXPECT_EQ(t.Font().mColor, TColor(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f));
    // Two fonts were pushed but three are closed: the extra close leaves the index at 0.
    Parse(t, "</font>");
    Parse(t, "</font>");
    Parse(t, "</font>");
    EXPECT_EQ(t.mFontIndex, 0);
    EXPECT_EQ(t.Font().mSize, 16);

    // Values keep their case only up to the first blank inside them.
    Parse(t, "<A id=\"Hello World\" color=\"#00ff00\">");
    EXPECT_EQ(t.mLinkId, str("Hello world"));
    EXPECT_EQ(t.mLinkColor, TColor(0, 1, 0, 1));
    Parse(t, "</a>");
    EXPECT_EQ(t.mLinkId, str());
    // Closing a link also returns the link colour to that of the current font.
    EXPECT_EQ(t.mLinkColor, t.Font().mColor);

    // An outline without a size gets 2; the closing tag sets it to 0.
    Parse(t, "<outline color=\"#ff0000\">");
    EXPECT_EQ(t.mOutlineSize, 2.0f);
    Parse(t, "<outline size=\"3\">");
    EXPECT_EQ(t.mOutlineSize, 3.0f);
    Parse(t, "</outline>");
    EXPECT_EQ(t.mOutlineSize, 0.0f);
}

TEST(TextState, BreaksAlignmentTabsAndCursor) {
    TTextState s = Fresh();
    TTextState::TTagResult r;
    Parse(s, "<br pad=\"4\">", &r);
    EXPECT_TRUE(r.mLineBreak);
    EXPECT_EQ(r.mPadding, 4);
    Parse(s, "</p>", &r);
    EXPECT_TRUE(r.mLineBreak);
    Parse(s, "<center>", &r);
    EXPECT_TRUE(r.mLineBreak && r.mAlignChanged);
    EXPECT_EQ(s.Alignment(), 1);
    Parse(s, "<right>", &r);
    EXPECT_EQ(s.Alignment(), 2);
    // The two pushes are undone by the first two closes, back to the base alignment of -1.
    Parse(s, "</right>", &r);
    Parse(s, "</center>", &r);
    Parse(s, "</left>", &r);  // never below the first entry
    EXPECT_EQ(s.Alignment(), -1);
    Parse(s, "<tab pos=\"10\">", &r);
    EXPECT_EQ(r.mTabPos, 40);
    Parse(s, "<cursor>", &r);
    EXPECT_TRUE(r.mCursor);

    // An unclosed '<' is not a tag.
    EXPECT_FALSE(Parse(s, "<b and no end"));
    EXPECT_FALSE(s.mBold);

    // The stacks hold 32 entries; deeper pushes keep the last one current.
    for (int i = 0; i < 40; ++i) Parse(s, "<font size=\"9\">");
    EXPECT_EQ(s.mFontIndex, TTextState::kStackDepth - 1);
    for (int i = 0; i < 40; ++i) Parse(s, "<center>");
    EXPECT_EQ(s.mAlignIndex, TTextState::kStackDepth - 1);
}

TEST(TextState, GetAttributeIsBoundedByItsBuffer) {
    char small[4];
    std::memset(small, 'x', sizeof(small));
    // Four bytes hold three characters and the terminator, so the value is cut to "abc" and the
    // call still succeeds. The name "id" is found without a blank before it.
    EXPECT_TRUE(TTextState::GetAttribute("<aid=\"abcdefgh\">", "id", small, sizeof(small)));
    EXPECT_STREQ(small, "abc");
    char out[16];
    EXPECT_TRUE(TTextState::GetAttribute("<aid='single'>", "id", out, sizeof(out)));
    EXPECT_STREQ(out, "single");
    // An unclosed quote, an absent attribute and a zero-length buffer each give false.
    EXPECT_FALSE(TTextState::GetAttribute("<aid=\"open>", "id", out, sizeof(out)));
    EXPECT_FALSE(TTextState::GetAttribute("<a>", "id", out, sizeof(out)));
    EXPECT_FALSE(TTextState::GetAttribute("<aid=\"x\">", "id", out, 0));

    // Long tags are cut to 128 characters without harm.
    std::string longTag = "<font face=\"" + std::string(300, 'f') + "\">";
    TTextState s = Fresh();
    TTextState::TTagResult r;
    EXPECT_TRUE(s.ParseTag(longTag.c_str(), longTag.size(), &r));
    // The count covers all 314 characters, not just the part kept, so a caller can step past the
    // whole tag.
    EXPECT_EQ(r.mConsumed, int(longTag.size()));
}

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/render/recording_handler.h"
#include "core/script/luatable.h"
#include "core/text/textgraphic.h"
#include "core/window/windowstyle.h"
#include "core/window/window_fixture.h"
#include "game/shell/creditline.h"
#include "game/shell/credits.h"

using kxtest::Std;

TEST(CreditLineTest, BlanksGoAndBracketsBecomeHeadings) {
    struct Case {
        const char* line;
        std::string expected;
    };
    const Case cases[] = {
        {"  \tProducer \t ", "Producer\n"},
        {"[Art]", "<b><font color='ffffffff'  size = '0'>Art</font></b>\n"},
        {" a [b] c ", "a <b><font color='ffffffff'  size = '0'>b</font></b> c\n"},
        {"", "\n"},
        {" \t ", "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Std(CreditLine(c.line, "ffffffff", 0)), c.expected) << c.line;
    EXPECT_EQ(Std(CreditLine("[X]", "ff0000ff", 28)), "<b><font color='ff0000ff'  size = '28'>X</font></b>\n");
}

struct CreditsFileTest : RecordingAssetTest {};

TEST_F(CreditsFileTest, TwoPartLinesFillTheSideColumnsAndLineBreaksOfAnyKindEndALine) {
    // CR LF, a lone CR and LF all end a line; the last line has no break and keeps its
    // last character.
    Put("credits.txt", std::string("Design | Ann \r\n[Music]\rSound|Bob\nThe End"));
    TCredits::Columns c = TCredits::ReadColumns("credits.txt", "ffffffff", 0);
    EXPECT_EQ(Std(c.left), "\nDesign\n\nSound\n\n");
    EXPECT_EQ(Std(c.right), "\nAnn\n\nBob\n\n");
    EXPECT_EQ(Std(c.centre), "\n\n<b><font color='ffffffff'  size = '0'>Music</font></b>\n\nThe End\n");
}

TEST_F(CreditsFileTest, AMissingFileGivesBlankColumnsAndALogLine) {
    TCredits::Columns c = TCredits::ReadColumns("nothing.txt", "ffffffff", 0);
    EXPECT_EQ(Std(c.left), "\n");
    EXPECT_EQ(Std(c.centre), "\n");
    EXPECT_TRUE(dbg.Contains("nothing.txt")) << dbg.Joined();
}

TEST(CreditsScrollTest, OffsetTable) {
    struct Case {
        uint32_t elapsed, pause, period;
        int height;
        float adjustment, expected;
    };
    const Case cases[] = {
        {500, 1000, 10000, 1000, 1.0f, 0},      // still in the pause
        {6000, 1000, 10000, 1000, 1.0f, 500},   // half a period after the pause
        {11000, 1000, 10000, 1000, 1.0f, 0},    // one whole period: back at the start
        {6000, 1000, 10000, 1000, 0.0f, 0},     // adjustment 0: never moves
        {6000, 1000, 10000, 1000, 0.5f, 250},
        {6000, 0, 0, 1000, 1.0f, 0},            // a period of 0 stands still
        // 599999 ms of a 600000 ms period over 20000 pixels passes 32 bits in the product.
        {599999, 0, 600000, 20000, 1.0f, 19999.967f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TCredits::ScrollOffset(c.elapsed, c.pause, c.period, c.height, c.adjustment), c.expected, 0.01)
            << c.elapsed << " " << c.period;
}

// Lines fade in and out over two lines' height at the box's edges (at most a quarter of a
// short box each), and stand at full strength between.
TEST(CreditsScrollTest, LinesFadeAtTheBoxEdges) {
    EXPECT_EQ(TCredits::FadeHeight(420, 24), 48);
    EXPECT_EQ(TCredits::FadeHeight(100, 24), 25);
    EXPECT_EQ(TCredits::FadeHeight(420, 0), 0);
    struct Case {
        float y;
        float alpha;
    } cases[] = {{0, 0}, {12, 0.25f}, {24, 0.5f}, {48, 1}, {210, 1}, {396, 0.5f}, {420, 0}, {-5, 0}, {430, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TCredits::EdgeAlpha(c.y, 420, 48), c.alpha) << c.y;
    EXPECT_FLOAT_EQ(TCredits::EdgeAlpha(0, 420, 0), 1) << "no fade: no band is faded";
}

struct CreditsWindowTest : kxtest::WindowFixture {
    void SetUp() override {
        setenv("KX_ALLOW_OFFSCREEN", "1", 1);
        WindowFixture::SetUp();
    }
    TCredits* Make(const std::string& style, const char* modalName = "creditswindow") {
        TModalWindow* dialog = PushDialog(modalName);
        auto* credits = new TCredits();
        dialog->AdoptChild(credits, true);
        EXPECT_EQ(script->DoLuaString(("return " + style).c_str(), -1, 1), 0);
        TLuaTable table(L);
        TWindowStyle s(&table);
        credits->Init(s);
        return credits;
    }
};

TEST_F(CreditsWindowTest, TimeCountsOnlyWhileScrollingAndOnlyWhenOnTop) {
    TCredits* c = Make("{ w = 800, h = 600, time = 10000, intropause = 1000, fontsize = 20, adjustment = 1 }");
    c->Draw();  // the first drawing starts the clock
    timer.Advance(400);
    c->Draw();
    EXPECT_EQ(c->elapsed, 400u);

    Run("StopScrolling()");
    timer.Advance(5000);
    c->Draw();
    EXPECT_EQ(c->elapsed, 400u);  // a stop does not shorten the pause
    Run("ResumeScrolling()");
    timer.Advance(100);
    c->Draw();
    EXPECT_EQ(c->elapsed, 500u);

    PushDialog("other");  // another window on top: nothing drawn, nothing counted
    timer.Advance(100);
    c->Draw();
    EXPECT_EQ(c->elapsed, 500u);
}

TEST_F(CreditsWindowTest, ZeroTimeOrSizeIsLoggedAndStandsStill) {
    TCredits* c = Make("{ w = 800, h = 600, time = 0, fontsize = 0, adjustment = 1 }");
    EXPECT_TRUE(log.Contains("must be above 0")) << log.Joined();
    c->Draw();
    timer.Advance(3000);
    c->Draw();  // no division by zero
    EXPECT_EQ(TCredits::ScrollOffset(c->elapsed, c->introPause, c->period, c->textHeight, c->adjustment), 0.0f);
}

TEST_F(CreditsWindowTest, ScrollingFunctionsAreUnboundWithTheirWindowButNotFromANewerOne) {
    TCredits* first = Make("{ w = 800, h = 600, time = 1000, fontsize = 20 }");
    TCredits* second = Make("{ w = 800, h = 600, time = 1000, fontsize = 20 }");
    first->GetParent()->OrphanChild(first);
    delete first;
    Run("StopScrolling()");  // still the second window's
    EXPECT_FALSE(second->scrolling);
    second->GetParent()->OrphanChild(second);
    delete second;
    EXPECT_EQ(Global("StopScrolling"), "<nil>");
}

TEST_F(CreditsWindowTest, HeadingsKeepTheColumnsInStep) {
    // Headings taller than the text: each must take the same height in the side columns,
    // or the centre column drifts down and its headings overlap the rows below them.
    WriteAsset("credits.txt", "[Title]\n\n[Design]\nGame|Ann\nWords|Bob\n\n[Music]\nSongs|Cy\n|\n");
    TCredits* c = Make("{ w = 680, h = 420, time = 1000, fontsize = 20, headerSize = 30, columnwidth = 320,"
                       " columngap = 20, file = 'credits.txt' }");
    ASSERT_TRUE(c->leftText && c->rightText && c->centreText);
    TRect left{}, right{}, centre{};
    c->leftText->GetTextBounds(&left, 1.0f);
    c->rightText->GetTextBounds(&right, 1.0f);
    c->centreText->GetTextBounds(&centre, 1.0f);
    EXPECT_GT(left.bottom, 0);
    EXPECT_EQ(centre.bottom, left.bottom);
    EXPECT_EQ(right.bottom, left.bottom);
}

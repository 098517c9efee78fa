// The head-up display's name layout, text effects, hint count and pulse; the statistics
// panel's growth, rows and times.

#include <gtest/gtest.h>

#include "core/platform/file.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "core/window/windowstyle.h"
#include "game/hiddenobject/gamestatistics.h"
#include "game/hiddenobject/hud.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/shell/timer.h"
#include "scene_fixture.h"
#include "support/mvec_builder.h"
#include "support/test_support.h"

namespace {

struct HudTest : ::testing::Test {
    kxtest::FileSandbox box;
    kxtest::DbgCapture log;
    void SetUp() override {
        scenetest::ResetGameSingletons();
        // Box glyphs: 5 pixels a character at the names' size.
        box.Write("assets/HiddenObject/UI/Font/times.mvec", kxtest::BoxFont());
        TFile::ScanForResources();
    }
    void TearDown() override {
        scenetest::ResetGameSingletons();
        TRenderer::ShutDown();
    }
    static std::list<str> Names(std::initializer_list<const char*> names) {
        std::list<str> list;
        for (const char* n : names) list.push_back(n);
        return list;
    }
};

TEST_F(HudTest, NamesFillTwoRowsAndTheGapWidensToTheRightLimit) {
    Hud hud;
    std::list<str> four = Names({"a", "bb", "ccc", "dddd"});
    hud.HiddenObjectPostion(&four);
    ASSERT_EQ(hud.GetDisplayed().size(), 4u);
    EXPECT_EQ(hud.GetGap(), 2u);  // one row: the gap stays
    EXPECT_EQ(hud.GetDisplayed()[0].x, 140);
    for (const HiddenObjectText& t : hud.GetDisplayed()) EXPECT_EQ(t.y, 560);

    for (size_t n : {5u, 7u, 10u}) {
        Hud fresh;
        std::list<str> names;
        for (size_t i = 0; i < n; ++i) names.push_back(str(std::string(3 + i, 'x').c_str()));
        fresh.HiddenObjectPostion(&names);
        const auto& d = fresh.GetDisplayed();
        ASSERT_EQ(d.size(), n);
        const unsigned gap = fresh.GetGap();
        EXPECT_GT(gap, 2u) << n;
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(d[i].y, i < 5 ? 560 : 580);
        for (size_t j = 1; j < 5; ++j) {
            // A column starts after the wider entry of the one before (row 2 when it has one).
            const int width = 5 + (j - 1) < n ? d[5 + j - 1].width : d[j - 1].width;
            EXPECT_EQ(d[j].x, d[j - 1].x + int(gap) + width) << n << " column " << j;
            if (5 + j < n) { EXPECT_EQ(d[5 + j].x, d[j].x); }
        }
        const HiddenObjectText& last = d[n == 10 ? 9 : 4];
        EXPECT_LE(last.x + last.width, 680) << n;
        EXPECT_GT(d[0].width, 0);
        // A later layout starts from the wider gap.
        fresh.ClearHiddenObjectTextList();
        fresh.HiddenObjectPostion(&names);
        EXPECT_GE(fresh.GetGap(), gap);
    }
    // More than ten names never leave the frame's two rows.
    Hud many;
    std::list<str> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("n");
    many.HiddenObjectPostion(&twelve);
    EXPECT_EQ(many.GetDisplayed().size(), 10u);
}

TEST_F(HudTest, TextEffectsOfAFindAndOfAResumedGame) {
    const struct {
        int effect;
        size_t displayed, found;
    } cases[] = {{Hud::kStrike, 3, 2}, {Hud::kColor, 2, 1}, {Hud::kShrinkOn, 3, 0}, {Hud::kShrinkOff, 2, 0}};
    for (const auto& c : cases) {
        Hud hud;
        hud.ChangeTextEffects(c.effect);
        std::list<str> names = Names({"key", "cup", "cup"});
        hud.HiddenObjectPostion(&names);
        hud.TextSpecialEffects("cup");
        EXPECT_EQ(hud.GetDisplayed().size(), c.displayed) << c.effect;
        EXPECT_EQ(hud.GetFoundNames().size(), c.found) << c.effect;
        EXPECT_TRUE(hud.IsEffectRunning());
        if (c.effect == Hud::kColor) { EXPECT_EQ(hud.GetFoundNames()[0].color, TColor(1, 0, 0, 1)); }

        // Resuming: the names already found are marked the same way, every entry of them.
        Hud resumed;
        std::list<str> listed = Names({"key", "cup", "pen"});
        resumed.HiddenObjectPostion(&listed);
        bool found[10] = {false, true, true};
        resumed.HorizontalTextLineUp(&listed, found, c.effect);
        const size_t left = c.effect == Hud::kColor || c.effect == Hud::kShrinkOff ? 1 : 3;
        const size_t marked = c.effect == Hud::kStrike || c.effect == Hud::kColor ? 2 : 0;
        EXPECT_EQ(resumed.GetDisplayed().size(), left) << c.effect;
        EXPECT_EQ(resumed.GetFoundNames().size(), marked) << c.effect;
    }
}

TEST_F(HudTest, TheStrikeThroughSpansItsNameAndNoMore) {
    Hud hud;
    // A short name at the list's left edge and a long one: the line covers the name and
    // passes each end by the overhang only (a fixed-length line ran past a short name).
    for (int width : {12, 40, 210}) {
        HiddenObjectText entry;
        entry.x = 100;
        entry.y = 540;
        entry.width = width;
        const TDrawSpec spec = hud.StrikeSpec(entry);
        const float half = spec.mMatrix.m[0][0] * Hud::kStrikeWidth / 2;
        const float left = spec.mMatrix.m[2][0] - half, right = spec.mMatrix.m[2][0] + half;
        EXPECT_FLOAT_EQ(left, 100 - Hud::kStrikeOverhang) << width;
        EXPECT_FLOAT_EQ(right, 100 + width + Hud::kStrikeOverhang) << width;
        EXPECT_FLOAT_EQ(spec.mMatrix.m[1][1], 1.0f) << "the line keeps its thickness";
    }
}

TEST_F(HudTest, HintCountAndPulse) {
    Hud hud;
    const struct {
        int set, shown, x;
    } counts[] = {{1500, 999, 679}, {3, 3, 685}, {100, 100, 685}, {101, 101, 679}};
    for (const auto& c : counts) {
        hud.SetHintCount(c.set);
        EXPECT_EQ(hud.GetHintCount(), c.shown);
        EXPECT_EQ(hud.GetHintCountPosition().x, c.x);
    }
    const struct {
        unsigned clock;
        float blue;
    } pulse[] = {{0, 0.0f}, {250, 1.0f}, {500, 0.0f}, {750, 1.0f}, {2499, 0.004f}, {2500, 1.0f}, {9000, 1.0f}};
    for (const auto& p : pulse) {
        hud.OnObjectFound();
        hud.Update(p.clock);
        EXPECT_NEAR(hud.GetColor().b, p.blue, 0.001f) << p.clock;
        EXPECT_EQ(hud.GetColor().r, 1.0f);
    }
    EXPECT_EQ(hud.GetScoreDisplayPosition(), TVec3(340, 530, 0));
    EXPECT_FALSE(hud.IsHudClicked(TPoint(400, 560)));  // no frame picture: nothing to hit
}

// Once its pulse ends, the name found last is drawn as a name found earlier is (it stayed
// white over its strike-through), and the end of the pulse changes what is drawn.
TEST_F(HudTest, TheNameFoundLastLooksLikeTheOthersOnceItsPulseEnds) {
    Hud clicked;
    std::list<str> names = Names({"key", "cup", "pen"});
    clicked.HiddenObjectPostion(&names);
    clicked.TextSpecialEffects("cup");
    clicked.OnObjectFound();
    EXPECT_TRUE(clicked.IsPulsing());
    const uint64_t pulsing = clicked.GetListKey();
    clicked.Update(Hud::kPulseMs);
    EXPECT_FALSE(clicked.IsPulsing());
    EXPECT_NE(clicked.GetListKey(), pulsing);

    Hud resumed;
    resumed.HiddenObjectPostion(&names);
    bool found[10] = {false, true};
    resumed.HorizontalTextLineUp(&names, found, Hud::kStrike);
    EXPECT_EQ(clicked.GetListKey(), resumed.GetListKey());
}

// The score and the time stand in the middle of the frame's boxes, whatever their widths
// (they started at the boxes' left edges, the time flush against its box).
TEST_F(HudTest, TheScoreAndTheTimeStandCentredInTheirBoxes) {
    Hud hud;
    TTextGraphic* measure = TTextGraphic::Create("", 100, 100, 0, "HiddenObject/UI/Font/times.mvec", 18, TColor(0, 0, 0, 1));
    for (const TRect& box : {hud.GetScoreBox(), hud.GetTimeBox()}) {
        for (const char* text : {"0", "300", "123456", "04:47", "--:--"}) {
            const TVec2 at = hud.StatusTextPosition(text, box);
            measure->SetText(text);
            TRect bounds{0, 0, 0, 0};
            measure->GetTextBounds(&bounds, 1.0f);
            ASSERT_GT(bounds.right, bounds.left) << text;
            const float left = at.x + static_cast<float>(bounds.left) - static_cast<float>(box.left);
            const float right = static_cast<float>(box.right) - (at.x + static_cast<float>(bounds.right));
            EXPECT_GE(left, 0.0f) << text;
            EXPECT_NEAR(left, right, 1.0f) << text << " in the box at " << box.left;
            EXPECT_EQ(at.y, static_cast<float>(box.top)) << text;
        }
    }
    TTextGraphic::Destroy(measure);
    // The boxes are the frame's: the score's left of the time's, neither over the other.
    EXPECT_LE(hud.GetScoreBox().right, hud.GetTimeBox().left);
}

TEST_F(HudTest, NamesSortShorterFirstAndKeepTheOrderOfEqualLengths) {
    std::list<str> names = Names({"lantern", "cup", "owl", "ox", "key"});
    names.sort(SortNameInDescendingOrder);
    std::vector<std::string> sorted;
    for (const str& s : names) sorted.push_back(s.c_str());
    EXPECT_EQ(sorted, (std::vector<std::string>{"ox", "cup", "owl", "key", "lantern"}));
}

TEST(GameStatisticsTime, MinutesAndSeconds) {
    const struct {
        int ms;
        bool roundUp;
        const char* text;
    } cases[] = {{65000, true, " 01:05"},   {65001, true, " 01:06"},  {59999, true, " 01:00"},
                 {59999, false, " 00:59"},  {0, true, " 00:00"},      {6000000, false, " 100:00"},
                 {-5, true, " 00:00"}};
    for (const auto& c : cases) EXPECT_EQ(kxtest::Std(GameStatistics::FormatTime(c.ms, c.roundUp)), c.text) << c.ms;
    // The panel writes times as the bar's clock does.
    for (int ms : {0, 65000, 300000, 6000000})
        EXPECT_EQ(kxtest::Std(GameStatistics::FormatTime(ms, false)), std::string(" ").append(kxtest::Std(Timer::FormatTime(ms)))) << ms;
}

TEST_F(HudTest, TheTimeBoxShowsTheTimeOrADashedClockInTheUntimedMode) {
    Hud hud;
    hud.SetTime("04:59");
    EXPECT_EQ(kxtest::Std(hud.GetShownTime()), "04:59");
    SavableGameData::GetInstance()->SetTimelessMode(true);
    EXPECT_EQ(kxtest::Std(hud.GetShownTime()), "--:--");
}

TEST_F(HudTest, TheStatisticsPanelGrowsOnceAndShowsItsRows) {
    GameStatistics panel;
    TWindowStyle style(nullptr);
    panel.Init(style);
    EXPECT_FALSE(panel.Update(1000));  // not shown: no growth
    panel.Show();
    EXPECT_FALSE(panel.IsFullSize());
    EXPECT_TRUE(panel.Update(5000));   // far past 0.2 s at once: true once
    EXPECT_FALSE(panel.Update(50));
    EXPECT_TRUE(panel.IsFullSize());

    SavableGameData* saved = SavableGameData::GetInstance();
    saved->SetLevelTimeSaveBonus(500);
    saved->SetPenality(150);
    saved->SetLevelScore(220);
    saved->SetLevelQuickFindBonus(100);
    saved->SetLevelHint(2);
    ScoreManager::GetScoreMgr()->SetTotalScore(4321);
    ScoreManager::GetScoreMgr()->SetHintCount(7);
    panel.SetGoalTime(300000);
    panel.SetTimeTaken(65001);
    str labels[GameStatistics::kRows], values[GameStatistics::kRows];
    panel.BuildRows(labels, values);
    const char* timed[] = {" 05:00", " 01:06", " 500", " 220", " 100", " 4321", " 2", " 7"};
    for (int i = 0; i < GameStatistics::kRows; ++i) EXPECT_EQ(kxtest::Std(values[i]), timed[i]) << i;
    EXPECT_EQ(kxtest::Std(labels[2]), "timebonus");  // no string table: the label itself

    saved->SetTimelessMode(true);
    panel.BuildRows(labels, values);
    EXPECT_EQ(kxtest::Std(values[0]), " N/A");
    EXPECT_EQ(kxtest::Std(values[1]), " N/A");
    EXPECT_EQ(kxtest::Std(values[2]), " 150");
    EXPECT_EQ(kxtest::Std(labels[2]), "penalty");
}

}  // namespace

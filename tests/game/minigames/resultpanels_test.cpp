/*
 * Checks the result panels of the three mini-games without drawing them: a test sets a panel's
 * public fields, activates it, steps its growth with Update and compares the text, position and
 * colour that Lines returns. Each panel runs on the time passed to Update, so the tests choose
 * exact milliseconds around the 200 ms grow time. Deactivate clears both the growth and the
 * results, so fields have to be set again before the next showing.
 */
#include <gtest/gtest.h>

#include "core/window/window_fixture.h"
#include "game/minigames/concentrationstatistics.h"
#include "game/minigames/mastermindstatistics.h"
#include "game/minigames/simonstatistics.h"

namespace {

using kxtest::Std;

// The tag names are what the panels look up under statistics and the game's own element, and they
// differ between games: the closing line is "congrats" for two of them but "congratulations" for
// simon. The expected strings in the tests below are these texts.
const char kMessages[] = R"(<statistics>
  <concentration><goaltime>Goal time</goaltime><timetaken>Time taken</timetaken>
    <hintsearned>Hints earned</hintsearned><totalhints>Total hints</totalhints><congrats>Well done</congrats></concentration>
  <mastermind><attempts>Attempts</attempts><hintbonus>Hint bonus</hintbonus><hintleft>Hints left</hintleft>
    <all>All</all><congrats>Code broken</congrats></mastermind>
  <simon><hintsearned>Hints</hintsearned><roundscompleted>Rounds</roundscompleted><totalhints>Total</totalhints>
    <congratulations>Bravo</congratulations></simon>
</statistics>)";

struct Panels : kxtest::WindowFixture {
    void SetUp() override {
        setenv("KX_ALLOW_OFFSCREEN", "1", 1);
        WindowFixture::SetUp();
        // Has to be written before a test constructs its panel: the table tests expect these
        // labels without calling ReadXml or Init themselves.
        WriteAsset("messagestrings.xml", kMessages);
    }
};

// The coloured (second) line of each shadowed pair as "text@x,y".
std::vector<std::string> Coloured(const std::vector<PanelLine>& lines) {
    std::vector<std::string> out;
    // A shadow is pure black, so one non-zero colour component is enough to pick out the readable
    // line of a pair.
    for (const PanelLine& l : lines)
        if (l.colour.r != 0 || l.colour.g != 0 || l.colour.b != 0)
            out.push_back(Std(l.text) + "@" + std::to_string(int(l.x)) + "," + std::to_string(int(l.y)));
    return out;
}

TEST_F(Panels, GrowsOnceToFullSizeAndShowsTextOnlyAfterwards) {
    ConcentrationStatistics panel;
    EXPECT_FALSE(panel.Update(500)) << "an inactive panel does not grow";
    panel.Activate();
    EXPECT_TRUE(panel.Lines(3, false).empty());
    EXPECT_FALSE(panel.Update(100));
    // The scale is the share of the grow time that has passed: 100 of 200 ms gives 0.5. The 500 ms
    // passed while inactive do not count.
    EXPECT_FLOAT_EQ(panel.GetScale(), 0.5f);
    EXPECT_TRUE(panel.Update(100)) << "exactly 200 ms: full size";
    EXPECT_FLOAT_EQ(panel.GetScale(), 1.0f);
    EXPECT_TRUE(panel.Lines(3, false).empty()) << "text needs strictly more than the grow time";
    EXPECT_FALSE(panel.Update(1));
    EXPECT_FALSE(panel.Lines(3, false).empty());
    EXPECT_FALSE(panel.Update(1000)) << "true only once";

    panel.Activate();  // again: keeps its growth
    EXPECT_GT(panel.GetShownTime(), 0.2f);
    panel.hintsEarned = 4;
    panel.timeText = "1:23";
    panel.Deactivate();
    EXPECT_FALSE(panel.IsActive());
    EXPECT_EQ(panel.GetShownTime(), 0);
    EXPECT_EQ(Std(panel.timeText), "00:00");
    EXPECT_EQ(panel.hintsEarned, 0);
    panel.Activate();
    EXPECT_FALSE(panel.Update(100)) << "after Deactivate it grows from nothing";
}

TEST_F(Panels, ConcentrationTable) {
    ConcentrationStatistics panel;
    panel.goalTime = 180000;
    panel.timeText = "1:05";
    panel.hintsEarned = 2;
    panel.Activate();
    panel.Update(300);
    std::vector<PanelLine> lines = panel.Lines(7, false);
    // Four rows of label and value plus the congratulation make nine texts, each with its shadow,
    // hence 18 lines. A shadow sits 2 left of and 2 below its text: 270,189 for 272,187.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(Coloured(lines), std::vector<std::string>({"Goal time@272,187", "03:00@485,187", "Time taken@272,220",
                                                         "1:05@485,220", "Hints earned@272,253", "2@485,253",
                                                         "Total hints@272,286", "7@485,286", "Well done@150,130"}));
    EXPECT_EQ(lines[0].x, 270);  // shadow first, in black
    EXPECT_EQ(lines[0].y, 189);
    EXPECT_EQ(lines[0].colour.r + lines[0].colour.g + lines[0].colour.b, 0);
    // Shadows take the even indices, so index 3 is the coloured line of the second pair, the goal
    // time's value.
    EXPECT_EQ(Std(panel.Lines(7, true)[3].text), "N/A") << "untimed: no goal time";
    // The goal stated is the goal given (the screen's first time slot); none without one.
    const std::pair<int, const char*> goals[] = {{90000, "01:30"}, {95999, "01:35"}, {0, "N/A"}};
    // Part seconds are dropped, not rounded: 95999 ms is 95 whole seconds, shown as 01:35.
    for (auto [ms, text] : goals) {
        panel.goalTime = ms;
        EXPECT_EQ(Std(panel.Lines(7, false)[3].text), text) << ms;
    }
}

TEST_F(Panels, MastermindTableShowsAllForNineAttempts) {
    MastermindStatistics panel;
    panel.attempts = 4;
    panel.hintsEarned = 3;
    panel.Activate();
    panel.Update(250);
    EXPECT_EQ(Coloured(panel.Lines(12, false)),
              std::vector<std::string>({"Code broken@150,166", "Attempts@270,231", "4@500,231", "Hint bonus@270,264",
                                        "3@500,264", "Hints left@270,297", "12@500,297"}));
    panel.attempts = 9;
    // Here the congratulation comes first, so the attempts value is the third pair and its
    // coloured line has index 5.
    EXPECT_EQ(Std(panel.Lines(12, false)[5].text), "All");
    panel.Deactivate();
    EXPECT_EQ(panel.attempts, 0);
    EXPECT_EQ(panel.hintsEarned, 0);
}

TEST_F(Panels, SimonTableAndItsCongratulationWhileGrowing) {
    SimonStatistics panel;
    panel.roundsCompleted = 5;
    panel.hintsEarned = 1;
    panel.Activate();
    // Unlike the other two panels' texts, the congratulation shows before any growth; the table
    // still waits until more than 200 ms have passed, hence the 201 below.
    EXPECT_EQ(Coloured(panel.Lines(9, false)), std::vector<std::string>({"Bravo@150,135"}));
    panel.Update(201);
    EXPECT_EQ(Coloured(panel.Lines(9, false)),
              std::vector<std::string>({"Hints@255,207", "Rounds@255,240", "Total@255,275", "1@490,207", "9@490,275",
                                        "5@490,240", "Bravo@150,135"}));
    EXPECT_EQ(panel.Lines(9, false)[0].y, 209);  // the shadow of the first label
}

TEST_F(Panels, MissingTextsLeaveEmptyLabelsAndInitKeepsItsTextBlocks) {
    // The file is valid but has no simon element, so ReadXml must report that and leave the labels
    // already held untouched.
    WriteAsset("other.xml", "<statistics><mastermind/></statistics>");
    SimonStatistics panel;
    panel.labels[0] = "kept";
    panel.ReadXml("other.xml");
    EXPECT_EQ(Std(panel.labels[0]), "kept");
    EXPECT_TRUE(log.Contains("no statistics/simon texts"));
    // A screen initialises its panel on every reset: the text blocks are made once (the
    // leak checker sees any block made twice).
    for (int i = 0; i < 3; ++i) panel.Init();
    EXPECT_EQ(panel.TextBlockCount(), 2u);
    panel.Activate();
    panel.Update(300);
    panel.Draw(1, false);  // no picture and no display: nothing to see, and no fault
}

}  // namespace

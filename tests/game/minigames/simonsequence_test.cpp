/*
 * Checks the rules of SimonSequence without a window: a scripted random source fixes which buttons
 * are drawn, and the tests then click through the sequence and compare each result. Reset draws
 * the first note, Click judges one press against the next expected note, and Advance is called
 * once a sequence has been repeated in full.
 */
#include <gtest/gtest.h>

#include "game/minigames/simonsequence.h"
#include "support/test_support.h"

namespace {

// A source that walks through the given values.
MiniGameRandom Sequence(std::vector<double> values) {
    // The index is shared, so copies of the returned source continue one walk instead of each
    // starting again. The modulo wraps at the end, so values must not be empty.
    auto i = std::make_shared<size_t>(0);
    return [values, i] { return values[(*i)++ % values.size()]; };
}

TEST(SimonRules, MilestonesAndHintsByOccurrence) {
    // Milestones follow 3 + 2 * (occurrence - 1), so occurrence 4 gives 9; hints rise on every
    // second occurrence.
    struct Case {
        int occurrence, milestone, hints;
    } cases[] = {{1, 3, 1}, {2, 5, 1}, {3, 7, 2}, {4, 9, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(SimonSequence::Milestone(3, 2, c.occurrence), c.milestone);
        EXPECT_EQ(SimonSequence::HintsFor(c.occurrence), c.hints);
    }
}

TEST(SimonRules, RepeatingGrowsTheSequenceUntilTheMilestone) {
    SimonSequence s;
    // A value times the button count, rounded down, picks the button: 0.6 * 4 = 2.4 gives 2.
    auto random = Sequence({0.1, 0.6, 0.9, 0.3});  // buttons 0, 2, 3, 1 of four
    s.Reset(random, 4);
    ASSERT_EQ(s.sequence, std::vector<int>({0}));
    EXPECT_EQ(s.Click(0), SimonSequence::kComplete);
    EXPECT_EQ(s.Click(0), SimonSequence::kIgnored) << "clicks after the whole sequence are ignored";
    // One note repeated is below milestone 2, so a second is drawn and clicking restarts from the
    // first note.
    EXPECT_FALSE(s.Advance(random, 4, 2));
    ASSERT_EQ(s.sequence, std::vector<int>({0, 2}));
    EXPECT_EQ(s.RoundsCompleted(), 1);
    EXPECT_EQ(s.Click(0), SimonSequence::kCorrect);
    EXPECT_EQ(s.Click(2), SimonSequence::kComplete);
    EXPECT_TRUE(s.Advance(random, 4, 2)) << "a sequence of two repeated reaches milestone 2";
    EXPECT_EQ(s.RoundsCompleted(), 2);
}

TEST(SimonRules, AWrongButtonFailsAtOnceEvenAfterCorrectOnes) {
    SimonSequence s;
    auto random = Sequence({0.1, 0.6, 0.9});
    s.Reset(random, 4);
    s.AddRandomIndex(random, 4);
    s.AddRandomIndex(random, 4);
    EXPECT_EQ(s.Click(0), SimonSequence::kCorrect);
    EXPECT_EQ(s.Click(3), SimonSequence::kWrong);
    // Only the correct click is recorded; the wrong one is not added to input.
    EXPECT_EQ(s.input.size(), 1u);
}

TEST(SimonRules, NoButtonsMeansNoNotes) {
    kxtest::DbgCapture log;
    SimonSequence s;
    s.Reset(MakeSeededRandom(1), 0);  // used to take rand() % 0
    EXPECT_TRUE(s.sequence.empty());
    EXPECT_EQ(s.Click(0), SimonSequence::kIgnored);
    EXPECT_TRUE(log.Contains("no buttons"));
    // A source giving 1.0 stays in range.
    s.Reset([] { return 1.0; }, 3);
    // 1.0 * 3 would give index 3, one past the last button, so the result is held at 2.
    EXPECT_EQ(s.sequence, std::vector<int>({2}));
}

}  // namespace

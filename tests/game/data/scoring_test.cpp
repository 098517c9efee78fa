/*
 * Checks when quick finds earn a bonus, when misses add up to a penalty, and how the score manager
 * loads its settings and keeps its counters. The two detector tests are table-driven: event times
 * in milliseconds go in one by one, and the answer is compared after each. The score manager tests
 * share one object from GetScoreMgr and change it step by step, so the order of their calls
 * matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data_fixture.h"
#include "game/hiddenobject/bonussystem.h"
#include "game/hiddenobject/penaltysystem.h"

namespace {

// The two lists run in parallel. The loops count by times and index expected unchecked, so
// expected needs at least as many entries.
struct DetectorCase {
    const char* what;
    std::vector<unsigned> times;
    std::vector<bool> expected;
};

// A bonus uses up both finds: of 0, 100, 200, 300, the find at 100 pairs with 0, 200 starts afresh
// and 300 pairs with it.
TEST(BonusSystemTest, PairsWithinNineHundredMilliseconds) {
    const DetectorCase cases[] = {
        {"exactly 900 ms apart", {1000, 1900}, {false, true}},
        {"901 ms apart, the later find pairs with the next", {1000, 1901, 2500}, {false, false, true}},
        {"three quick finds earn one bonus", {0, 100, 200, 300}, {false, true, false, true}},
        {"same instant", {5, 5}, {false, true}},
        {"clock going backwards is no bonus", {2000, 1500}, {false, false}},
    };
    for (const auto& c : cases) {
        BonusSystem bonus;
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(bonus.IsBonusApplicable(c.times[i]), c.expected[i]) << c.what << ", event " << i;
    }
}

TEST(PenaltySystemTest, ThreeMissesWithinThreeSeconds) {
    const DetectorCase cases[] = {
        {"three within exactly 3000 ms, a fourth 2000 ms later starts afresh",
         {0, 1000, 3000, 5000},
         {false, false, true, false}},
        {"3001 ms is too slow, the window slides", {0, 1500, 3001, 3500}, {false, false, false, true}},
        {"six quick misses make two penalties", {0, 1, 2, 3, 4, 5}, {false, false, true, false, false, true}},
    };
    for (const auto& c : cases) {
        // A detector remembers earlier events, so each row needs its own.
        PenaltySystem penalty;
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(penalty.IsPenaltyApplicable(c.times[i]), c.expected[i]) << c.what << ", event " << i;
    }
}

using ScoreManagerTest = datatest::DataFixture;

TEST_F(ScoreManagerTest, ReadsTheSettingsFileAndZeroesScoreAndTime) {
    // Written before GetScoreMgr is called, because the values are expected with no separate load
    // step.
    WriteAsset("settings.xml",
               "<settings><HintCount>5</HintCount><PenaltyScore>50</PenaltyScore><PenaltyTime>10000</PenaltyTime>"
               "<BonusScore>150</BonusScore><BonusTimeLimitPercentage>60</BonusTimeLimitPercentage>"
               "<TimeSaveBonusScore>1000</TimeSaveBonusScore></settings>");
    ScoreManager* s = ScoreManager::GetScoreMgr();
    EXPECT_EQ(s->GetHintCount(), 5);
    EXPECT_EQ(s->GetPenaltyScore(), 50);
    EXPECT_EQ(s->GetPenaltyTime(), 10000);
    EXPECT_EQ(s->GetBonusScore(), 150);
    EXPECT_EQ(s->GetBonusTimeLimit(), 60);
    EXPECT_EQ(s->GetTimeSaveBonusScore(), 1000);

    s->SetTotalScore(400);
    s->AwardBonus();
    EXPECT_EQ(s->GetTotalScore(), 550);
    // Keeps the 550 (400 plus the bonus of 150) that must outlive the reset below.
    s->UpdatePreviousScore();
    s->SetTotalTime(1234);
    SavableGameData::GetInstance()->SetTimelessMode(true);
    EXPECT_EQ(s->GetTimeSaveBonusScore(), 0);

    // A missing file keeps the constants but still zeroes score and time; the previous
    // score stays.
    s->ResetToDefault("missing.xml");
    EXPECT_EQ(s->GetBonusScore(), 150);
    EXPECT_EQ(s->GetTotalScore(), 0);
    EXPECT_EQ(s->GetTotalTime(), 0);
    EXPECT_EQ(s->GetPreviousScore(), 550);
}

TEST_F(ScoreManagerTest, HintCountIsCappedAndNeverNegative) {
    ScoreManager* s = ScoreManager::GetScoreMgr();
    const std::pair<int, int> cases[] = {{998, 998}, {999, 999}, {1000, 999}, {1200, 999}, {0, 0}};
    for (auto [in, out] : cases) {
        s->SetHintCount(in);
        EXPECT_EQ(s->GetHintCount(), out) << in;
    }
    // The last row left the count at 0, so this tests the lower limit.
    s->DecrementHintCount();
    EXPECT_EQ(s->GetHintCount(), 0);
    s->SetHintCount(2);
    s->DecrementHintCount();
    EXPECT_EQ(s->GetHintCount(), 1);
}

}  // namespace

/*
 * Feeds Timer fixed millisecond steps and checks its text, its remaining time and what Update
 * returns. The second argument of Update picks the direction: true counts down to the limit, false
 * counts up from it. The tests build their own timers, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "game/shell/timer.h"
#include "support/test_support.h"

using kxtest::Std;

namespace {

TEST(TimerTest, TheTimeFormatTruncatesSeconds) {
    // 754321 ms is 754 whole seconds, 12 * 60 + 34, and the last 321 ms are dropped. Minutes may
    // grow past two digits.
    struct Case {
        int ms;
        const char* text;
    } cases[] = {
        {0, "00:00"}, {999, "00:00"}, {59999, "00:59"}, {60000, "01:00"}, {754321, "12:34"}, {6000000, "100:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Std(Timer::FormatTime(c.ms)), c.text) << c.ms;
}

TEST(TimerTest, CountingDownToTheLimitAndPastIt) {
    Timer timer;
    EXPECT_EQ(Std(timer.GetText()), "Start");
    timer.SetLimit(60000);
    EXPECT_FALSE(timer.Update(59000, true));
    EXPECT_EQ(Std(timer.GetText()), "00:01");
    EXPECT_EQ(timer.GetTimeLeft(), 1000);
    EXPECT_TRUE(timer.Update(1000, true));  // exactly at the limit
    EXPECT_EQ(Std(timer.GetText()), "00:00");
    EXPECT_EQ(timer.GetTimeLeft(), 0);

    Timer late;
    late.SetLimit(60000);
    late.Update(30000, true);
    // 30000 + 30001 passes 60000, so the text goes to zero while GetTimeLeft keeps the 30000 of
    // the step before.
    EXPECT_TRUE(late.Update(30001, true));  // past the limit: the shown value stays
    EXPECT_EQ(Std(late.GetText()), "00:00");
    EXPECT_EQ(late.GetTimeLeft(), 30000);
    EXPECT_TRUE(late.Update(0, true));  // and stays reached
}

TEST(TimerTest, ALimitNeverSetIsZero) {
    Timer timer;
    EXPECT_EQ(timer.GetLimit(), 0);
    EXPECT_TRUE(timer.Update(0, true));
    EXPECT_EQ(Std(timer.GetText()), "00:00");
    EXPECT_EQ(timer.GetTimeLeft(), 0);
}

TEST(TimerTest, PausedTimersReformatWithoutAdvancing) {
    Timer timer;
    timer.SetLimit(120000);
    timer.Update(10000, true);
    timer.Pause();
    timer.ApplyPenalty(15000);  // a penalty shows at once, even while paused
    EXPECT_FALSE(timer.Update(5000, true));
    EXPECT_EQ(timer.GetElapsedTime(), 25000);
    // 120000 - (10000 + 15000) leaves 95000 ms; the paused step of 5000 is not counted.
    EXPECT_EQ(Std(timer.GetText()), "01:35");
    timer.Reset();
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_EQ(timer.GetElapsedTime(), 0);
    EXPECT_EQ(Std(timer.GetText()), "01:35");  // the text waits for the next Update
    // Leaves 500 ms, which truncates to zero seconds.
    timer.SetElapsedTime(119500);
    timer.Update(0, true);
    EXPECT_EQ(Std(timer.GetText()), "00:00");
}

TEST(TimerTest, CountingUpAddsTheLimitAndAlwaysAnswersTrue) {
    Timer timer;
    timer.SetLimit(60000);
    EXPECT_TRUE(timer.Update(5000, false));
    EXPECT_EQ(timer.GetTimeLeft(), 65000);
    EXPECT_EQ(Std(timer.GetText()), "01:05");
}

}  // namespace

#include <gtest/gtest.h>

#include <type_traits>

#include "game/shell/loadscreen.h"
#include "shell_fixture.h"

namespace {

static_assert(!std::is_copy_constructible_v<LoadScreen> && !std::is_copy_assignable_v<LoadScreen>,
              "a load screen owns its text block");

struct LoadScreenTest : shelltest::ShellFixture {};

TEST_F(LoadScreenTest, StepsCompleteOnceAndTheFirstClickDismisses) {
    LoadScreen load;
    load.Init(3);
    EXPECT_FALSE(load.IsLoadCompleted());
    EXPECT_FALSE(load.IsFirstClickAfterLoad());
    EXPECT_FALSE(load.Update());
    EXPECT_FALSE(load.Update());
    EXPECT_FLOAT_EQ(load.GetBar().GetValue(), 2.0f / 3.0f);
    EXPECT_TRUE(load.Update());
    EXPECT_FALSE(load.Update());  // after completion nothing changes
    EXPECT_EQ(load.GetStep(), 3);
    EXPECT_TRUE(load.IsLoadCompleted());
    EXPECT_TRUE(load.IsFirstClickAfterLoad());
    EXPECT_TRUE(load.Draw());
    load.Disable();
    EXPECT_FALSE(load.IsFirstClickAfterLoad());
    EXPECT_FALSE(load.Draw());
}

TEST_F(LoadScreenTest, NoStepsMeansLoadedAtOnce) {
    LoadScreen load;
    load.Init(0);
    EXPECT_TRUE(load.IsLoadCompleted());
    EXPECT_FALSE(load.Update());
    EXPECT_TRUE(load.IsFirstClickAfterLoad());
}

TEST_F(LoadScreenTest, TheFullBarPulsesAndTheButtonGlowsOnce) {
    struct Case {
        int pulse;
        float glow;
        bool button;
    } cases[] = {{1, 0.025f, true}, {40, 1.0f, true}, {79, 0.025f, true}, {80, 0.0f, false}, {120, 1.0f, false}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ProgressBar::GlowAlpha(c.pulse), c.glow, 1e-6) << c.pulse;
        EXPECT_EQ(ProgressBar::ButtonGlowShown(c.pulse), c.button) << c.pulse;
    }
    ProgressBar bar;
    bar.Init();
    bar.SetValue(0.5f);
    bar.Draw();
    EXPECT_EQ(bar.GetPulse(), 0);  // pulses count only once the bar is full
    bar.SetValue(1.0f);
    for (int i = 0; i < 3; ++i) bar.Draw();
    EXPECT_EQ(bar.GetPulse(), 3);
}

}  // namespace

/*
 * Checks the load screen's step counting and the progress bar's geometry and glow against fixed
 * numbers. The tests drive a LoadScreen or a bare ProgressBar through Init, Update or SetValue and
 * Draw, then read the getters. A load screen passes from loading, to completed and waiting for a
 * click, to disabled.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core/text/textgraphic.h"
#include "game/shell/loadscreen.h"
#include "support/mvec_builder.h"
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
    // The bar's value is steps done over steps in all, so two of three give 2/3.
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
        // The glow fits a triangle wave of period 80: 1/40 = 0.025 at pulse 1, full at 40, back to
        // 0 at 80 and full again at 120. The button shares only the first period.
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

// The knob rides at the end of the fill, and the line of text stands in the middle of
// the screen.
TEST_F(LoadScreenTest, TheKnobFollowsTheFillAndTheTextIsCentred) {
    ProgressBar bar;
    bar.Init();
    bar.SetPosition(400, 250);
    // The knob's x is 180 + 440 * value for a bar placed at 400, so 0.25 gives 290.
    for (const auto& [value, x] : {std::pair{0.0f, 180.0f}, {0.25f, 290.0f}, {0.5f, 400.0f}, {1.0f, 620.0f}}) {
        bar.SetValue(value);
        EXPECT_FLOAT_EQ(bar.KnobX(), x) << value;
    }

    dir.Write(std::string("res/assets/") + LoadScreen::kFont, kxtest::BoxFont());
    TFile::ScanForResources();
    LoadScreen load;
    load.Init(1);
    // Init(1) leaves one step to do: the first pass measures the loading text, and the Update at
    // its end completes the load, so the second measures the other label.
    for (const char* label : {"nowloading", "clickanywhere"}) {
        ASSERT_TRUE(load.Draw());
        TRect bounds;
        load.GetLabel()->GetTextBounds(&bounds, 1.0f);
        // An empty text could meet the centring check by chance, so a real width is required
        // first.
        ASSERT_GT(bounds.right - bounds.left, 20) << label;
        EXPECT_NEAR(load.GetLabelX() + (bounds.left + bounds.right) / 2.0f, 400.0f, 1.0f) << label;
        EXPECT_EQ(load.GetLabelY(), load.GetBarY() - 16);
        load.Update();
    }
}

}  // namespace

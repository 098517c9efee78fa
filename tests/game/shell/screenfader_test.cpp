/*
 * Checks the fade between two screens to the millisecond: 500 ms out, the action, then 500 ms in.
 * The tests drive the shared ScreenFader with SetData, the two triggers and Update, which returns
 * true when a phase completes. The action "next" calls the function given to SetNextAction, an
 * empty one does nothing, and other text runs as Lua.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/render/texture.h"
#include "game/shell/screenfader.h"
#include "shell_fixture.h"

namespace {

struct ScreenFaderTest : shelltest::ShellFixture {
    int nextCalls = 0;
    ScreenFader* fader = nullptr;
    void SetUp() override {
        ShellFixture::SetUp();
        // The function captures this test object, so each test has to set its own.
        ScreenFader::SetNextAction([this] { ++nextCalls; });
        fader = ScreenFader::GetInstance();
    }
};

TEST_F(ScreenFaderTest, AFadeOutCompletesAtExactlyItsDurationAndMovesOn) {
    EXPECT_TRUE(fader->IsIdle());
    EXPECT_FALSE(fader->Update(100));  // idle: nothing advances
    EXPECT_EQ(fader->GetElapsed(), 0);
    fader->SetData("next");
    fader->TriggerIncreasingAlpha();
    EXPECT_FALSE(fader->Update(499));
    EXPECT_EQ(nextCalls, 0);
    EXPECT_TRUE(fader->Update(1));
    EXPECT_EQ(nextCalls, 1);
    // The fade-in starts at once, from full cover.
    EXPECT_EQ(fader->GetState(), ScreenFader::kFadingIn);
    EXPECT_EQ(fader->GetElapsed(), 0);
    EXPECT_FALSE(fader->Update(499));
    EXPECT_TRUE(fader->Update(1));
    EXPECT_TRUE(fader->IsIdle());
    EXPECT_EQ(nextCalls, 1);
}

TEST_F(ScreenFaderTest, TriggersDuringAFade) {
    fader->TriggerIncreasingAlpha();
    fader->Update(300);
    fader->TriggerIncreasingAlpha();  // a running fade-out is not restarted
    EXPECT_EQ(fader->GetElapsed(), 300);
    fader->TriggerDecreasingAlpha();  // a fade-in always starts afresh
    EXPECT_EQ(fader->GetState(), ScreenFader::kFadingIn);
    EXPECT_EQ(fader->GetElapsed(), 0);
    fader->Update(200);
    fader->TriggerIncreasingAlpha();  // reverses into a fade-out from alpha 0
    EXPECT_EQ(fader->GetState(), ScreenFader::kFadingOut);
    EXPECT_EQ(fader->GetElapsed(), 0);
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 0.0f);
}

TEST_F(ScreenFaderTest, TheActionStaysUntilReplacedAndAnEmptyOneOnlyFades) {
    // No action was set, so the fade completes and turns round without calling anything.
    fader->TriggerIncreasingAlpha();
    EXPECT_TRUE(fader->Update(500));
    EXPECT_EQ(nextCalls, 0);
    EXPECT_EQ(fader->GetState(), ScreenFader::kFadingIn);

    fader->SetData("next");
    for (int round = 1; round <= 2; ++round) {
        // In round 1 the fader is still fading in from above and is reversed. In round 2 it starts
        // from idle.
        fader->TriggerIncreasingAlpha();
        // A stall completes the phase in one step; the surplus is not carried over.
        EXPECT_TRUE(fader->Update(5000));
        EXPECT_EQ(nextCalls, round);
        EXPECT_EQ(fader->GetElapsed(), 0);
        EXPECT_TRUE(fader->Update(5000));
        EXPECT_TRUE(fader->IsIdle());
    }
}

TEST_F(ScreenFaderTest, TheCoverFollowsASineEaseThatStopsJustShortOfOpaque) {
    // The cover is sin(t * 22/14), with t running from 0 to 1. Since 22/14 is slightly more than
    // half of pi, the sine ends just past its peak and below 1.
    const float full = std::sin(22.0f / 14.0f);
    EXPECT_LT(full, 1.0f);
    EXPECT_GT(full, 0.999f);
    // A fade-out uses t = elapsed / 500, a fade-in the rest of it: 499 ms gives 0.998 going out
    // and 0.002 coming in.
    struct Case {
        bool out;
        int elapsed;
        float alpha;
    } cases[] = {
        {true, 0, 0.0f}, {true, 250, std::sin(0.5f * 22 / 14)}, {true, 499, std::sin(0.998f * 22 / 14)},
        {false, 0, full}, {false, 250, std::sin(0.5f * 22 / 14)}, {false, 499, std::sin(0.002f * 22 / 14)},
    };
    for (const Case& c : cases) {
        if (c.out) {
            // A fade-out left running by the previous case would ignore the new trigger.
            fader->TriggerDecreasingAlpha();  // so that the fade-out starts afresh
            fader->TriggerIncreasingAlpha();
        } else {
            fader->TriggerDecreasingAlpha();
        }
        fader->Update(c.elapsed);
        EXPECT_NEAR(fader->GetAlpha(), c.alpha, 1e-5) << (c.out ? "out " : "in ") << c.elapsed;
    }
    // Ends the last case's fade-in. An idle fader covers nothing.
    fader->Update(1000);
    EXPECT_TRUE(fader->IsIdle());
    EXPECT_EQ(fader->GetAlpha(), 0.0f);
}

TEST_F(ScreenFaderTest, AnyOtherActionRunsAsLuaInTheWindowScript) {
    StartWaitingScript();
    fader->SetData("gFaded = (gFaded or 0) + 1");
    fader->TriggerIncreasingAlpha();
    fader->Update(500);
    // The line adds one on each run, so "1" also shows that it ran just once.
    EXPECT_EQ(Global("gFaded"), "1") << log.Joined();
    EXPECT_EQ(nextCalls, 0);
    // A failing line is reported and the fade goes on.
    fader->Update(500);
    fader->SetData("error('broken action')");
    fader->TriggerIncreasingAlpha();
    EXPECT_TRUE(fader->Update(500));
    EXPECT_TRUE(log.Contains("broken action"));
    EXPECT_EQ(fader->GetState(), ScreenFader::kFadingIn);
}

TEST_F(ScreenFaderTest, TheCoverPictureIsReleasedWithTheInstance) {
    // SetUp made the instance before the picture existed, so it is made again once the file is
    // there.
    ScreenFader::DestroyInstance();
    WritePicture(ScreenFader::kCoverImage, 16, 16);
    ScreenFader::GetInstance();
    // A weak pointer does not keep the texture alive. While it is not expired, the fader must be
    // holding the picture, and destroying the fader has to free it.
    std::weak_ptr<TTexture> cover = TTexture::Get(ScreenFader::kCoverImage);
    ASSERT_FALSE(cover.expired()) << log.Joined();
    ScreenFader::DestroyInstance();
    EXPECT_TRUE(cover.expired());
}

TEST_F(ScreenFaderTest, AMissingCoverOnlyWritesADebugLine) {
    // The line was logged when SetUp created the fader, since no picture was written.
    ASSERT_TRUE(log.Contains("no cover picture"));
    fader->TriggerIncreasingAlpha();
    fader->Update(100);
    fader->Draw();
    // The fade runs on time alone and needs no picture.
    EXPECT_GT(fader->GetAlpha(), 0.0f);
}

}  // namespace

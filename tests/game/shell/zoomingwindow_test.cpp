/*
 * Steps a zoom by hand through Init, Activate and Update, and watches the window manager's modal
 * stack to see when the zoom's dialog script runs. The dialog opens halfway through, and the zoom
 * ends by itself once its time has been passed. The fixture supplies the dialog scripts and a
 * waiting first script.
 */
#include <gtest/gtest.h>

#include "game/shell/zoomingwindow.h"
#include "shell_fixture.h"

namespace {

struct ZoomTest : shelltest::ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        WriteAsset("dialogs/help.lua", "SetWindowName('helpdialog')");
        WriteAsset("HiddenObject/script/pause.lua", "SetWindowName('pausemenu')");
        StartWaitingScript();
    }
    // The waiting script alone gives a depth of 1, so an open dialog makes it 2.
    int Depth() { return static_cast<int>(wm->GetModalStack().size()); }
};

TEST(ZoomFactorTest, RisesToOneAtHalfTimeAndFallsBack) {
    struct Case {
        int elapsed;
        float f;
    } cases[] = {{0, 0.0f}, {125, 0.5f}, {250, 1.0f}, {375, 0.5f}, {500, 0.0f}};
    // The factor climbs and falls in a straight line: 125 of 500 is half of the way to the peak at
    // 250, hence 0.5.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ZoomFactor(c.elapsed, 500), c.f) << c.elapsed;
}

TEST_F(ZoomTest, TheDialogOpensOnceOnTheStepThatReachesHalfTime) {
    ZoomingWindow zoom;
    zoom.Init("", "dialogs/picture", "dialogs/help.lua");
    EXPECT_FALSE(zoom.Draw());  // idle: nothing drawn
    zoom.Activate();
    zoom.Update(249);
    EXPECT_EQ(Depth(), 1);
    zoom.Update(1);  // exactly 250 counts as reached
    EXPECT_EQ(TopName(), "helpdialog") << log.Joined();
    EXPECT_EQ(Depth(), 2);
    zoom.Activate();  // during a zoom: changes nothing
    zoom.Update(200);
    EXPECT_EQ(Depth(), 2);  // not opened twice
    EXPECT_TRUE(zoom.IsActive());
    zoom.Update(50);  // 500: still shrinking
    EXPECT_TRUE(zoom.IsActive());
    zoom.Update(1);
    EXPECT_FALSE(zoom.IsActive());
    EXPECT_EQ(zoom.GetElapsed(), 0);
}

TEST_F(ZoomTest, OneLongStepOpensTheDialogAndEndsTheZoom) {
    ZoomingWindow zoom;
    zoom.Init("dialogs/backdrop", "dialogs/picture", "dialogs/help.lua");
    zoom.Activate();
    zoom.Update(100);
    // Jumps from 100 to 700, over both the halfway point and the end, and the dialog must still
    // open.
    zoom.Update(600);
    EXPECT_EQ(TopName(), "helpdialog");
    EXPECT_FALSE(zoom.IsActive());
    EXPECT_TRUE(log.Contains("no picture dialogs/backdrop"));
}

TEST_F(ZoomTest, ThePauseScreenOpensThePauseDialog) {
    PauseScreen pause;
    pause.Init();
    pause.Activate();
    pause.Update(300);
    EXPECT_EQ(TopName(), "pausemenu") << log.Joined();
    pause.Update(300);
    EXPECT_FALSE(pause.IsActive());
}

}  // namespace

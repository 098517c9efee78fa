#include <gtest/gtest.h>

#include <type_traits>

#include "game/shell/messagewindow.h"
#include "shell_fixture.h"

namespace {

static_assert(!std::is_copy_constructible_v<MessageWindow> && !std::is_copy_assignable_v<MessageWindow>,
              "a message window owns its text blocks");

struct MessageWindowTest : shelltest::ShellFixture {};

TEST_F(MessageWindowTest, TheBoxGrowsFor200MsBeforeTheTextShows) {
    WritePicture(MessageWindow::kBoxImage, 40, 20);
    MessageWindow message;
    message.Init(0, 24, MessageWindow::kBoxImage);
    EXPECT_FALSE(message.Update(200));  // inactive: nothing advances
    EXPECT_EQ(message.GetShownTime(), 0.0f);
    message.Activate();
    EXPECT_FALSE(message.Update(100));
    EXPECT_FLOAT_EQ(message.GetBoxScale(), 0.5f);
    EXPECT_TRUE(message.Update(100));  // full size at exactly 200 ms ...
    EXPECT_FLOAT_EQ(message.GetBoxScale(), 1.0f);
    EXPECT_FALSE(message.IsTextShown());  // ... but the text needs a later frame
    EXPECT_FALSE(message.Update(16));
    EXPECT_TRUE(message.IsTextShown());
    message.Activate();  // shown already: no new growth
    EXPECT_TRUE(message.IsTextShown());
    message.Deactivate();
    EXPECT_EQ(message.GetShownTime(), 0.0f);
    message.Activate();
    EXPECT_FALSE(message.IsTextShown());
}

TEST_F(MessageWindowTest, InitAgainReplacesTheTextAndAHeaderIsOptional) {
    MessageWindow message;
    message.HeaderDraw(10, 10);  // nothing made yet: draws nothing
    message.Init(0, 24, "missing/box");
    EXPECT_TRUE(log.Contains("no box picture missing/box"));
    message.Init(0, 26, "missing/box");  // the first text block is freed (the leak checker sees it)
    message.Activate();
    message.Update(300);
    {
        TBegin2d pass;
        message.Draw(100, 100, 400, 300, "Find the <b>key</b>");
        message.HeaderDraw(100, 60);  // no header made: draws nothing
    }
    message.InitHeader("Well done", 0, 32);
    message.InitHeader("Again", 0, 32);
    TBegin2d pass;
    message.HeaderDraw(100, 60);
}

}  // namespace

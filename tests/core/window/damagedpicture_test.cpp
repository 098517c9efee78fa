#include <gtest/gtest.h>

#include "core/window/image.h"
#include "window_fixture.h"

namespace {
struct DamagedPictureTest : kxtest::WindowFixture {
    TWindow* Child(const char* name) { return wm->GetTopModalWindow()->GetChildWindow(name, -1); }
};
}  // namespace

// A dialog whose panel picture is damaged keeps a size (its parent's, or what its style
// gives), so the controls inside it still show and take clicks; it draws nothing and is
// not opaque, so a full-screen one leaves the layers below to be drawn.
TEST_F(DamagedPictureTest, AWindowWhosePictureFailedKeepsItsSizeAndIsNotOpaque) {
    WriteAsset("panel.png", "\x89PNG\r\n\x1a\n but the rest is not a picture");
    Run("PushModal('d')");
    Run("Bitmap { name = 'panel', image = 'panel.png', x = kCenter, y = kCenter,"
        "  Button { name = 'ok', x = 10, y = 10, w = 50, h = 20 } }()");
    Run("Bitmap { name = 'sized', image = 'panel.png', x = 100, y = 50, w = 300, h = 200 }()");
    auto* panel = TWindow::GetCast<TImage>(Child("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTexture(), nullptr);
    EXPECT_EQ(panel->GetWindowWidth(), 800u);
    EXPECT_EQ(panel->GetWindowHeight(), 600u);
    EXPECT_FALSE(panel->GetFlags() & TWindow::kWindowOpaque);
    EXPECT_FALSE(wm->GetTopModalWindow()->GetFlags() & TWindow::kWindowOpaque);  // the screen below is drawn
    TRect sized;
    Child("sized")->GetWindowRect(&sized);
    EXPECT_EQ(sized, TRect(100, 50, 400, 250));
    EXPECT_TRUE(log.Contains("panel.png")) << log.Joined();

    Click(15, 15);
    EXPECT_EQ(Queue(), "3:ok ");  // the button inside the panel took the click
}

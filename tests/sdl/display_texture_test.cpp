/*
 * Checks textures tied to the display by reading back single pixels. The fixture brings up a
 * platform and an 80 x 60 display before each test, so the cursor texture can be looked up by name
 * and the renderer has a screen size to compare with. One test inspects that cursor; the other
 * hands the renderer a capture texture, draws a frame and reads the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "support/test_support.h"
#include "support/texture_pixels.h"

namespace {

// A real window and OpenGL context on SDL's off-screen video driver, 80 x 60.
struct DisplayTextureTest : ::testing::Test {
    kxtest::TempDir dir;
    TPlatform* platform = nullptr;

    void SetUp() override {
        kxtest::UseTempFolders(dir);
        TPlatformData::ResetProcessState();
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        platform->SetDisplay(80, 60, false);
    }
    // Runs after the test body's local texture pointers are gone, so textures held only by them
    // are released while the platform still exists.
    void TearDown() override { delete platform; }
};

using kxtest::PixelOf;

}  // namespace

TEST_F(DisplayTextureTest, TheBuiltInCursorIsASimpleColourKeyedTexture) {
    // Held by the display handler as its cursor.
    std::shared_ptr<TTexture> cursor = TTexture::InternalGet("__systemcursor__.png:s:tex");
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->IsSimple());
    EXPECT_EQ(cursor->GetWidth(), 12u);
    EXPECT_EQ(cursor->GetHeight(), 19u);
    EXPECT_TRUE(cursor->HasAlpha());
    EXPECT_EQ(PixelOf(cursor, 0, 0), TColor32(0, 0, 0, 255));   // outline
    EXPECT_EQ(PixelOf(cursor, 1, 2), TColor32(255, 255, 255, 255));  // fill
    // Expects all four channels to be zero, so the magenta must be cleared along with its alpha.
    EXPECT_EQ(PixelOf(cursor, 5, 0), TColor32(0u));  // magenta became transparent
}

TEST_F(DisplayTextureTest, ACaptureTextureReceivesOneFrame) {
    TRenderer* r = TRenderer::GetInstance();
    // Only the width differs from the screen (64 against 80), which must be enough for a refusal.
    std::shared_ptr<TTexture> wrongSize = TTexture::Create(64, 60, true);
    r->SetCaptureTexture(wrongSize);
    EXPECT_EQ(r->GetCaptureTexture(), nullptr);  // not the screen's size
    std::shared_ptr<TTexture> capture = TTexture::Create(80, 60, true);
    r->SetCaptureTexture(capture);
    ASSERT_EQ(r->GetCaptureTexture(), capture);

    ASSERT_TRUE(r->BeginDraw(false));
    r->Begin2d();
    r->FillRect(TURect(0, 0, 80, 60), TColor(0, 0, 1, 1));
    // Drawn over the blue in the top left corner, so a capture stored upside down would fail at
    // (0, 0).
    r->FillRect(TURect(0, 0, 8, 4), TColor(1, 0, 0, 1));
    r->End2d();
    r->EndDraw(true);
    // The local pointer still holds the texture for the pixel checks.
    EXPECT_EQ(r->GetCaptureTexture(), nullptr);  // one frame only
    EXPECT_EQ(PixelOf(capture, 0, 0), TColor32(255, 0, 0, 255));
    // Right and bottom edges are exclusive: a rectangle to (8, 4) ends at pixel (7, 3).
    EXPECT_EQ(PixelOf(capture, 7, 3), TColor32(255, 0, 0, 255));
    EXPECT_EQ(PixelOf(capture, 79, 59), TColor32(0, 0, 255, 255));
}


/*
 * Checks how a backdrop's alpha mixes with what lies beneath, by drawing colours over a red frame
 * and reading back a pixel inside the 20 x 10 area.
 */
#include <gtest/gtest.h>

#include "game/shell/backdrop.h"
#include "gl/gl_handler_fixture.h"

namespace {

struct BackdropTest : GLHandlerTest {
    Rgba DrawOverRed(TColor colour) {
        Backdrop backdrop;
        backdrop.SetWindowSize(20, 10);
        backdrop.SetColour(colour);
        r->BeginDraw(false);
        r->FillRect(TURect(0, 0, kW, kH), TColor(1, 0, 0, 1));
        backdrop.Draw();
        r->EndDraw(false);
        EXPECT_EQ(Pixel(30, 5).r, 255);  // outside the backdrop: untouched
        return Pixel(5, 5);
    }
};

TEST_F(BackdropTest, OpaqueColoursReplaceAndTranslucentOnesBlend) {
    Rgba opaque = DrawOverRed(TColor(0, 0, 1, 1));
    EXPECT_EQ(opaque.r, 0);
    EXPECT_EQ(opaque.b, 255);
    // Alpha 0.5 keeps 255 * 0.5 = 127.5 of the red; the tolerance of 3 absorbs rounding.
    Rgba dim = DrawOverRed(TColor(0, 0, 0, 0.5f));
    EXPECT_NEAR(dim.r, 128, 3);  // half of the red shows through
    EXPECT_EQ(dim.b, 0);
    Rgba none = DrawOverRed(TColor(0, 0, 0, 0));
    EXPECT_EQ(none.r, 255);
}

}  // namespace

/*
 * Checks that a text window set up from a style draws its label within its bounds and in the
 * font's colour, and that one without width draws nothing.
 */
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "core/window/text.h"

// A text window draws its label's glyphs as lines inside the window, in its own colour.
TEST_F(ControlsTest, TextWindowsDrawTheirLabel) {
    TText text;
    TWindowStyle style = Style("{ w = 200, h = 40, label = 'Hi', font = { '__DEFAULT', 20, { 1, 0, 0, 1 } } }");
    text.Init(style);
    ASSERT_NE(text.GetGraphic(), nullptr);
    In2d([&] { text.Draw(); });
    // Counts vertices of line draws, not lines.
    size_t lines = 0;
    for (const TRecordedDraw& d : draws) {
        if (d.type != TRenderer::kDrawLines) continue;
        for (const TTransformedLitVert& v : d.verts) {
            ++lines;
            EXPECT_GE(v.pos.x, 0);
            EXPECT_LE(v.pos.x, 200);
            EXPECT_GE(v.pos.y, 0);
            EXPECT_LE(v.pos.y, 40);
            EXPECT_EQ(v.diffuse.Red(), 255);
        }
    }
    // Without this, a label that drew nothing would pass the loop's checks unnoticed.
    EXPECT_GT(lines, 10u);

    TText empty;
    TWindowStyle none = Style("{ w = 0, h = 10, label = 'x' }");
    empty.Init(none);
    draws.clear();
    In2d([&] { empty.Draw(); });
    EXPECT_TRUE(draws.empty());
}

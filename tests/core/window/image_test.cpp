#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "core/render/texture.h"
#include "core/window/button.h"
#include "core/window/image.h"

namespace {
struct ImageCase {
    const char* style;
    unsigned w, h;
};
}  // namespace

TEST_F(ControlsTest, ImagesTakeTheSizeOfTheirPictureTimesTheScale) {
    Picture("wide.png", 100, 50);
    Picture("square.png", 100, 100);
    const ImageCase cases[] = {
        {"{ image = 'wide.png', scale = 1.5 }", 150, 75},
        {"{ image = 'wide.png', scale = 1.5, rotate = true }", 75, 150},
        {"{ image = 'square.png', scale = 0.333 }", 33, 33},
        {"{ image = 'wide.png', w = 10, h = 20 }", 100, 50},       // the picture decides first
        {"{ image = 'missing.png', w = 10, h = 20 }", 10, 20},     // no picture: the style's size
        {"{ mask = 'square.png', w = 10, h = 20 }", 10, 20},       // a mask alone gives no picture
    };
    for (const ImageCase& c : cases) {
        TImage image;
        TWindowStyle style = Style(c.style);
        image.Init(style);
        EXPECT_EQ(image.GetWindowWidth(), c.w) << c.style;
        EXPECT_EQ(image.GetWindowHeight(), c.h) << c.style;
    }
    TImage none;
    TWindowStyle maskOnly = Style("{ mask = 'square.png' }");
    none.Init(maskOnly);
    EXPECT_EQ(none.GetTexture(), nullptr);
}

TEST_F(ControlsTest, ImageFlagsAndDrawing) {
    Picture("wide.png", 100, 50);
    TImage opaque, clear;
    TWindowStyle plain = Style("{ image = 'wide.png', hflip = true, vflip = true }");
    opaque.Init(plain);
    EXPECT_TRUE(opaque.GetFlags() & TWindow::kWindowOpaque);
    EXPECT_EQ(opaque.GetDrawFlags(), 3u);
    TWindowStyle alpha = Style("{ image = 'wide.png', alpha = true }");
    clear.Init(alpha);
    EXPECT_FALSE(clear.GetFlags() & TWindow::kWindowOpaque);

    In2d([&] { opaque.Draw(); });
    ASSERT_EQ(draws.size(), 1u);
    // Mirrored both ways: the picture's top-left texel lands at the far corner.
    EXPECT_EQ(draws[0].verts[0].uv, TVec2(0, 0));
    EXPECT_EQ(draws[0].verts[0].pos, TVec3(100, 50, draws[0].verts[0].pos.z));

    // Turned a quarter: it covers 50 x 100 from the window's corner.
    draws.clear();
    TImage turned;
    TWindowStyle rotated = Style("{ image = 'wide.png', rotate = true }");
    turned.Init(rotated);
    turned.SetRotate(true);  // already turned: nothing changes
    EXPECT_EQ(turned.GetWindowWidth(), 50u);
    In2d([&] { turned.Draw(); });
    ASSERT_EQ(draws.size(), 1u);
    float maxX = 0, maxY = 0;
    for (const auto& v : draws[0].verts) {
        EXPECT_GE(v.pos.x, -0.01f);
        EXPECT_GE(v.pos.y, -0.01f);
        maxX = std::max(maxX, v.pos.x);
        maxY = std::max(maxY, v.pos.y);
    }
    EXPECT_NEAR(maxX, 50, 0.01);
    EXPECT_NEAR(maxY, 100, 0.01);

    // Without a picture the window keeps its size and draws nothing.
    draws.clear();
    turned.SetTexture(nullptr, 2.0f);
    EXPECT_EQ(turned.GetWindowWidth(), 50u);
    In2d([&] { turned.Draw(); });
    EXPECT_TRUE(draws.empty());
}

namespace {
// Which of the button's pictures each layer shows ("image0" ...; "-" for none).
std::string LayerPictures(TButton& b) {
    std::string s;
    for (unsigned layer = 0; layer < b.GetLayerCount(); ++layer) {
        const auto& windows = b.GetLayer(layer);
        s += windows.empty() ? "-" : std::string(windows.front()->GetName().c_str()).substr(5);
    }
    return s;
}
}  // namespace

TEST_F(ControlsTest, ButtonPicturesFillTheLayersOfTheirStates) {
    Picture("up.png", 40, 20);
    Picture("down.png", 40, 20);
    Picture("a.png", 40, 20);
    Picture("b.png", 40, 20);
    TButton push;
    TWindowStyle two = Style("{ graphics = { 'up.png', 'down.png' } }");
    push.Init(two);
    EXPECT_EQ(LayerPictures(push), "011-");  // the second picture also shows the mouse over it
    EXPECT_EQ(push.GetWindowWidth(), 40u);

    TButton toggle;
    TWindowStyle four = Style("{ type = 1, graphics = { 'up.png', 'down.png', 'a.png', 'b.png' } }");
    toggle.Init(four);
    EXPECT_EQ(LayerPictures(toggle), "0123");
    toggle.SetOn(true);
    toggle.SetState(TButton::kOver);  // on with the mouse over it: the fourth picture
    EXPECT_TRUE(toggle.GetLayer(3).front()->GetFlags() & TWindow::kWindowEnabled);
    EXPECT_FALSE(toggle.GetLayer(0).front()->GetFlags() & TWindow::kWindowEnabled);

    // A mask picture: black pixels are not part of the button.
    kxtest::PngSpec mask = kxtest::RgbaPng(2, 1, 0, 0, 0, 255);
    kxtest::SetRgba(mask, 1, 0, 255, 255, 255, 255);
    Put("mask.png", kxtest::EncodePng(mask));
    TButton masked;
    TWindowStyle style = Style("{ w = 100, h = 50, mask = 'mask.png' }");
    masked.Init(style);
    EXPECT_FALSE(masked.ReleaseCapture(TPoint(10, 10)));
    EXPECT_TRUE(masked.ReleaseCapture(TPoint(60, 10)));
}

// Scene pictures on real OpenGL: the alpha hit test, the found-zoom, the hint highlight
// and the scrolling background; and a fixture level with real pictures clicked to its
// end through the pictures' own alpha.

#include <gtest/gtest.h>

#include "core/platform/file.h"
#include "core/render/sprite.h"
#include "game/hiddenobject/backgroundparallax.h"
#include "game/hiddenobject/level.h"
#include "game/hiddenobject/marrowickimage.h"
#include "gl/gl_handler_fixture.h"
#include "scene_fixture.h"
#include "support/image_files.h"

namespace {

// A 20 x 20 picture: opaque left half, alpha 150 in the top right quarter, 149 in the
// bottom right quarter.
kxtest::PngSpec Halves() {
    kxtest::PngSpec spec = kxtest::RgbaPng(20, 20, 200, 40, 40, 255);
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 10; x < 20; ++x) kxtest::SetRgba(spec, x, y, 200, 40, 40, y < 10 ? 150 : 149);
    return spec;
}

struct SceneImageTest : GLAssetTest {
    void SetUp() override {
        GLAssetTest::SetUp();
        if (IsSkipped()) return;
        box.Write("assets/pics/halves.png", kxtest::EncodePng(Halves()));
        TFile::ScanForResources();
        MarrowickImage::SetTresholdAlpha(150);
        scenetest::ResetGameSingletons();
    }
    void TearDown() override {
        scenetest::ResetGameSingletons();
        GLAssetTest::TearDown();
    }
};

TEST_F(SceneImageTest, ClicksTestTheDrawnAlpha) {
    MarrowickImage image;
    EXPECT_FALSE(image.IsClicked(TPoint(0, 0)));  // no sprite yet: never hit
    image.SetImagePath("pics/halves.png");
    image.SetLocation(30, 20);  // covers 20..40 x 10..30
    ASSERT_TRUE(image.LoadImage());
    EXPECT_FALSE(image.LoadImage());  // the path is used up
    ASSERT_NE(image.GetSprite(), nullptr);

    struct Case {
        TPoint p;
        int threshold;
        bool hit;
    };
    const Case cases[] = {
        {{22, 12}, 150, true},   // opaque
        {{35, 15}, 150, true},   // alpha exactly 150
        {{35, 25}, 150, false},  // alpha 149, inside the rectangle
        {{45, 15}, 150, false},  // outside
        {{35, 25}, -1, true},    // a negative threshold tests the rectangle only
        {{45, 15}, -1, false},
    };
    for (const Case& c : cases) {
        MarrowickImage::SetTresholdAlpha(c.threshold);
        EXPECT_EQ(image.IsClicked(c.p), c.hit) << c.p.x << "," << c.p.y << " threshold " << c.threshold;
    }
    MarrowickImage::SetTresholdAlpha(150);

    // A found picture is never hit again, though it is still drawn while it zooms.
    image.Found();
    EXPECT_TRUE(image.IsTransient());
    EXPECT_FALSE(image.IsClicked(TPoint(22, 12)));
}

TEST_F(SceneImageTest, TheFoundZoomSwellsTwiceAndThenEnds) {
    MarrowickImage image;
    image.CreateSprite("pics/halves.png");
    image.Found();
    const struct {
        unsigned dt;
        float scale;
        bool done;
    } steps[] = {{250, 1.5f, false}, {250, 1.0f, false}, {125, 1.25f, false}, {374, 1.002f, false},
                 {1, 1.0f, false} /* moves the clock past 999 */, {1, 1.0f, true}};
    for (const auto& s : steps) {
        EXPECT_EQ(image.ZoomHiddenObject(s.dt), s.done);
        if (!s.done) EXPECT_FLOAT_EQ(image.GetScale(), s.scale);
    }
    EXPECT_TRUE(image.IsInactive());
    image.Reset();
    EXPECT_EQ(image.GetState(), MarrowickImage::kNormal);
    EXPECT_FALSE(image.IsFound());
    EXPECT_EQ(image.GetScore(), 30);  // the default points stay
}

TEST_F(SceneImageTest, TheHighlightRunsForTwoSeconds) {
    MarrowickImage image;
    image.CreateSprite("pics/halves.png");
    image.ActivateSpecialEffects();
    image.UpdateSpecialEffects(2000);
    EXPECT_TRUE(image.IsHighlighted());
    r->BeginDraw(false);
    r->Begin2d();
    image.Draw();  // the bright copy under the picture, then the picture
    r->End2d();
    r->EndDraw(false);
    image.UpdateSpecialEffects(1);
    EXPECT_FALSE(image.IsHighlighted());
}

TEST_F(SceneImageTest, ParallaxWrapsBothWays) {
    for (float speed : {0.25f, -0.25f, 0.0f}) {
        BackGroundParallax layer;
        layer.SetParallaxTexture("pics/halves.png");
        layer.SetParallaxSpeed(speed);
        for (int i = 0; i < 50; ++i) {
            layer.OnTaskAnimate(33);
            const float offset = layer.WrapOffset();
            EXPECT_GE(offset, 0.0f) << speed;
            EXPECT_LT(offset, 1.0f) << speed;
        }
        if (speed == 0.0f) EXPECT_EQ(layer.WrapOffset(), 0.0f);
    }
    BackGroundParallax layer;
    layer.SetParallaxTexture("pics/halves.png");
    layer.SetParallaxSpeed(-0.1f);
    layer.OnTaskAnimate(15);  // -0.15 wraps to 0.85
    EXPECT_NEAR(layer.WrapOffset(), 0.85f, 1e-5f);
    r->BeginDraw(false);
    r->Begin2d();
    layer.Draw();
    r->End2d();
    r->EndDraw(false);
}

// A level of ten real pictures (opaque squares with a transparent corner) and one piece
// of scenery lying over the first of them: clicked to its end through their alpha.
TEST_F(SceneImageTest, AFixtureLevelIsPlayedToItsEndThroughItsPictures) {
    kxtest::PngSpec square = kxtest::RgbaPng(16, 16, 30, 160, 60, 255);
    for (unsigned y = 0; y < 6; ++y)
        for (unsigned x = 0; x < 6; ++x) kxtest::SetRgba(square, x, y, 0, 0, 0, 0);  // top-left corner clear
    box.Write("assets/pics/square.png", kxtest::EncodePng(square));
    box.Write("assets/pics/cover.png", kxtest::EncodePng(kxtest::RgbaPng(8, 8, 90, 90, 90, 255)));
    std::vector<scenetest::FixtureObject> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back({"thing" + std::to_string(i), true, 20.0f + 40.0f * float(i % 5), 20.0f + 40.0f * float(i / 5),
                           "pics/square.png", 5 + i});
    objects.push_back({"rock", false, 24.0f, 24.0f, "pics/cover.png", 0});  // covers thing0's lower right
    box.Write("assets/levels/one/Level.xml", scenetest::LevelXml(objects, 60000));
    TFile::ScanForResources();

    Level level;
    level.SetLevelFile("levels/one/Level.xml");
    ASSERT_EQ(level.LoadNewLevel(), 11);
    ASSERT_FALSE(level.IsRefused());
    level.CreateHiddenObjectList();
    while (level.LoadNextAsset()) {
    }
    int points = 0;
    // The clear corner of thing0 and the scenery over it find nothing.
    EXPECT_FALSE(level.OnMouseDown(TPoint(13, 13), &points));
    EXPECT_FALSE(level.OnMouseDown(TPoint(24, 24), &points));
    int total = 0, finds = 0;
    for (int i = 0; i < 10; ++i) {
        const int x = 20 + 40 * (i % 5) + 5, y = 20 + 40 * (i / 5) - 5;  // opaque, clear of the rock
        ASSERT_TRUE(level.OnMouseDown(TPoint(x, y), &points)) << i;
        total += points;
        ++finds;
        EXPECT_FALSE(level.OnMouseDown(TPoint(x, y), &points)) << "found twice " << i;
    }
    EXPECT_EQ(finds, 10);
    EXPECT_EQ(total, 5 * 10 + 45);
    EXPECT_EQ(level.GetNameCount(), 0u);
    // The level completes on the next frame and starts its win once, after 2000 ms.
    int wins = 0;
    for (int frame = 0; frame < 100; ++frame) wins += level.OnTaskAnimate(50) ? 1 : 0;
    EXPECT_TRUE(level.IsLevelComplete());
    EXPECT_EQ(wins, 1);
    r->BeginDraw(false);
    r->Begin2d();
    level.Draw();
    r->End2d();
    r->EndDraw(false);
}

}  // namespace

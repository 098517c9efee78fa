// Scene pictures on real OpenGL: the alpha hit test, the found-zoom, the hint highlight
// and the scrolling background; a fixture level with real pictures clicked to its end
// through the pictures' own alpha; and the room's still picture against the room drawn
// whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "core/platform/file.h"
#include "core/render/sprite.h"
#include "game/hiddenobject/backgroundlayer.h"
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
        if (!s.done) { EXPECT_FLOAT_EQ(image.GetScale(), s.scale); }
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
        if (speed == 0.0f) { EXPECT_EQ(layer.WrapOffset(), 0.0f); }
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

// A room of a scrolling sky, a still room picture with a window in it (clear, with a
// half-clear rim) and ten pictures, some over the window: a frame with the room's still
// picture shows what the room drawn whole shows, and after a find the picture is made
// again without the found object.
struct StillRoomTest : SceneImageTest {
    static constexpr int kRW = 800, kRH = 600;
    // The window of the room picture: clear inside, alpha 128 on its 10-pixel rim.
    static bool InWindow(int x, int y) { return x >= 90 && x < 310 && y >= 90 && y < 260; }

    void SetUp() override {
        SceneImageTest::SetUp();
        if (IsSkipped()) return;
        h->SetDisplay(kRW, kRH, false, false, false, false);
        r->SetClippingRectangle(TURect(0, 0, kRW, kRH));
        kxtest::PngSpec sky = kxtest::RgbaPng(64, 64, 0, 0, 0, 255);
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 64; ++x) kxtest::SetRgba(sky, x, y, 40 + 3 * x, 90 + 2 * y, 230 - x - y, 255);
        kxtest::PngSpec room = kxtest::RgbaPng(kRW, kRH, 120, 90, 60, 255);
        for (unsigned y = 90; y < 260; ++y)
            for (unsigned x = 90; x < 310; ++x) {
                const bool inner = x >= 100 && x < 300 && y >= 100 && y < 250;
                kxtest::SetRgba(room, x, y, 200, 170, 30, inner ? 0 : 128);
            }
        // Glass: alpha rising from 0 to 255 across it.
        kxtest::PngSpec glass = kxtest::RgbaPng(32, 16, 0, 0, 0, 0);
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 32; ++x) kxtest::SetRgba(glass, x, y, 250, 20 + 7 * y, 8 * x, x * 255 / 31);
        box.Write("assets/pics/sky.png", kxtest::EncodePng(sky));
        box.Write("assets/pics/room.png", kxtest::EncodePng(room));
        box.Write("assets/pics/glass.png", kxtest::EncodePng(glass));
        std::vector<scenetest::FixtureObject> objects;
        for (int i = 0; i < 10; ++i) {
            // Five over the window (one across its rim), five over the solid room.
            const float x = i < 5 ? 95.0f + 45.0f * float(i) : 420.0f + 45.0f * float(i - 5);
            objects.push_back({"thing" + std::to_string(i), true, x, 180.0f, i % 2 ? "pics/glass.png" : "pics/halves.png", 5});
        }
        objects.push_back({"pane", false, 200.0f, 120.0f, "pics/glass.png", 0});
        objects.push_back({"pane2", false, 500.0f, 400.0f, "pics/glass.png", 0});
        const std::string layers =
            "<BackgroundImage><Texture>pics/sky.png</Texture><ParallaxSpeed>0.03</ParallaxSpeed></BackgroundImage>"
            "<BackgroundImage><Texture>pics/room.png</Texture><ParallaxSpeed>0</ParallaxSpeed></BackgroundImage>";
        box.Write("assets/levels/room/Level.xml", scenetest::LevelXml(objects, 60000, layers));
        TFile::ScanForResources();
        level.SetLevelFile("levels/room/Level.xml");
        ASSERT_EQ(level.LoadNewLevel(), 12);
        level.CreateHiddenObjectList();
        while (level.LoadNextAsset()) {
        }
    }
    std::vector<uint32_t> Frame(bool still) {
        level.UseStillPicture(still);
        r->BeginDraw(false);
        r->Begin2d();
        level.Draw();
        r->End2d();
        r->EndDraw(false);
        return FramePixels();
    }
    // The largest difference of a colour channel between the two frames; where the room
    // picture is solid the frames must be the same.
    int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int largest = 0, at = -1, differing = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            int d = 0;
            for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
            if (d == 0) continue;
            ++differing;
            EXPECT_TRUE(InWindow(int(i % kRW), int(i / kRW))) << "solid room differs at " << i % kRW << "," << i / kRW;
            if (d > largest) largest = d, at = int(i);
        }
        std::cout << "still picture against whole room: largest difference " << largest << " at "
                  << (at < 0 ? 0 : at % kRW) << "," << (at < 0 ? 0 : at / kRW) << "; " << differing
                  << " pixels differ\n";
        return largest;
    }

    Level level;
};

TEST_F(StillRoomTest, TheStillPictureShowsTheRoomDrawnWhole) {
    level.OnTaskAnimate(700);  // the sky has moved
    EXPECT_FALSE(level.StillPictureCurrent());
    ASSERT_TRUE(level.BuildStillPicture());
    EXPECT_TRUE(level.StillPictureCurrent());
    const std::vector<uint32_t> whole = Frame(false), still = Frame(true);
    EXPECT_LE(LargestDifference(whole, still), 1);
    EXPECT_NE(whole[180 * kRW + 200], whole[180 * kRW + 600]) << "the sky shows through the window";

    // A hint makes its object glow: the room is drawn whole until it stops.
    level.GenerateHintObject();
    EXPECT_FALSE(level.StillPictureCurrent());
    EXPECT_FALSE(level.BuildStillPicture());
    for (int i = 0; i < 5; ++i) level.OnTaskAnimate(500);
    ASSERT_TRUE(level.BuildStillPicture());

    // A find: the found object zooms (drawn whole), then goes; the picture is made again.
    const TPoint solid(420 + 45 - 5, 180);  // thing6's opaque left half, over the solid room
    int points = 0;
    ASSERT_TRUE(level.OnMouseDown(solid, &points));
    EXPECT_FALSE(level.StillPictureCurrent());
    for (int i = 0; i < 5 && !level.GetObjects()[6].IsInactive(); ++i) level.OnTaskAnimate(300);
    ASSERT_TRUE(level.GetObjects()[6].IsInactive());
    EXPECT_FALSE(level.StillPictureCurrent());
    ASSERT_TRUE(level.BuildStillPicture());
    const std::vector<uint32_t> wholeAfter = Frame(false), stillAfter = Frame(true);
    EXPECT_LE(LargestDifference(wholeAfter, stillAfter), 1);
    const size_t at = static_cast<size_t>(solid.y) * kRW + static_cast<size_t>(solid.x);
    EXPECT_NE(whole[at] & 0xFFFFFFu, wholeAfter[at] & 0xFFFFFFu);
    for (const auto* frame : {&wholeAfter, &stillAfter}) {
        const uint32_t p = (*frame)[at];
        EXPECT_EQ(int(p >> 16 & 0xFF), 120) << "the found object is gone";
        EXPECT_EQ(int(p >> 8 & 0xFF), 90);
        EXPECT_EQ(int(p & 0xFF), 60);
    }
}

}  // namespace

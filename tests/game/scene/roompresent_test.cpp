// The Study standing still in a real window (tests/CMakeLists.txt runs these under a
// virtual X server; without one they skip): its frames redraw and show only the box where
// the sky shows through the room and, once a second, the time, and the window read back
// from the X server equals the same state drawn and shown whole, after frames of the sky
// moving and the clock ticking and again after a find.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "gl/gldisplayhandler.h"
#include "scene_window_fixture.h"
#include "support/xwindow.h"

namespace {

struct RoomPresentTest : scenetest::SceneFixture {
    static constexpr int kW = 800, kH = 600;
    SDL_Window* window = nullptr;
    TWindowManager* wm = nullptr;
    TGLDisplayHandler* h = nullptr;

    std::string LevelText() const override { return scenetest::SourceFile("assets/HiddenObject/Levels/Study/Level.xml"); }
    void WriteMoreAssets() override {
        // The Study's pictures, the HUD's frame, buttons and fonts, as the game has them.
        const std::filesystem::path from = std::filesystem::path(KX_SOURCE_DIR) / "assets";
        for (const char* part : {"HiddenObject/Levels/Study", "HiddenObject/UI", "HiddenObject/Image"}) {
            std::filesystem::create_directories(dir / ("res/assets/" + std::string(part)));
            std::filesystem::copy(from / part, dir / ("res/assets/" + std::string(part)),
                                  std::filesystem::copy_options::recursive);
        }
        TFile::ScanForResources();
        platform->SetDisplay(kW, kH, false);
        window = SDL_GL_GetCurrentWindow();
        wm = platform->GetWindowManager();
        h = TGLDisplayHandler::GetInstance();
    }
    void BeforeDisplay() override { setenv("SDL_VIDEODRIVER", "x11", 1); }
    void SetUp() override {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server";
        SceneFixture::SetUp();
        ASSERT_TRUE(window && h && scene);
    }

    void Settle(int ms) { kxtest::SettleWindow(platform, ms); }
    // A frame `ms` later on both clocks: the scene steps, then the window manager draws
    // what it marked.
    void Step(uint32_t ms) {
        now += ms;
        timer.Advance(ms);
        scene->OnTaskAnimate();
        wm->DrawStack();
    }
    // The same state drawn and shown whole (the scene's clock stands: nothing moves).
    std::vector<uint32_t> ShownWhole() {
        wm->InvalidateScreen();
        timer.Advance(20);
        wm->DrawStack();
        EXPECT_EQ(h->GetLastPresentPart(), TRect(0, 0, 0, 0));
        return Shown();
    }
    std::vector<uint32_t> Shown() {
        int w = 0, hh = 0;
        std::vector<uint32_t> px = kxtest::XWindowPixels(window, &w, &hh);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(hh, kH);
        return px;
    }
    static void ExpectSame(const std::vector<uint32_t>& inParts, const std::vector<uint32_t>& whole, const char* when) {
        ASSERT_EQ(inParts.size(), whole.size());
        size_t differ = 0, first = whole.size();
        for (size_t i = 0; i < whole.size(); ++i)
            if (whole[i] != inParts[i]) {
                ++differ;
                if (first == whole.size()) first = i;
            }
        EXPECT_EQ(differ, 0u) << when << ": first at (" << first % kW << ", " << first / kW << "): " << std::hex
                              << inParts[first] << " shown, " << whole[first] << " drawn whole";
    }
    // Frames standing still, 170 ms apart, shown in part: each the sky's box, and the time's
    // box too where the time shown changed. The pixels shown a frame, on average.
    double FramesInParts(int frames, int* ticks) {
        TRect sky;
        EXPECT_TRUE(scene->GetLevel().GetChangingArea(&sky));
        const TRect time = scene->GetHud().GetTimeArea();
        double pixels = 0;
        for (int i = 0; i < frames; ++i) {
            const str before = scene->GetHud().GetShownTime();
            Step(170);
            const TRect part = h->GetLastPresentPart();
            if (scene->GetHud().GetShownTime() == before) {
                EXPECT_EQ(part, sky) << "frame " << i;
            } else {
                ++*ticks;
                TRect both;
                both.Union(sky, time);
                EXPECT_EQ(part, both) << "frame " << i << ", the time ticking";
            }
            pixels += static_cast<double>(part.Width()) * part.Height();
        }
        return pixels / frames;
    }
};

}  // namespace

TEST_F(RoomPresentTest, AStillRoomShowsOnlyWhatChangesAndEqualsTheRoomDrawnWhole) {
    // The window is mapped with the first frame; once shown, its exposure has the next frame
    // shown whole.
    Step(50);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!kxtest::XWindowViewable(window) && std::chrono::steady_clock::now() < limit) Settle(20);
    ASSERT_TRUE(kxtest::XWindowViewable(window));
    Settle(100);

    // Loaded, revealed, the help zoom over (its dialog is only recorded here), then standing.
    while (!scene->GetLoadScreen().IsLoadCompleted() && std::chrono::steady_clock::now() < limit) Step(50);
    ASSERT_TRUE(scene->GetLoadScreen().IsLoadCompleted());
    Click(TPoint(1, 1));
    while ((!ScreenFader::GetInstance()->IsIdle() || !scene->GetLoadScreen().IsDisabled()) &&
           std::chrono::steady_clock::now() < limit)
        Step(50);
    ASSERT_TRUE(ScreenFader::GetInstance()->IsIdle());
    Step(50);
    while (scene->GetHelpWindow().IsActive() && std::chrono::steady_clock::now() < limit) Step(50);
    ASSERT_FALSE(scene->GetHelpWindow().IsActive());
    for (int i = 0; i < 10; ++i) Step(50);
    ASSERT_TRUE(h->HoldsLastFrame()) << "the room standing still keeps its frames";

    TRect sky;
    ASSERT_TRUE(scene->GetLevel().GetChangingArea(&sky));
    EXPECT_GT(sky.Width() * sky.Height(), 0) << "the Study's sky shows through its window";
    EXPECT_LT(sky.Width() * sky.Height(), kW * kH / 8);

    int ticks = 0;
    const std::vector<uint32_t> first = Shown();
    for (int round = 0; round < 3; ++round) {
        const double pixels = FramesInParts(7, &ticks);
        std::cout << "sky box " << sky.left << "," << sky.top << " - " << sky.right << "," << sky.bottom
                  << "; shown a frame on average: " << pixels << " of " << kW * kH << " pixels\n";
        EXPECT_LT(pixels, kW * kH / 4.0) << "round " << round;
        const std::vector<uint32_t> inParts = Shown();
        ExpectSame(inParts, ShownWhole(), "standing still");
    }
    EXPECT_GE(ticks, 2) << "the clock ticked";
    EXPECT_NE(first, Shown()) << "the sky and the clock moved";

    // A find: its zoom and effects are drawn whole; standing still again, the parts shown
    // leave the window equal to the room drawn whole without the found object.
    Click(At(0));
    Step(50);
    EXPECT_EQ(h->GetLastPresentPart(), TRect(0, 0, 0, 0)) << "the find is shown whole";
    for (int i = 0; i < 80; ++i) Step(50);
    FramesInParts(7, &ticks);
    ExpectSame(Shown(), ShownWhole(), "after a find");
}

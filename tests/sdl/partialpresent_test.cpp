// Frames shown in part: under an X server (tests/CMakeLists.txt runs these under a virtual
// one), a sequence of frames that each draw and show only what changed leaves the window,
// read back from the X server, equal to the same state drawn and shown whole; windowed at
// the playfield's size and full screen with the playfield scaled and letterboxed. And the
// cursor there is the system's.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/window/windowmanager.h"
#include "gl/gldisplayhandler.h"
#include "sdl/sdldrawablesize.h"
#include "support/test_support.h"
#include "support/xwindow.h"

namespace {

struct Box {
    TRect r;
    TColor c;
};

struct PartialPresentTest : ::testing::Test {
    kxtest::TempDir dir;
    TPlatform* platform = nullptr;
    SDL_Window* window = nullptr;

    void SetUp() override {
        kxtest::UseTempFolders(dir);
        if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("KX_SOFTWARE_CURSOR", "1", 1);  // the cursor is drawn into the frames
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
    }
    void TearDown() override {
        delete platform;
        unsetenv("KX_SOFTWARE_CURSOR");
    }

    void Settle(int ms) { kxtest::SettleWindow(platform, ms); }
    // Handles events until the window system's are all handled.
    void HandleWindowEvents() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        do {
            Settle(20);
            SDL_PumpEvents();
        } while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0 &&
                 std::chrono::steady_clock::now() < limit);
    }

    // The state drawn: a background and boxes; a frame limited to `limit` draws only there.
    void Draw(const std::vector<Box>& boxes, const TURect* limit) {
        TRenderer* r = TRenderer::GetInstance();
        r->KeepFrames(true);
        ASSERT_TRUE(r->BeginDraw(false));
        r->Begin2d();
        if (limit) r->SetFrameLimit(limit);
        unsigned w = 0, h = 0;
        platform->GetData()->GetDisplay(&w, &h, nullptr);
        r->FillRect(TURect(0, 0, w, h), TColor(0.5f, 0.5f, 0.5f, 1));
        for (const Box& b : boxes)
            r->FillRect(TURect(static_cast<unsigned>(b.r.left), static_cast<unsigned>(b.r.top),
                               static_cast<unsigned>(b.r.right), static_cast<unsigned>(b.r.bottom)),
                        b.c);
        if (limit) r->SetFrameLimit(nullptr);
        r->End2d();
        r->EndDraw(true);
    }

    std::vector<uint32_t> Window(int* w, int* h) { return kxtest::XWindowPixels(window, w, h); }

    // Draws whole until the window is on the screen and shows frames in part. (The window is
    // mapped with its first frame; once the X server shows it, its exposure, handled by the
    // event loop, has the next frame shown whole.)
    void ShowWhole(const std::vector<Box>& boxes) {
        Draw(boxes, nullptr);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!Viewable() && std::chrono::steady_clock::now() < limit) Settle(20);
        ASSERT_TRUE(Viewable());
        Settle(100);
        Draw(boxes, nullptr);
        Draw(boxes, nullptr);
    }

    // The pixels of the window that differ from the same state drawn and shown whole.
    size_t DifferFromWhole(const std::vector<Box>& boxes) {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        const std::vector<uint32_t> shown = Window(&pw, &ph);
        Draw(boxes, nullptr);
        const std::vector<uint32_t> whole = Window(&ww, &wh);
        EXPECT_FALSE(whole.empty());
        if (pw != ww || ph != wh) return whole.size();
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += whole[i] != shown[i];
        return differ;
    }
    bool Viewable() { return kxtest::XWindowViewable(window); }

    // Moves the pointer to (x, y) of the playfield and waits until SDL has seen it there.
    void PointAt(int x, int y) {
        TPlatformData* data = platform->GetData();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (data->GetMouse() != TPoint(x, y) && std::chrono::steady_clock::now() < limit) {
            SDL_WarpMouseInWindow(window, x, y);
            Settle(20);
        }
        ASSERT_EQ(data->GetMouse(), TPoint(x, y));
    }

    // Boxes moving over the playfield, each frame drawn and shown only where the boxes and
    // the cursor were and are; then the same state drawn and shown whole.
    void RunSequence(bool withCursor) {
        TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
        ASSERT_NE(h, nullptr);
        std::vector<Box> boxes = {{TRect(4, 4, 20, 14), TColor(1, 0, 0, 1)}, {TRect(50, 30, 70, 44), TColor(0, 0, 1, 1)}};
        ShowWhole(boxes);
        EXPECT_TRUE(h->HoldsLastFrame());
        EXPECT_EQ(h->GetLastPresentPart(), TRect(0, 0, 0, 0));  // a whole frame is shown whole

        const TPoint mice[] = {{30, 20}, {33, 22}, {60, 8}, {12, 40}};
        TPoint mouse = mice[0];
        if (withCursor) PointAt(mouse.x, mouse.y);
        TRect cursorBefore = h->CursorArea(mouse);
        for (int step = 1; step < 4; ++step) {
            Box& b = boxes[static_cast<size_t>(step % 2)];
            TRect changed = b.r;
            b.r = TRect(b.r.left + 7 * step - 9, b.r.top + 3, b.r.right + 7 * step - 9, b.r.bottom + 3);
            b.c = TColor(0.2f * step, 1.0f - 0.25f * step, 0.3f, 1);
            changed.Union(changed, b.r);
            if (withCursor) {
                mouse = mice[step];
                PointAt(mouse.x, mouse.y);
                changed.Union(changed, cursorBefore);
                cursorBefore = h->CursorArea(mouse);
                changed.Union(changed, cursorBefore);
            }
            const TURect limit(static_cast<unsigned>(changed.left), static_cast<unsigned>(changed.top),
                               static_cast<unsigned>(changed.right), static_cast<unsigned>(changed.bottom));
            Draw(boxes, &limit);
            const TRect part = h->GetLastPresentPart();
            EXPECT_LT(part.left, part.right) << "step " << step << ": shown whole";
            int dw = 0, dh = 0;
            SdlDrawableSize(window, &dw, &dh);
            if (dw == 80) EXPECT_EQ(part, changed) << "step " << step;
            else EXPECT_LT(part.Width() * part.Height(), dw * dh / 4) << "step " << step;
        }
        int pw = 0, ph = 0, ww = 0, wh = 0;
        const std::vector<uint32_t> inParts = Window(&pw, &ph);
        Draw(boxes, nullptr);
        EXPECT_EQ(h->GetLastPresentPart(), TRect(0, 0, 0, 0));
        const std::vector<uint32_t> whole = Window(&ww, &wh);
        ASSERT_EQ(pw, ww);
        ASSERT_EQ(ph, wh);
        ASSERT_FALSE(whole.empty());
        size_t differ = 0, first = whole.size();
        for (size_t i = 0; i < whole.size(); ++i)
            if (whole[i] != inParts[i]) {
                ++differ;
                if (first == whole.size()) first = i;
            }
        EXPECT_EQ(differ, 0u) << "first at (" << first % static_cast<size_t>(ww) << ", "
                              << first / static_cast<size_t>(ww) << "): " << std::hex << inParts[first] << " shown, "
                              << whole[first] << " drawn whole";
    }
};

}  // namespace

TEST_F(PartialPresentTest, PartsShownEqualTheWholeFrameInAWindow) {
    platform->SetDisplay(80, 50, false);
    window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    platform->GetData()->SetPointerOverWindow(true);
    RunSequence(true);
}

TEST_F(PartialPresentTest, PartsShownEqualTheWholeFrameScaledAndLetterboxed) {
    platform->SetDisplay(80, 50, true);
    window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // The window comes up with its first frame and covers the screen once the X server has
    // placed it (a 4:3 screen: bars above and below the 16:10 playfield, scaled by a
    // fraction).
    Draw({}, nullptr);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int dw = 0, dh = 0;
    do {
        Settle(50);
        platform->GetData()->UpdateLetterbox();
        SdlDrawableSize(window, &dw, &dh);
    } while (dw <= 80 && std::chrono::steady_clock::now() < limit);
    ASSERT_GT(dw, 80);
    ASSERT_NE(dw * 50, dh * 80) << "the test needs bars around the playfield";
    RunSequence(false);
}

// Under X the game's cursor picture is the system's colour cursor: the frames do not draw
// it, a mouse moving over the playfield marks nothing to draw again, and the game's
// ShowCursor hides and shows it over the playfield.
TEST_F(PartialPresentTest, TheCursorIsTheSystemsOwnAndMovesWithoutFrames) {
    unsetenv("KX_SOFTWARE_CURSOR");
    platform->SetDisplay(80, 50, false);
    window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    ASSERT_NE(h, nullptr);
    platform->GetData()->SetPointerOverWindow(true);
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    EXPECT_EQ(h->CursorArea(TPoint(30, 20)), TRect(0, 0, 0, 0));  // no picture in the frames

    Draw({}, nullptr);
    TWindowManager* wm = platform->GetWindowManager();
    PointAt(30, 20);
    Draw({}, nullptr);
    EXPECT_EQ(h->GetShownCursorArea(), TRect(0, 0, 0, 0));
    PointAt(45, 25);
    EXPECT_EQ(wm->GetDirtyArea(), TRect(0, 0, 0, 0));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    platform->ShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    platform->ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// Whatever the window system did to the window (resized, moved, uncovered, mapped again,
// restored, put on another display), what the window showed is no longer to be trusted: the
// next frame is shown whole, though it changed only a part.
TEST_F(PartialPresentTest, WindowEventsShowTheNextFrameWhole) {
    platform->SetDisplay(80, 50, false);
    window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    std::vector<Box> boxes = {{TRect(4, 4, 20, 14), TColor(1, 0, 0, 1)}};
    ShowWhole(boxes);
    const TURect limit(4, 4, 30, 20);
    for (Uint8 e : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_EXPOSED,
                    SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED,
                    SDL_WINDOWEVENT_DISPLAY_CHANGED}) {
        boxes[0].c = TColor(0.1f * e, 0.5f, 0.2f, 1);
        Draw(boxes, &limit);
        EXPECT_LT(h->GetLastPresentPart().left, h->GetLastPresentPart().right) << "before event " << int(e);
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(window);
        ev.window.event = e;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
        HandleWindowEvents();
        Draw(boxes, &limit);
        EXPECT_EQ(h->GetLastPresentPart(), TRect(0, 0, 0, 0)) << "after event " << int(e);
    }
}

// Resized while frames are shown in part (no swap), the window takes its new size in the
// driver's buffers only after the next swap: the frames after the resize are swapped whole
// until one went out at the new size, and the window then shows what a whole frame shows.
TEST_F(PartialPresentTest, AWindowResizedBetweenSwapsIsShownWhole) {
    platform->SetDisplay(80, 50, false);
    window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    std::vector<Box> boxes = {{TRect(4, 4, 20, 14), TColor(1, 0, 0, 1)}, {TRect(50, 30, 70, 44), TColor(0, 0, 1, 1)}};
    ShowWhole(boxes);
    const TURect limit(4, 4, 30, 20);
    for (const int size : {160, 120, 80}) {
        boxes[0].c = TColor(1, size / 200.0f, 0, 1);
        Draw(boxes, &limit);
        EXPECT_LT(h->GetLastPresentPart().left, h->GetLastPresentPart().right) << size << ": shown whole";
        SDL_SetWindowSize(window, size, size * 5 / 8);
        int dw = 0, dh = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        do {
            Settle(20);
            SdlDrawableSize(window, &dw, &dh);
        } while (dw != size && std::chrono::steady_clock::now() < until);
        ASSERT_EQ(dw, size);
        HandleWindowEvents();
        // Shown in part again once the driver has the new size.
        for (int frame = 0; frame < 3; ++frame) Draw(boxes, &limit);
        EXPECT_LT(h->GetLastPresentPart().left, h->GetLastPresentPart().right) << size << ": shown whole";
        EXPECT_EQ(DifferFromWhole(boxes), 0u) << "at " << size;
    }
}

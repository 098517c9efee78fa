#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "core/foundation/task.h"
#include "core/platform/flashhost.h"
#include "core/platform/moviehost.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "gl/gldisplayhandler.h"
#include "support/test_support.h"

namespace {

// A real window and OpenGL context on SDL's off-screen video driver.
struct DisplayTest : ::testing::Test {
    kxtest::TempDir dir;
    TPlatform* platform = nullptr;

    void SetUp() override {
        kxtest::UseTempFolders(dir);
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
    }
    void TearDown() override { delete platform; }

    std::vector<uint32_t> Frame() {
        std::vector<uint32_t> px;
        unsigned w = 0, h = 0;
        EXPECT_TRUE(platform->GetData()->ReadFrame(px, &w, &h));
        EXPECT_EQ(w, 80u);
        EXPECT_EQ(h, 60u);
        return px;
    }
    // Idle passes of the event loop over one second of the fake clock, each after the wait
    // the loop would sleep; every pass is handed to the window manager as the game does.
    int PassesInASecond(kxtest::FakeTimer& timer, uint32_t seconds = 1) {
        TPlatformData* data = platform->GetData();
        int passes = 0;
        const uint32_t end = timer.now + 1000 * seconds;
        while (timer.now < end) {
            int wait = data->NextWaitMs();
            EXPECT_GE(wait, 0);
            timer.Advance(static_cast<uint32_t>(std::max(wait, 1)));
            TEvent e;
            platform->GetEvent(&e);
            EXPECT_EQ(e.type, TEvent::kIdle);
            platform->GetWindowManager()->HandleEvent(&e);
            ++passes;
        }
        return passes;
    }
    void FillRed() {
        TRenderer* r = TRenderer::GetInstance();
        ASSERT_TRUE(r->BeginDraw(false));
        r->Begin2d();
        r->FillRect(TURect(0, 0, 80, 60), TColor(1, 0, 0, 1));
        r->End2d();
        r->EndDraw(true);
    }
};

}  // namespace

TEST_F(DisplayTest, FirstDisplayChangeFillsOneFrameWithZeroColour) {
    EXPECT_FALSE(TRenderer::GetInstance()->BeginDraw(false));  // nothing is drawn before it
    platform->SetDisplay(80, 60, false);
    for (uint32_t p : Frame()) ASSERT_EQ(p, 0u);
    TScreen* screen = platform->GetWindowManager()->GetScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetWindowWidth(), 80u);
    EXPECT_EQ(TRenderer::GetInstance()->GetClippingRectangle(), TURect(0, 0, 80, 60));

    FillRed();
    platform->SetDisplay(80, 60, false);  // a second change neither fills nor makes a screen
    EXPECT_EQ(Frame()[80 * 30 + 40], 0xFFFF0000u);
    EXPECT_EQ(platform->GetWindowManager()->GetScreen(), screen);
    unsigned w = 0, h = 0;
    bool fs = true;
    platform->GetDisplay(&w, &h, &fs);
    EXPECT_EQ(w, 80u);
    EXPECT_EQ(h, 60u);
    EXPECT_FALSE(fs);
}

namespace {
struct StepTask : TAnimTask {
    bool Animate() override { return true; }
};
struct EveryPassTask : TTask {
    bool DoTask() override { return true; }
};
struct AnimatedWindow : TWindow {
    int steps = 0;
    bool OnTaskAnimate() override {
        ++steps;
        return true;
    }
};
// A window painted in one colour, counting its drawings.
struct PaintedWindow : TWindow {
    TColor colour;
    int draws = 0;
    PaintedWindow(TWindow* parent, TRect r, TColor c) : colour(c) {
        SetWindowPos(r.left, r.top);
        SetWindowSize(static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
        parent->AdoptChild(this, false);
    }
    void Draw() override {
        ++draws;
        TBegin2d block;
        TRenderer::GetInstance()->FillRect(TURect(0, 0, GetWindowWidth(), GetWindowHeight()), colour);
    }
};
}  // namespace

// The event loop sleeps until work is due: a frame once something is invalidated (paced to
// the display's refresh), the soonest task, at most a second; nothing is drawn unasked.
TEST_F(DisplayTest, TheEventWaitLastsUntilWorkIsDue) {
    kxtest::FakeTimer timer(5000);
    platform->SetDisplay(80, 60, false);
    TPlatformData* data = platform->GetData();
    TWindowManager* wm = platform->GetWindowManager();
    const int frame = static_cast<int>(std::ceil(data->GetFramePeriod()));
    EXPECT_GE(frame, 4);
    EXPECT_LE(frame, 17);

    wm->DrawStack();
    EXPECT_FALSE(wm->IsDirty());
    EXPECT_EQ(data->NextWaitMs(), 1000);  // nothing moves: only the longest sleep

    FillRed();
    wm->DrawStack();  // nothing invalidated: the frame is left as it is
    EXPECT_EQ(Frame()[80 * 30 + 40], 0xFFFF0000u);

    wm->InvalidateScreen();
    EXPECT_EQ(data->NextWaitMs(), frame);  // a frame was drawn just now
    timer.Advance(frame - 3);
    EXPECT_EQ(data->NextWaitMs(), 3);
    wm->DrawStack();
    EXPECT_TRUE(wm->IsDirty());  // too early for the next frame
    timer.Advance(5);
    EXPECT_EQ(data->NextWaitMs(), 0);
    wm->DrawStack();
    EXPECT_FALSE(wm->IsDirty());

    auto* step = new StepTask;
    step->SetDelay(40);
    platform->AdoptTask(step);
    EXPECT_EQ(data->NextWaitMs(), 40);
    wm->GetTopModalWindow()->AdoptTask(new EveryPassTask);
    EXPECT_EQ(data->NextWaitMs(), data->MsUntilNextFrame());  // with the next frame
    platform->GetWindowManager()->GetTopModalWindow()->GetTaskList()->DestroyAll();

    // A task ready again right after each pass (a script polling for messages) wakes the
    // loop only at its slowest beat (100 ms) when nothing else does.
    step->SetDelay(0, true, true);
    data->SetEventSource([](std::vector<TEvent>&) { return TPlatformData::EWait::kTimeout; });
    TEvent e;
    platform->GetEvent(&e);  // an idle pass
    EXPECT_EQ(e.type, TEvent::kIdle);
    EXPECT_EQ(data->NextWaitMs(), 100);
    timer.Advance(100);
    EXPECT_EQ(data->NextWaitMs(), 0);
}

// How often the loop wakes with nothing but one task, which is due after every pass: a
// window animation repeating every frame runs at the display's pace (60 a second when the
// display does not say), a script polling for messages at the slow beat (10 a second).
TEST_F(DisplayTest, AnAnimationWakesEveryFrameAPollingScriptAtTheSlowBeat) {
    kxtest::FakeTimer timer(5000);
    platform->SetDisplay(80, 60, false);
    TPlatformData* data = platform->GetData();
    data->SetRefreshRate(0);  // unknown: 60
    TWindowManager* wm = platform->GetWindowManager();
    TModalWindow* top = wm->GetTopModalWindow();
    ASSERT_NE(top, nullptr);
    data->SetEventSource([](std::vector<TEvent>&) { return TPlatformData::EWait::kTimeout; });
    auto passesInASecond = [&] { return PassesInASecond(timer); };

    auto* scene = new AnimatedWindow;
    top->AdoptChild(scene, false);
    scene->StartWindowAnimation(0, true, true, false);  // as the scene starts its own
    ASSERT_NE(scene->GetWindowAnim(), nullptr);
    EXPECT_TRUE(scene->GetWindowAnim()->IsFramePaced());
    passesInASecond();  // settles on the frame clock
    scene->steps = 0;
    EXPECT_EQ(passesInASecond(), 60);
    EXPECT_EQ(scene->steps, 60);
    data->SetRefreshRate(75);
    passesInASecond();
    EXPECT_EQ(passesInASecond(), 75);
    data->SetRefreshRate(0);
    // A scene's script polls beside its animation: the animation keeps the display's pace.
    auto* sceneScript = new StepTask;
    sceneScript->SetDelay(0, true, true);
    top->AdoptTask(sceneScript);
    passesInASecond();
    EXPECT_EQ(passesInASecond(), 60);
    scene->StopWindowAnimation();
    top->GetTaskList()->DestroyAll();

    auto* script = new StepTask;  // a script task waiting for a message with no time-out
    script->SetDelay(0, true, true);
    top->AdoptTask(script);
    EXPECT_FALSE(script->IsFramePaced());
    passesInASecond();
    EXPECT_EQ(passesInASecond(), 10);
}

// A screen standing still keeps its frames off screen; a window shown or hidden on it then
// redraws only its own rectangle, and what lies outside is neither drawn nor changed. Frames
// that follow each other quickly go straight into the window again.
TEST_F(DisplayTest, AStillScreenRedrawsOnlyTheWindowShownOrHidden) {
    kxtest::FakeTimer timer(5000);
    platform->SetDisplay(80, 60, false);
    TWindowManager* wm = platform->GetWindowManager();
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    TModalWindow* top = wm->GetTopModalWindow();
    ASSERT_TRUE(top && h);
    auto* back = new PaintedWindow(top, TRect(0, 0, 80, 60), TColor(1, 0, 0, 1));
    auto* flash = new PaintedWindow(back, TRect(10, 10, 30, 30), TColor(0, 0, 1, 1));
    auto* other = new PaintedWindow(back, TRect(50, 30, 70, 50), TColor(0, 1, 0, 1));
    auto frame = [&](uint32_t after) {
        timer.Advance(after);
        back->draws = flash->draws = other->draws = 0;
        wm->DrawStack();
        EXPECT_FALSE(wm->IsDirty());
    };
    auto at = [&](int x, int y) { return Frame()[static_cast<size_t>(y) * 80 + x]; };

    wm->InvalidateScreen();
    frame(200);  // the screen stood still: drawn whole, off screen, and kept
    EXPECT_FALSE(h->DrawsIntoWindow());
    EXPECT_TRUE(h->HoldsLastFrame());
    EXPECT_EQ(other->draws, 1);

    flash->SetFlags(flash->GetFlags() & ~static_cast<uint32_t>(TWindow::kWindowEnabled));
    frame(300);
    EXPECT_EQ(back->draws, 1);
    EXPECT_EQ(other->draws, 0);  // outside the part: not drawn
    EXPECT_EQ(at(15, 15), 0xFFFF0000u);
    EXPECT_EQ(at(60, 40), 0xFF00FF00u);  // kept from the last frame
    EXPECT_EQ(at(5, 5), 0xFFFF0000u);

    flash->SetFlags(flash->GetFlags() | TWindow::kWindowEnabled);
    frame(300);
    EXPECT_EQ(flash->draws, 1);
    EXPECT_EQ(other->draws, 0);
    EXPECT_EQ(at(15, 15), 0xFF0000FFu);
    EXPECT_EQ(at(60, 40), 0xFF00FF00u);

    // Parts changing in quick succession (the cursor moving, a button lit under it) leave
    // the screen standing still: each frame draws only its part over the kept one.
    for (int i = 0; i < 5; ++i) {
        wm->InvalidateArea(TRect(12 + i, 12, 16 + i, 16));
        frame(20);
        EXPECT_EQ(flash->draws, 1);
        EXPECT_EQ(other->draws, 0);
        EXPECT_TRUE(h->HoldsLastFrame());
    }
    EXPECT_EQ(at(60, 40), 0xFF00FF00u);

    // A frame of someone else's in between (the start-up fill, a movie's black frames):
    // the next is drawn whole.
    FillRed();
    flash->SetFlags(flash->GetFlags() & ~static_cast<uint32_t>(TWindow::kWindowEnabled));
    frame(300);
    EXPECT_EQ(other->draws, 1);
    EXPECT_EQ(at(60, 40), 0xFF00FF00u);

    // Whole frames that come quickly (an animation) are drawn into the window, from the
    // second on (the first comes after the screen stood still).
    wm->InvalidateScreen();
    frame(20);
    wm->InvalidateScreen();
    frame(20);
    EXPECT_TRUE(h->DrawsIntoWindow());
    EXPECT_FALSE(h->HoldsLastFrame());
    flash->SetFlags(flash->GetFlags() | TWindow::kWindowEnabled);
    frame(20);
    EXPECT_EQ(other->draws, 1);
    EXPECT_EQ(at(15, 15), 0xFF0000FFu);
}

// A part that changes at every frame (a scrolling sky) right after the screen was drawn
// whole: once the screen was not marked whole for a while, its frames are kept and each
// draws only the part.
TEST_F(DisplayTest, APartChangingEveryFrameLetsTheScreenStandStill) {
    kxtest::FakeTimer timer(5000);
    platform->SetDisplay(80, 60, false);
    TWindowManager* wm = platform->GetWindowManager();
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    TModalWindow* top = wm->GetTopModalWindow();
    ASSERT_TRUE(top && h);
    auto* back = new PaintedWindow(top, TRect(0, 0, 80, 60), TColor(1, 0, 0, 1));
    auto* other = new PaintedWindow(back, TRect(50, 30, 70, 50), TColor(0, 1, 0, 1));
    for (int i = 0; i < 3; ++i) {  // an animation drawn whole
        wm->InvalidateScreen();
        timer.Advance(16);
        wm->DrawStack();
    }
    int partFrames = 0;
    for (int i = 0; i < 20; ++i) {
        other->draws = 0;
        wm->InvalidateArea(TRect(10, 10, 20, 20));
        timer.Advance(16);
        wm->DrawStack();
        if (other->draws == 0) {
            ++partFrames;
            EXPECT_TRUE(h->HoldsLastFrame());
        }
    }
    EXPECT_GE(partFrames, 12);  // all but the first 100 ms or so
    EXPECT_EQ(other->draws, 0);
}

// A mouse moving over a screen standing still marks the cursor's old and new rectangles
// and the rectangle of the button it lights, and nothing else; the frame drawn over just
// those parts is the frame a whole redraw gives, in the kept frame and in the window.
TEST_F(DisplayTest, AMouseMoveRedrawsOnlyTheCursorAndTheButtonItLights) {
    kxtest::FakeTimer timer(5000);
    platform->SetDisplay(80, 60, false);
    platform->GetData()->SetPointerOverWindow(true);
    TWindowManager* wm = platform->GetWindowManager();
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    TModalWindow* top = wm->GetTopModalWindow();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(top && h && window);
    auto* back = new PaintedWindow(top, TRect(0, 0, 80, 60), TColor(1, 0, 0, 1));
    auto* other = new PaintedWindow(back, TRect(2, 52, 30, 58), TColor(0, 1, 0, 1));
    auto* button = new TButton();
    button->SetWindowPos(50, 4);
    button->SetWindowSize(20, 20);
    back->AdoptChild(button, false);
    for (int layer = 0; layer < 3; ++layer) {  // up, down, lit: grey, black, yellow
        button->SetCurrentLayer(layer);
        const float grey = layer == 0 ? 0.5f : 0.0f;
        new PaintedWindow(button, TRect(0, 0, 20, 20), layer == 2 ? TColor(1, 1, 0, 1) : TColor(grey, grey, grey, 1));
    }
    button->SetCurrentLayer(0);
    TRect buttonArea;
    button->GetWindowRect(&buttonArea);

    // The frame as shown in the window, the cursor included, top row first.
    auto shown = [&] {
        std::vector<uint32_t> rows(80 * 60), px(80 * 60);
        GLint kept = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &kept);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, 80, 60, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(kept));
        for (int y = 0; y < 60; ++y) std::copy_n(rows.begin() + (59 - y) * 80, 80, px.begin() + y * 80);
        return px;
    };
    auto frame = [&](uint32_t after) {
        timer.Advance(after);
        other->draws = 0;
        wm->DrawStack();
        EXPECT_FALSE(wm->IsDirty());
        EXPECT_TRUE(h->HoldsLastFrame());
    };
    // Moves the pointer in the window and hands the event loop's mouse move to the windows.
    auto moveTo = [&](int x, int y) {
        SDL_WarpMouseInWindow(window, x, y);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        TEvent e;
        do {  // past the moves still queued (the one to the centre of the new display)
            platform->GetEvent(&e);
        } while (!(e.type == TEvent::kMouseMove && e.x == x && e.y == y) &&
                 std::chrono::steady_clock::now() < limit);
        EXPECT_EQ(e.type, TEvent::kMouseMove);
        return e;
    };

    // The window comes up with the first frame shown; the events of its coming up, handled
    // with the mouse moves, have the next frame drawn whole.
    wm->InvalidateScreen();
    frame(300);
    moveTo(20, 30);
    wm->InvalidateScreen();
    frame(300);  // the screen stood still: drawn whole and kept
    const TRect before = h->GetShownCursorArea();
    ASSERT_EQ(before, h->CursorArea(TPoint(20, 30)));
    ASSERT_LT(before.left, before.right);

    TEvent move = moveTo(55, 10);
    ASSERT_EQ(move.type, TEvent::kMouseMove);
    const TRect after = h->CursorArea(TPoint(55, 10));
    TRect cursors;
    cursors.Union(before, after);
    EXPECT_EQ(wm->GetDirtyArea(), cursors);  // the event loop marked the cursor's two places
    wm->HandleEvent(&move);
    EXPECT_EQ(button->GetCurrentLayer(), 2);
    TRect parts;
    parts.Union(cursors, buttonArea);
    EXPECT_EQ(wm->GetDirtyArea(), parts);  // and the button lit its own rectangle

    frame(300);
    EXPECT_EQ(other->draws, 0);  // outside the parts: not drawn again
    EXPECT_EQ(h->GetShownCursorArea(), after);
    const std::vector<uint32_t> partKept = Frame(), partShown = shown();
    EXPECT_EQ(partShown[32 * 80 + 21], 0xFFFF0000u);  // no cursor left where it was
    EXPECT_EQ(partShown[12 * 80 + 56], 0xFFFFFFFFu);  // the cursor where it is
    EXPECT_EQ(partKept[12 * 80 + 56], 0xFFFFFF00u);   // over the lit button, kept without it

    wm->InvalidateScreen();
    frame(300);
    EXPECT_EQ(other->draws, 1);
    EXPECT_EQ(Frame(), partKept);
    EXPECT_EQ(shown(), partShown);
}

// The movie window's toolkit is pumped in the idle passes: at the display's pace while a
// movie shows and for a second after, then once a second, so a menu standing still after
// the splash movies is not woken for it.
TEST_F(DisplayTest, TheMovieWindowIsPumpedEveryFrameOnlyWhileAMovieShows) {
    kxtest::FakeTimer timer(5000);
    platform->SetDisplay(80, 60, false);
    TPlatformData* data = platform->GetData();
    data->SetRefreshRate(0);  // unknown: 60
    data->SetEventSource([](std::vector<TEvent>&) { return TPlatformData::EWait::kTimeout; });
    int pumps = 0;
    platform->AdoptTask(NewMovieIdleTask([](void* n) { ++*static_cast<int*>(n); }, &pumps));
    struct Playing {
        explicit Playing(bool on) { gbFlashPlaying = on; }
        ~Playing() { gbFlashPlaying = false; }
    };
    {
        Playing flag(true);
        PassesInASecond(timer);  // settles on the frame clock
        pumps = 0;
        EXPECT_EQ(PassesInASecond(timer), 60);
        EXPECT_EQ(pumps, 60);
    }
    pumps = 0;
    EXPECT_NEAR(PassesInASecond(timer), 60, 1);  // the second after the movie
    EXPECT_NEAR(pumps, 60, 1);
    pumps = 0;
    EXPECT_NEAR(PassesInASecond(timer, 10), 10, 1);  // then once a second
    EXPECT_NEAR(pumps, 10, 1);
}

// A window showing the playfield at its own size is drawn into directly (no off-screen
// frame to copy); a frame capture, which reads frames after they were shown, keeps the
// off-screen frame. Either way the frame reads back as drawn.
TEST_F(DisplayTest, AnUnscaledWindowIsDrawnIntoDirectly) {
    platform->SetDisplay(80, 60, false);
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->DrawsIntoWindow());
    FillRed();
    EXPECT_EQ(Frame()[80 * 30 + 40], 0xFFFF0000u);
    platform->GetData()->RetainFrames(true);
    EXPECT_FALSE(h->DrawsIntoWindow());
    FillRed();
    EXPECT_EQ(Frame()[80 * 30 + 40], 0xFFFF0000u);
    platform->GetData()->RetainFrames(false);
    EXPECT_TRUE(h->DrawsIntoWindow());
}

TEST_F(DisplayTest, FullScreenSwitches) {
    platform->SetDisplay(80, 60, false);
    FillRed();
    EXPECT_TRUE(platform->SetFullscreen(false));  // the current state: nothing changes
    EXPECT_FALSE(platform->IsFullscreen());
    EXPECT_EQ(Frame()[0], 0xFFFF0000u);
    EXPECT_TRUE(platform->SetFullscreen(true));
    EXPECT_TRUE(platform->IsFullscreen());
    EXPECT_EQ(Frame().size(), 80u * 60u);  // the playfield keeps its size, letterboxed
    EXPECT_TRUE(platform->SetFullscreen(false));
    EXPECT_FALSE(platform->IsFullscreen());
}

// Alt+Enter switches full screen on the key's own modifiers: pressed and released quickly,
// the Alt key may be up again by the time the loop reads the Enter.
TEST_F(DisplayTest, AltEnterSwitchesOnTheModifiersOfItsKey) {
    platform->SetDisplay(80, 60, false);
    ASSERT_EQ(SDL_GetModState() & KMOD_ALT, 0);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.keysym.mod = KMOD_LALT;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    TEvent e;
    while (!platform->IsFullscreen() && std::chrono::steady_clock::now() < limit) {
        platform->GetEvent(&e);
        SDL_PumpEvents();
        if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && !platform->IsFullscreen()) break;
    }
    EXPECT_TRUE(platform->IsFullscreen());
}

TEST_F(DisplayTest, TitleAndCursorFlags) {
    platform->SetWindowTitle("Fernh\xC3\xB6llow");
    EXPECT_EQ(platform->GetData()->GetWindowTitle(), str("Fernh\xC3\xB6llow"));
    platform->SetDisplay(80, 60, false);
    platform->ShowCursor(false);
    EXPECT_FALSE(platform->GetData()->IsCursorShown());
    platform->ShowCursor(true);
    EXPECT_TRUE(platform->GetData()->IsCursorShown());
    platform->SetCursor(nullptr, TPoint(1, 1), false);  // no texture: nothing happens
    EXPECT_EQ(platform->GetCursorMode(), 0);
    EXPECT_TRUE(platform->GetDisplayReady());
}

// SDL's drivers that draw nowhere stand in for a missing display: refused with a message
// and a failing status unless the environment asks for them.
TEST(DisplayRefusal, OffscreenDriversNeedToBeAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kxtest::TempDir dir;
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        EXPECT_EXIT(
            {
                kxtest::UseTempFolders(dir);
                setenv("SDL_VIDEODRIVER", driver, 1);
                unsetenv("KX_ALLOW_OFFSCREEN");
                TPlatform* platform = new TPlatform(new TPlatformData(0, nullptr, false));
                platform->SetDisplay(80, 60, false);
                fprintf(stderr, "a window was opened\n");
                exit(0);
            },
            ::testing::ExitedWithCode(1), "No display could be opened");
    }
}

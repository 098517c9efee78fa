#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window/modalwindow.h"
#include "window_fixture.h"

using kxtest::Std;
using kxtest::TRecordingWindow;

namespace {
// Counts the drawing passes of the platform task list.
class TDrawCounter : public TTask {
public:
    explicit TDrawCounter(int* count) : mCount(count) {}
    bool Ready(ETaskContext c) override { return c == kTaskContextDraw; }
    bool DoTask() override {
        ++*mCount;
        return true;
    }
    int* mCount;
};

struct ManagerTest : kxtest::WindowFixture {
    std::vector<std::string> seen;

    TRecordingWindow* Add(TWindow* parent, int l, int t, int r, int b, const char* name) {
        auto* w = new TRecordingWindow(&seen);
        w->SetName(name);
        w->SetWindowPos(l, t);
        w->SetWindowSize(r - l, b - t);
        parent->AdoptChild(w, true);
        return w;
    }
    TModalWindow* Push(const char* name) { return PushDialog(name); }
    std::string Seen() {
        std::string s;
        for (const auto& e : seen) s += e + "; ";
        seen.clear();
        return s;
    }
};
}  // namespace

// Frames keep to slots a display's period apart (16.67 ms while its refresh is unknown),
// 200 ms in the background: a frame drawn late lets the next come in its own slot, so a loop
// that wakes late on a busy machine loses no frame until it falls a whole frame behind.
TEST_F(ManagerTest, FramesKeepToSlotsOfTheDisplaysPeriodAndALateOneLetsTheNextComeOnTime) {
    int passes = 0;
    platform->AdoptTask(new TDrawCounter(&passes));
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(passes, 1);
    ASSERT_NEAR(platform->GetData()->GetFramePeriod(), 1000.0 / 60, 1e-9);
    // Without a display nothing is drawn, so the screen stays dirty and each pass that a
    // slot allows tries again. (after ms, passes then)
    const std::vector<std::pair<uint32_t, int>> steps = {
        {16, 1}, {1, 2},    // the slot at 16.67
        {26, 3},            // the slot at 33.33, drawn 10 ms late (at 43)
        {6, 3}, {1, 4},     // the slot at 50 all the same
        {100, 5},           // over a frame behind: slots from now (150) on
        {16, 5}, {1, 6}};   // 166.67
    for (const auto& [after, expected] : steps) {
        timer.Advance(after);
        Event(TEvent(TEvent::kIdle));
        EXPECT_EQ(passes, expected) << "after " << after;
    }

    platform->GetData()->SetForeground(false);
    timer.Advance(199);
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(passes, 6);
    timer.Advance(1);
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(passes, 7);

    wm->mDrawSuspended = true;
    timer.Advance(1000);
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(passes, 7);
}

TEST_F(ManagerTest, PopModalByNameOrIdAndTheClocksOfCoveredLayers) {
    TModalWindow* a = Push("a");
    TModalWindow* b = Push("b");
    Push("c");
    EXPECT_TRUE(a->GetClock()->IsPaused());
    EXPECT_TRUE(b->GetClock()->IsPaused());
    wm->PopModal(b->GetIdString());
    EXPECT_EQ(wm->GetTopModalWindow(), a);
    EXPECT_FALSE(a->GetClock()->IsPaused());
    a->GetClock()->Pause();
    wm->PopModal("nobody");
    EXPECT_EQ(wm->GetTopModalWindow(), a);
    EXPECT_FALSE(a->GetClock()->IsPaused());  // restarted all the same
    wm->PopModal("a");
    EXPECT_EQ(wm->GetTopModalWindow(), screen);
}

TEST_F(ManagerTest, WindowAnimationsStandStillWhileTheirLayerIsCovered) {
    TModalWindow* a = Push("a");
    TRecordingWindow* w = Add(a, 0, 0, 10, 10, "w");
    w->StartWindowAnimation(10, true, true, false);
    timer.Advance(10);
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(w->mSteps, 1);
    Push("cover");
    timer.Advance(100);
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(w->mSteps, 1);
    wm->PopModal("cover");
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(w->mSteps, 1);  // the layer's clock stood still while covered
    timer.Advance(10);
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(w->mSteps, 2);
}

TEST_F(ManagerTest, MessagesToDestroyedWindowsGoToTheFocusAndQuitEndsTheProgram) {
    TModalWindow* a = Push("a");
    TRecordingWindow* doomed = Add(a, 0, 0, 10, 10, "doomed");
    TRecordingWindow* focus = Add(a, 20, 0, 30, 10, "focus");
    focus->mTakesMessages = true;
    wm->SetFocus(focus);
    wm->PostWindowMessage(new TMessage(0, "first", doomed));
    a->OrphanChild(doomed);
    wm->SafeDestroyWindow(doomed);
    wm->PostWindowMessage(new TMessage(0, "second", doomed));  // posted after the destruction began
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(Seen(), "focus msg first; focus msg second; ");

    TRecordingWindow* twice = Add(a, 0, 20, 10, 30, "twice");
    a->OrphanChild(twice);
    wm->SafeDestroyWindow(twice);
    wm->SafeDestroyWindow(twice);  // deleted once
    Event(TEvent(TEvent::kIdle));

    wm->PostWindowMessage(new TMessage(TMessage::kQuitNow, "", focus));
    Event(TEvent(TEvent::kIdle));
    EXPECT_TRUE(platform->GetData()->IsQuitting());
}

namespace {
// A listener that drops another listener (or itself) when the mouse leaves it.
class TDroppingListener : public TRecordingWindow {
public:
    using TRecordingWindow::TRecordingWindow;
    bool OnMouseLeave() override {
        TWindowManager::GetInstance()->RemoveMouseListener(mDrop);
        Note("leave", TPoint(0, 0));
        return true;
    }
    TWindow* mDrop = nullptr;
};
}  // namespace

TEST_F(ManagerTest, MouseListenersTakeEveryMouseEvent) {
    TModalWindow* a = Push("a");
    Add(a, 0, 0, 800, 600, "under");
    auto* first = new TDroppingListener(&seen);
    first->SetName("first");
    first->SetWindowSize(10, 10);
    a->AdoptChild(first, true);
    auto* second = new TDroppingListener(&seen);
    second->SetName("second");
    second->SetWindowPos(100, 100);
    second->SetWindowSize(10, 10);
    a->AdoptChild(second, true);
    first->mHandles = second->mHandles = true;
    first->mDrop = second;  // leaving the first drops the second
    second->mDrop = second;
    wm->AddMouseListener(second);
    wm->AddMouseListener(first);
    Event(TEvent(TEvent::kMouseDown, 0, 105, 105));
    // The first is left (and drops the second before its turn) but stays a listener.
    EXPECT_EQ(Seen(), "first leave 0,0; first down 105,105; ");
    wm->AddMouseListener(second);
    first->mDrop = first;
    Event(TEvent(TEvent::kMouseDown, 0, 300, 300));
    EXPECT_EQ(Seen(), "second leave 0,0; first leave 0,0; ");
    Event(TEvent(TEvent::kMouseDown, 0, 300, 300));
    EXPECT_EQ(Seen(), "under down 300,300; ");
}

TEST_F(ManagerTest, KeysGoToTheFocusWindowElseTheTopLayer) {
    TModalWindow* a = Push("a");
    TRecordingWindow* w = Add(a, 0, 0, 10, 10, "w");
    w->mHandles = true;
    wm->SetFocus(w);
    Event(TEvent(TEvent::kKeyDown, 'K', 500, 500));
    EXPECT_EQ(Seen(), "w key K 0,0; ");
    wm->SetFocus(nullptr);
    Event(TEvent(TEvent::kKeyDown, 'K'));
    EXPECT_EQ(Seen(), "");  // the top layer has no use for it
}

namespace {
// The drawing pass on a real display.
struct DrawTest : ManagerTest {
    bool WantsScreen() const override { return false; }
    void SetUp() override {
        ManagerTest::SetUp();
        platform->SetDisplay(800, 600, false);
        screen = wm->GetScreen();
    }
    void Draw() {
        timer.Advance(20);
        wm->InvalidateScreen();
        Event(TEvent(TEvent::kIdle));
    }
};
}  // namespace

TEST_F(DrawTest, ThePassStartsAtTheHighestLayerThatCoversTheScreen) {
    ASSERT_NE(screen, nullptr);
    Add(screen, 0, 0, 10, 10, "onscreen");
    TModalWindow* a = Push("a");
    Add(a, 0, 0, 10, 10, "ina");
    Draw();
    EXPECT_EQ(Seen(), "onscreen draw; ina draw; ");
    EXPECT_FALSE(wm->IsDirty());

    TModalWindow* b = Push("b");
    TRecordingWindow* cover = Add(b, 0, 0, 800, 600, "cover");
    cover->SetFlags(cover->GetFlags() | TWindow::kWindowOpaque);
    EXPECT_TRUE(b->GetFlags() & TWindow::kWindowOpaque);
    Draw();
    EXPECT_EQ(Seen(), "cover draw; ");
    wm->PopModal("b");
    Draw();
    EXPECT_EQ(Seen(), "onscreen draw; ina draw; ");
}

// The screen fills its background on top, and under a dialog too unless a child of its own
// covers it: with nothing covering it (a background picture that failed) the layers above
// would be drawn over the last frame.
TEST_F(DrawTest, TheScreenFillsItsBackgroundUnlessItsOwnChildCoversIt) {
    auto centre = [this] {
        std::vector<uint32_t> px;
        unsigned w = 0, h = 0;
        EXPECT_TRUE(platform->GetData()->ReadFrame(px, &w, &h));
        return px.at(300 * 800 + 400);
    };
    screen->mBackground = TColor(1, 0, 0, 1);
    Draw();
    EXPECT_EQ(centre(), 0xFFFF0000u);
    screen->mBackground = TColor(0, 0, 1, 1);
    Push("dialog");
    Draw();
    EXPECT_EQ(centre(), 0xFF0000FFu);  // nothing of its own covers it: filled under the dialog
    TRecordingWindow* backdrop = Add(screen, 0, 0, 800, 600, "backdrop");
    backdrop->SetFlags(backdrop->GetFlags() | TWindow::kWindowOpaque);
    screen->mBackground = TColor(0, 1, 0, 1);
    Draw();
    EXPECT_EQ(centre(), 0xFF0000FFu);  // its backdrop covers it: not filled again
}

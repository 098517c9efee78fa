/*
 * Tests the window tree and the way events travel through it. The WindowTree tests build windows
 * by hand, without a platform, and check ids, flags, adoption, hit testing, enabling and class
 * identity. The WindowEventTest tests send events through a real window manager to windows that
 * log what reaches them and answer handled or not as told, so the log shows the order of delivery;
 * what no window takes is looked up in the script's message queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window/modalwindow.h"
#include "core/window/text.h"
#include "core/window/window.h"
#include "window_fixture.h"

using kxtest::Std;
using kxtest::TRecordingWindow;

namespace {
// Takes the edges in the parent's coordinates and turns them into a position and a size. The
// window gets no log, so it records nothing.
TWindow* Child(TWindow* parent, int l, int t, int r, int b, const char* name = "") {
    auto* w = new TRecordingWindow();
    w->SetName(name);
    w->SetWindowPos(l, t);
    w->SetWindowSize(r - l, b - t);
    parent->AdoptChild(w, true);
    return w;
}
}  // namespace

TEST(WindowTree, NewWindowsFlagsAndIds) {
    // The counter holds the id that the next window will get, so it is read before one is made.
    uint32_t before = TWindow::sWindowId;
    TWindow a;
    EXPECT_EQ(a.GetId(), before);
    EXPECT_EQ(a.GetFlags(), 0x100u);
    EXPECT_TRUE(a.GetName().empty());
    TModalWindow m;
    EXPECT_EQ(m.GetFlags(), 0x103u);
    m.SetFlags(0x12345);
    EXPECT_EQ(m.GetFlags(), 0x2303u);  // bits 16 and up dropped, the low byte kept
    EXPECT_EQ(Std(m.GetIdString()).size(), 8u);
}

TEST(WindowTree, AdoptionHitTestingAndEnabling) {
    TModalWindow root;
    root.SetWindowSize(400, 300);
    TWindow* a = Child(&root, 10, 10, 110, 60, "a");
    TWindow* b = Child(&root, 50, 20, 150, 80, "b");
    root.AdoptChild(a, true);  // adopting again keeps one entry
    EXPECT_EQ(root.GetChildren().size(), 2u);
    EXPECT_EQ(root.GetChildren().front(), b);  // adopted last: topmost

    // The point lies in both windows, and the topmost wins.
    EXPECT_EQ(root.ChildWindowFromPoint(TPoint(60, 30), -1), b);
    EXPECT_EQ(root.ChildWindowFromPoint(TPoint(20, 15), -1), a);
    EXPECT_EQ(root.ChildWindowFromPoint(TPoint(300, 200), -1), &root);
    EXPECT_EQ(root.ChildWindowFromPoint(TPoint(150, 30), -1), &root);  // right edge misses
    // Placed relative to b, so it covers 50 to 60 by 20 to 30 in the root. A depth of -1 searches
    // without limit.
    TWindow* inner = Child(b, 0, 0, 10, 10, "inner");
    EXPECT_EQ(root.ChildWindowFromPoint(TPoint(55, 25), -1), inner);
    EXPECT_EQ(root.ChildWindowFromPoint(TPoint(55, 25), 1), nullptr);  // deeper than allowed
    EXPECT_EQ(root.GetChildWindow("inner", -1), inner);

    b->SetFlags(b->GetFlags() & ~TWindow::kWindowEnabled);
    EXPECT_EQ(root.ChildWindowFromPoint(TPoint(55, 25), -1), a);  // b and its subtree hidden
    // Its own flag is untouched: a window counts as enabled only if the windows above it are too.
    EXPECT_FALSE(inner->IsEnabled());
    EXPECT_TRUE(a->IsEnabled());
    TWindow loose;  // no modal window above
    EXPECT_FALSE(loose.IsEnabled());

    TWindow fit;
    fit.SetWindowSize(100, 50);
    // Fitting only enlarges: the width stays 100 although the child needs just 80, while the
    // height grows from 50 to 120.
    Child(&fit, 0, 0, 80, 120);
    fit.FitToChildren();
    EXPECT_EQ(fit.GetWindowWidth(), 100u);
    EXPECT_EQ(fit.GetWindowHeight(), 120u);
}

TEST(WindowTree, ClassIdentityAndFactories) {
    TWindow* made = TWindow::CreateFromId(TText::ClassId());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "TText");
    EXPECT_NE(TWindow::GetCast<TText>(made), nullptr);
    EXPECT_TRUE(made->IsKindOf(TWindow::ClassId()));
    EXPECT_EQ(TWindow::GetCast<TModalWindow>(made), nullptr);
    EXPECT_EQ(TWindow::GetCast<TText>(nullptr), nullptr);
    // No parent has adopted it, so the test must delete it.
    delete made;
    EXPECT_EQ(TWindow::CreateFromId(TModalWindow::ClassId()), nullptr);  // not made by scripts
    EXPECT_EQ(TWindow::CreateFromId(0), nullptr);
}

namespace {
struct WindowEventTest : kxtest::WindowFixture {
    // The windows keep a pointer to this log. TearDown deletes the platform before the fixture's
    // members go, so the log outlives them.
    std::vector<std::string> seen;
    TModalWindow* dialog = nullptr;

    void SetUp() override {
        WindowFixture::SetUp();
        dialog = PushDialog();
    }
    TRecordingWindow* Add(TWindow* parent, int l, int t, int r, int b, const char* name, bool handles) {
        auto* w = new TRecordingWindow(&seen, handles);
        w->SetName(name);
        w->SetWindowPos(l, t);
        w->SetWindowSize(r - l, b - t);
        parent->AdoptChild(w, true);
        return w;
    }
    std::string Seen() const {
        std::string s;
        for (const auto& e : seen) s += e + "; ";
        return s;
    }
};
}  // namespace

TEST_F(WindowEventTest, UnhandledEventsGoToTheLowerSiblingUnderThePointBeforeTheParent) {
    TRecordingWindow* parent = Add(dialog, 100, 100, 400, 300, "parent", false);
    TRecordingWindow* lower = Add(parent, 0, 0, 200, 200, "lower", true);
    TRecordingWindow* deep = Add(lower, 10, 10, 50, 50, "deep", false);
    Add(parent, 5, 5, 100, 100, "upper", false);
    (void)deep;
    // The point is 20,20 in the parent. The upper window refuses it at 15,15, then the lower one's
    // child at 10,10, and the lower one takes it at 20,20, so the parent never hears of it.
    Event(TEvent(TEvent::kMouseDown, 0, 120, 120));
    EXPECT_EQ(Seen(), "upper down 15,15; deep down 10,10; lower down 20,20; ") << Seen();
}

TEST_F(WindowEventTest, ModalWindowsReportUnhandledMouseUpsAndKeysOnce) {
    // It handles nothing, so both events pass on to the modal window.
    Add(dialog, 0, 0, 100, 100, "w", false);
    Event(TEvent(TEvent::kMouseUp, 0, 10, 10));
    Event(TEvent(TEvent::kKeyDown, 'A'));
    // The script receives what no window takes; nothing waits, so it is queued.
    EXPECT_EQ(Eval("table.getn(gMessageQueue)"), "2");
    EXPECT_EQ(Eval("gMessageQueue[1].name .. gMessageQueue[1].type"), "mouse:up4");
    EXPECT_EQ(Eval("gMessageQueue[2].name"), "raw:A");

    // Eval puts "return" in front, so the emptying has to be an expression: a function called in
    // place, with nil as the result that is kept.
    Eval("nil, (function() gMessageQueue = {} end)()");
    TPlatform::SetConfig("overlaymouse", "1");
    Event(TEvent(TEvent::kMouseUp, 0, 10, 10));
    Event(TEvent(TEvent::kKeyDown, 'A'));
    // Two events but one entry: with this setting the key press leaves none.
    EXPECT_EQ(Eval("table.getn(gMessageQueue)"), "1");  // the manager reports the mouse-up
    EXPECT_EQ(Eval("gMessageQueue[1].name"), "mouse:up");
}

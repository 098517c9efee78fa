#include <gtest/gtest.h>

#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "core/window/text.h"
#include "window_fixture.h"

using kxtest::Std;

TEST(ModalWindow, NormalizeKeyString) {
    const char* cases[][2] = {
        {"Control-Shift-s", "shift-ctrl-S"}, {"a", "A"}, {"@p", "@P"}, {"escape", "E"},
        {"ctrl-alt-x", "ctrl-alt-X"},       {"alt-shift-1", "shift-alt-1"}, {"@", "@"}, {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(Std(TModalWindow::NormalizeKeyString(c[0])), c[1]) << c[0];
}

namespace {
struct ModalTest : kxtest::WindowFixture {
    TModalWindow* dialog = nullptr;
    void SetUp() override {
        WindowFixture::SetUp();
        dialog = PushDialog();
    }
    TButton* AddButton(const char* name) {
        auto* b = new TButton();
        b->SetName(name);
        b->SetWindowSize(10, 10);
        dialog->AdoptChild(b, true);
        return b;
    }
    void Key(char c, int mods = 0) { Event(TEvent(TEvent::kKeyDown, static_cast<unsigned char>(c), 0, 0, mods)); }
    void Char(char c) { Event(TEvent(TEvent::kChar, static_cast<unsigned char>(c))); }
};
}  // namespace

TEST_F(ModalTest, HotKeysPressTheirButtons) {
    AddButton("save");
    AddButton("help");
    dialog->AddHotkey("ctrl-s", "save");
    dialog->AddHotkey("@p", "help");
    Key('S');
    EXPECT_EQ(Queue(), "4:raw:S ");  // no hot key without the modifier
    Key('S', TEvent::kControl);
    EXPECT_EQ(Queue(), "3:save ");
    Key('P');  // looked up as P, then as @P
    EXPECT_EQ(Queue(), "3:help ");
    dialog->AddHotkey("ctrl-s", "");
    Key('S', TEvent::kControl);
    EXPECT_EQ(Queue(), "4:raw:S ");

    auto* text = new TText();
    text->SetName("label");
    dialog->AdoptChild(text, true);
    dialog->AddHotkey("x", "label");
    Key('X');
    EXPECT_TRUE(log.Contains("ERROR: Hot key button not found. Button:'label'"));
    EXPECT_EQ(Queue(), "");  // still counts as handled
}

TEST_F(ModalTest, EnterAndEscapePressTheEnabledDefaultAndCancelButtons) {
    TButton* ok = AddButton("ok");
    TButton* cancel = AddButton("cancel");
    ok->SetFlagsFromStyle(false, false, true, false);
    cancel->SetFlagsFromStyle(false, false, false, true);
    // A press that leaves the button in place counts as not taken: the focus window gets
    // a default action too (sent at once, before the queued press).
    Char(TEvent::kEnter);
    EXPECT_EQ(Queue(), "2: 3:ok ");
    Char(TEvent::kEscape);
    EXPECT_EQ(Queue(), "2: 3:cancel ");
    ok->SetFlags(ok->GetFlags() & ~TWindow::kWindowEnabled);
    Char(TEvent::kEnter);
    EXPECT_EQ(Queue(), "2: ");  // a default action for the focus window
    Char('a');
    EXPECT_EQ(Queue(), "");
}

TEST_F(ModalTest, ClosingMessagesAndTheClosedNotice) {
    auto* closeNothing = new TMessage(TMessage::kCloseWindow, "");
    wm->PostWindowMessage(closeNothing);
    wm->DispatchMessages();
    EXPECT_EQ(wm->GetTopModalWindow(), dialog);  // taken, nothing popped
    EXPECT_EQ(Queue(), "");

    TWindow::sWindowId = 26;
    auto* inner = new TModalWindow();
    wm->PushModal(inner);
    wm->PostWindowMessage(new TMessage(TMessage::kCloseWindow, inner->GetIdString()));
    wm->DispatchMessages();
    EXPECT_EQ(wm->GetTopModalWindow(), dialog);
    Event(TEvent(TEvent::kIdle));  // deleted at the next event: its notice follows
    EXPECT_EQ(Queue(), "6:      1a ");
}

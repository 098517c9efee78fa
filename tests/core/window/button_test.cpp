/*
 * Runs TButton inside a live window tree and checks the layer it shows, the messages it posts, and
 * how groups, masks and sounds affect it. Pressing a button only posts a message; a later event
 * delivers it, which is why direct calls to Press() or DoCommand() are followed by an idle event.
 * Queue() then gives the messages that reached the script as text, a press of "t" being "3:t ",
 * and reading it empties it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/sound/sound.h"
#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "support/ogg_writer.h"
#include "window_fixture.h"

using kxtest::Std;

namespace {
// Each test starts with one dialog already pushed. Buttons are handed to their parent through
// AdoptChild(), so the tests keep plain pointers and delete nothing.
struct ButtonTest : kxtest::WindowFixture {
    TModalWindow* dialog = nullptr;
    void SetUp() override {
        WindowFixture::SetUp();
        dialog = PushDialog("dialog");
    }
    TButton* Add(TWindow* parent, const char* name, TButton::EKind kind = TButton::kPush) {
        auto* b = new TButton();
        b->SetName(name);
        b->SetKind(kind);
        b->SetWindowSize(100, 50);
        parent->AdoptChild(b, true);
        return b;
    }
    // One marker window per layer; returns the layer whose marker is shown.
    std::vector<TWindow*> Markers(TButton* b) {
        std::vector<TWindow*> markers;
        for (int layer = 0; layer < 4; ++layer) {
            // A child adopted by the button goes into the layer that is current at that moment, so
            // the layer must be chosen before the marker is added.
            b->SetCurrentLayer(layer);
            markers.push_back(new TWindow());
            b->AdoptChild(markers.back(), true);
        }
        b->SetCurrentLayer(-1);
        return markers;
    }
    // Gives -1 when no marker is enabled and -2 when several are, so neither case can equal an
    // expected layer. With markers 0 and 1 enabled, shown becomes 0 and then -2.
    static int Shown(const std::vector<TWindow*>& markers) {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (markers[i]->GetFlags() & TWindow::kWindowEnabled) shown = shown == -1 ? i : -2;
        return shown;
    }
};

// A button made from a style table, for the style-only flags.
TButton* FromStyle(kxtest::WindowFixture& f, const char* style) {
    // The new button is read from the front of the current window's child list, so this relies on
    // the latest child being placed first.
    f.Run(std::string("Button ") + style + "()");
    return TWindow::GetCast<TButton>(f.script->GetCurrentWindow()->GetChildren().front());
}
}  // namespace

TEST_F(ButtonTest, EachStateShowsItsLayer) {
    // Layer 0 is up, 1 down, 2 mouse over, and 3 mouse over while on. A toggle that is on swaps
    // the first two: it rests on layer 1 and shows layer 0 while held down, the look it will have
    // after the flip.
    struct Case {
        TButton::EKind kind;
        bool on;
        TButton::EMouseState state;
        int layer;
    } cases[] = {
        {TButton::kPush, false, TButton::kUp, 0},    {TButton::kPush, false, TButton::kDown, 1},
        {TButton::kPush, false, TButton::kOver, 2},  {TButton::kToggle, false, TButton::kUp, 0},
        {TButton::kToggle, true, TButton::kUp, 1},   {TButton::kToggle, false, TButton::kDown, 1},
        {TButton::kToggle, true, TButton::kDown, 0}, {TButton::kToggle, false, TButton::kOver, 2},
        {TButton::kToggle, true, TButton::kOver, 3}, {TButton::kRadio, true, TButton::kOver, 3},
    };
    for (const Case& c : cases) {
        TButton* b = Add(dialog, "b", c.kind);
        auto markers = Markers(b);
        b->SetOn(c.on);
        b->SetState(c.state);
        EXPECT_EQ(Shown(markers), c.layer) << c.kind << " " << c.on << " " << c.state;
    }
}

TEST_F(ButtonTest, PressingPostsTheMessageThenFlipsAToggle) {
    TButton* toggle = Add(dialog, "t", TButton::kToggle);
    EXPECT_TRUE(toggle->Press());
    // The flip is immediate, while the message still waits for the next event.
    EXPECT_TRUE(toggle->IsOn());
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(Queue(), "3:t ");
    // By the mouse: down, then up inside.
    toggle->SetWindowPos(200, 200);
    Click(210, 210);
    EXPECT_FALSE(toggle->IsOn());
    // The click ends with the mouse still inside the button, so it rests at kOver rather than kUp.
    EXPECT_EQ(toggle->GetState(), TButton::kOver);
    EXPECT_EQ(Queue(), "3:t ");
    Event(TEvent(TEvent::kMouseMove, 0, 500, 500));  // still a listener: it sees the mouse leave
    EXPECT_EQ(toggle->GetState(), TButton::kUp);
}

TEST_F(ButtonTest, RadioButtonsSwitchOffTheOthersOfTheirGroup) {
    Run("PushModal('radios')");
    // A group runs from its BeginGroup() to the next one: r1, r2 and r3 belong together, and
    // "other" starts a second group.
    Run("BeginGroup()() Button { name = 'r1', w = 5, h = 5, type = kRadio }()");
    Run("Button { name = 'r2', w = 5, h = 5, type = kRadio }()");
    Run("Button { name = 'r3', w = 5, h = 5, type = kRadio }()");
    Run("BeginGroup()() Button { name = 'other', w = 5, h = 5, type = kRadio }()");
    TModalWindow* m = wm->GetTopModalWindow();
    auto button = [m](const char* n) { return TWindow::GetCast<TButton>(m->GetChildWindow(n, -1)); };
    // Setting r3 already switches r1 off, so r2 then has r3 to switch off, a button that comes
    // after it in the group.
    for (const char* n : {"r1", "r3", "other"}) button(n)->SetOn(true);
    button("r2")->SetOn(true);
    EXPECT_FALSE(button("r1")->IsOn());
    EXPECT_TRUE(button("r2")->IsOn());
    EXPECT_FALSE(button("r3")->IsOn());
    EXPECT_TRUE(button("other")->IsOn());  // another group

    // Without any group start nothing is switched off.
    TButton* a = Add(dialog, "a", TButton::kRadio);
    TButton* b = Add(dialog, "b", TButton::kRadio);
    a->SetOn(true);
    b->SetOn(true);
    EXPECT_TRUE(a->IsOn());
}

TEST_F(ButtonTest, TheCloseMessageIsPostedBeforeThePress) {
    std::vector<std::string> seen;
    auto* holder = new kxtest::TRecordingWindow(&seen);
    holder->SetName("holder");
    // The holder takes what it is sent, so both messages end in its record and the dialog stays
    // open.
    holder->mTakesMessages = true;
    dialog->AdoptChild(holder, true);
    TButton* close = Add(holder, "done");
    // The second flag is the one that makes this a close button.
    close->SetFlagsFromStyle(false, true, false, false);
    wm->SetFocus(holder);  // takes the close message, so nothing is popped
    close->DoCommand();
    Event(TEvent(TEvent::kIdle));
    // The close message carries the id of the enclosing dialog, the press message the name of the
    // button.
    EXPECT_EQ(seen, (std::vector<std::string>{"holder msg " + Std(dialog->GetIdString()), "holder msg done"}));
}

TEST_F(ButtonTest, ACloseButtonClosesItsDialogBeforeReportingThePress) {
    Run("PushModal('inner')");
    TButton* close = FromStyle(*this, "{ name = 'done', w = 10, h = 10, close = true }");
    TButton* up = FromStyle(*this, "{ name = 'up', w = 10, h = 10, sendToParent = true }");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(up->SendsToParent());
    // The id is copied now because the dialog is gone by the time the closed notice is compared.
    std::string id = Std(wm->GetTopModalWindow()->GetIdString());

    up->DoCommand();
    // Only the close button sets the return value, and it does so at once, before any message is
    // delivered.
    EXPECT_EQ(Global("gReturnValue"), "<nil>");
    close->DoCommand();
    EXPECT_EQ(Global("gReturnValue"), "done");
    Event(TEvent(TEvent::kIdle));
    // "up" went to the dialog beneath; the close message popped "inner", whose press
    // message then had no target and came to the script, as did the closed notice.
    EXPECT_EQ(wm->GetTopModalWindow(), dialog);
    // The popped dialog is deleted at the event after the one that closed it, and its closed
    // notice, type 6, follows then.
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(Queue(), "3:up 3:done 6:" + id + " ");
}

TEST_F(ButtonTest, AClickMaskOfAnotherSizeIsScaledToTheButton) {
    TButton* b = Add(dialog, "masked");
    const TColor32 mask[2] = {TColor32(0, 0, 0, 255), TColor32(255, 255, 255, 255)};  // black, white
    // The mask is 2 x 1 pixels and the button 100 x 50, so each mask pixel covers a half 50 wide.
    // The click at x = 110 is 10 inside the button, 10 * 2 / 100 = 0, the black pixel; x = 170 is
    // 70 inside, 70 * 2 / 100 = 1, the white one.
    b->SetClickMask(mask, 2, 1, 2);
    b->SetWindowPos(100, 100);
    Click(110, 110);  // over the black half: no press
    EXPECT_EQ(Queue(), "");
    Click(170, 140);  // the white half
    EXPECT_EQ(Queue(), "3:masked ");
}

TEST_F(ButtonTest, APressPlaysTheDownSound) {
    kxtest::TOggSpec spec;
    spec.frames = 4410;
    WriteAsset("click.ogg", kxtest::MakeOgg(spec));
    ASSERT_TRUE(platform->InitSound());
    TButton* b = FromStyle(*this, "{ name = 's', w = 10, h = 10, sound = 'click.ogg' }");
    // Looked up under the same name as in the style, so its instance count includes what the
    // button starts.
    std::shared_ptr<TSound> click = TSound::Get("click.ogg", true, 0);
    ASSERT_NE(click, nullptr);
    b->Press();
    EXPECT_EQ(click->GetInstanceCount(), 1u);
    b->SetFlags(b->GetFlags() & ~TWindow::kWindowEnabled);
    b->Press();  // a hidden button makes no sound
    EXPECT_EQ(click->GetInstanceCount(), 1u);
}

/*
 * Runs short Lua scripts against a live window manager and checks how a screen script's coroutine,
 * the stack of modal windows and the message queue work together. A test writes its scripts as
 * assets, RunScript starts the coroutine, and the coroutine gives up control whenever it waits.
 * Pass, Event, Click and posted messages then drive it on, Pass moving the clock by the
 * milliseconds it is given. Results come back as text, read from Lua globals by Global or from an
 * expression by Eval, so the order of script steps and passes is part of what each test checks.
 */
#include <gtest/gtest.h>

#include "core/window/button.h"
#include "window_fixture.h"

using kxtest::Std;

namespace {
struct WindowScriptTest : kxtest::WindowFixture {};

// The button's corner is at 100 + 10 = 110 on both axes and it measures 50 by 20, so it covers 110
// to 160 across and 110 to 130 down. The tests click at 115,115 to land inside it; moving the box
// or the button means moving those clicks too.
const char kDialog[] = R"lua(
MakeDialog {
  Window { name = "box", x = 100, y = 100, w = 200, h = 100,
    Button { name = "ok", x = 10, y = 10, w = 50, h = 20, close = true },
  },
}
)lua";
}  // namespace

// DoModal yields inside the script's function, so the global "result" is assigned only after the
// dialog has closed. The dialog is named after its file, and its result is the name of the button
// that closed it.
TEST_F(WindowScriptTest, DoModalReturnsTheDialogsResultToTheWaitingScript) {
    WriteAsset("dialog.lua", kDialog);
    WriteAsset("main.lua", "return function() result = DoModal('dialog.lua') end");
    ASSERT_TRUE(script->RunScript("main.lua")) << log.Joined();
    Pass();
    // Two layers: the fixture's screen at the bottom and the dialog above it.
    ASSERT_EQ(wm->GetModalStack().size(), 2u);
    TModalWindow* dialog = wm->GetTopModalWindow();
    EXPECT_EQ(Std(dialog->GetName()), "dialog.lua");
    EXPECT_TRUE(script->IsWaitingForMessage());
    Click(115, 115);
    Pass();
    Pass();
    EXPECT_EQ(Global("result"), "ok") << log.Joined();
    EXPECT_EQ(wm->GetTopModalWindow(), screen);
    // With the assignment done the script's function returns, so no coroutine is left.
    EXPECT_FALSE(script->CoroutineActive());
}

TEST_F(WindowScriptTest, TheBuiltInScriptsHelpers) {
    // Colour parts given as 0 to 255 come back as 0 to 1, and an alpha that is left out becomes 1.
    EXPECT_EQ(Eval("table.concat(Color(255, 0, 0), ',')"), "1,0,0,1");
    EXPECT_EQ(Eval("Color(255, 255, 255, 0)[4]"), "0");
    Run("gDialogWidth = 800");
    // Three positions cut the width into four equal gaps: 800 / 4 = 200, hence 200, 400 and 600.
    EXPECT_EQ(Eval("table.concat(DistributeX(3), ',')"), "200,400,600");
    // The letter after the ampersand becomes the key, in capitals and with "@" in front, and the
    // ampersand leaves the label. A trailing ampersand has no letter after it, so it is dropped
    // and the key is empty, as it is for a label with none.
    EXPECT_EQ(Eval("(function() local l, k = StripKeyFromLabel('Save &As') return l .. '|' .. k end)()"), "Save As|@A");
    EXPECT_EQ(Eval("(function() local l, k = StripKeyFromLabel('Quit&') return l .. '|' .. k end)()"), "Quit|");
    EXPECT_EQ(Eval("(function() local l, k = StripKeyFromLabel('Plain') return l .. '|' .. k end)()"), "Plain|");
    // The key is matched without regard to case, and the label keeps its own capital inside the
    // underline tags. A key whose letter is not in the label leaves the label as it was.
    EXPECT_EQ(Eval("TagHotKey('@Q', 'Quit', '')"), "<u>Q</u>uit");
    EXPECT_EQ(Eval("TagHotKey('@q', 'Quit', '')"), "<u>Q</u>uit");
    EXPECT_EQ(Eval("TagHotKey('@z', 'Quit', '')"), "Quit");
    EXPECT_EQ(Eval("TagHotKey('', 'Quit', '')"), "Quit");
    Run("SetState('pause', true)");
    EXPECT_EQ(Eval("GetState('pause')"), "1");
    EXPECT_EQ(Eval("GetString('#literal')"), "literal");
    // select('#', ...) counts the returned values, which tells a call that returns nothing from
    // one that returns nil.
    EXPECT_EQ(Eval("select('#', DisplayDialog({ '' }))"), "0");
    // A false style value counts as absent: the default style's value is used.
    Run("gCurrentDefaultStyle = { shade = 'grey' }");
    EXPECT_EQ(Eval("GetTag({ shade = false }, 'shade')"), "grey");
    Run("local s = {} SetDefaultStyle(s) AppendStyle(s)() AppendStyle(s)()");
    EXPECT_EQ(Eval("tostring(GetTag({}, 'nothing'))"), "nil");  // a looping chain ends
}

TEST_F(WindowScriptTest, ModalWindowsAndTheWindowStack) {
    // PushModal returns the window's id as hexadecimal text padded to eight characters. DoPopModal
    // takes that text below, while other tests pass it the window's name.
    std::string id = Eval("PushModal('x')");
    ASSERT_EQ(id.size(), 8u);
    TModalWindow* x = wm->GetTopModalWindow();
    EXPECT_EQ(id, Std(str::getFormatted("%8x", x->GetId())));
    EXPECT_EQ(Eval("GetWindowDepth()"), "2");
    EXPECT_EQ(Eval("GetLabel('ghost')"), "ghost_is_not_found");
    // Window { ... } only describes a window; the call at the end makes it. Inside another
    // window's table the call is left out, because the parent makes its children.
    Run("Window { name = 'box', w = 50, h = 20 }()");
    EXPECT_EQ(Eval("GetLabel('box')"), "box_is_not_a_TText_window_or_TButton");
    // The dialog size globals follow the window just made, here 50 by 20, and not the modal window
    // around it.
    EXPECT_EQ(Eval("gDialogWidth .. 'x' .. gDialogHeight"), "50x20");
    // Making the box put it on the script's window stack and took it off again, which leaves only
    // the modal window.
    EXPECT_EQ(script->WindowStackSize(), 1u);
    Run("PopWindow() PopWindow()");
    EXPECT_EQ(script->GetCurrentWindow(), x);  // the last window stays

    // A type nobody registered makes nothing, and its children with it.
    Run("made = GenericCreate({ typename = 'Nope' })");
    EXPECT_EQ(Global("made"), "false");
    Run("DoWindow({ typename = 'Nope', Window { name = 'kid', w = 5, h = 5 } })");
    EXPECT_EQ(Eval("GetLabel('kid')"), "kid_is_not_found");
    // The failed creation must leave the stack balanced, or later windows would be made under the
    // wrong parent.
    EXPECT_EQ(script->GetCurrentWindow(), x);

    Run("DoPopModal('" + id + "')");
    EXPECT_EQ(wm->GetTopModalWindow(), screen);
}

namespace {
// Constructor and destructor keep this count in step, so zero after a test means that each
// refusing window made was also deleted.
int gRefusedAlive = 0;
class TRefusingWindow : public TWindow {
public:
    TRefusingWindow() { ++gRefusedAlive; }
    ~TRefusingWindow() override { --gRefusedAlive; }
    // Returning false turns down the new parent, which leaves the window with no owner in the tree
    // to delete it.
    bool OnNewParent() override { return false; }
};
TWindow* MakeRefusing() { return new TRefusingWindow(); }
}  // namespace

TEST_F(WindowScriptTest, WindowsThatCannotStayAreFreed) {
    // The registered name becomes a constructor that Lua text can call, just like Window or
    // Button.
    wm->AddWindowType("Refuser", KX_CLASS_ID_OF(MakeRefusing));
    Run("PushModal('d')");
    Run("Refuser { name = 'r', w = 5, h = 5, Window { name = 'kid', w = 1, h = 1 } }()");
    EXPECT_EQ(Eval("GetLabel('kid')"), "kid_is_not_found");
    // Windows are deleted late, so an idle event has to run before the count is read.
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(gRefusedAlive, 0);

    // DestroyWindow refuses the windows the script is making.
    Run("Window { name = 'cur', w = 5, h = 5, function() DestroyWindow('cur') end }()");
    EXPECT_TRUE(log.Contains("DestroyWindow: 'cur' holds the current window"));
    // Nothing is under construction now, but the modal window is still the script's current window
    // and is refused for that reason.
    Run("DestroyWindow('d')");  // the layer itself
    EXPECT_TRUE(log.Contains("DestroyWindow: 'd' holds the current window"));
    // The same call that was refused while 'cur' was being made goes through once its construction
    // has ended.
    Run("DestroyWindow('cur')");
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(Eval("GetLabel('cur')"), "cur_is_not_found");
    EXPECT_EQ(Std(wm->GetTopModalWindow()->GetName()), "d");
}

TEST_F(WindowScriptTest, WaitingForMessagesAndTime) {
    // The first two waits are met from gMessageQueue without giving up control, so "first" and
    // "second" are set before RunScript returns. The third finds the queue empty and yields.
    WriteAsset("main.lua", R"lua(return function()
        gMessageQueue = { CreateNamedMessage(0, 'old'), CreateNamedMessage(0, 'new') }
        first = WaitForMessage().name
        second = WaitForMessage().name
        third = tostring(WaitForMessage())
        local t0 = GetTimer()
        Pause(1000, true)
        paused = GetTimer() - t0
    end)lua");
    ASSERT_TRUE(script->RunScript("main.lua")) << log.Joined();
    EXPECT_EQ(Global("first"), "new");  // the newest queued message first
    EXPECT_EQ(Global("second"), "old");
    // Global gives "<nil>" for a global that is not set. The plain "nil" checked after the pass is
    // the string that tostring made, which proves that the wait returned.
    EXPECT_EQ(Global("third"), "<nil>");
    Pass();
    EXPECT_EQ(Global("third"), "nil");  // nothing came within one pass
    Pass(100);
    // A message that is not a key press does not end the pause. The timer stands at 200 after the
    // next pass, and the key lets the script go on at 300.
    wm->PostWindowMessage(new TMessage(0, "other"));
    Pass(100);
    EXPECT_EQ(Global("paused"), "<nil>");
    wm->PostWindowMessage(new TMessage(TMessage::kPressAnyKey, "raw:A"));
    Pass(100);
    EXPECT_EQ(Global("paused"), "300");  // a key ends the pause early
    EXPECT_EQ(Eval("gMessageQueue[1].name"), "other");  // kept for later
}

TEST_F(WindowScriptTest, HandleGetMessageTimeouts) {
    // table.getn counts what the call gave back, so 0 means that the wait ran out with no message.
    // The passes of 499 and 1 ms pin the limit to exactly 500.
    WriteAsset("t.lua", "return function() got = table.getn({ HandleGetMessage(500) }) end");
    ASSERT_TRUE(script->RunScript("t.lua"));
    Pass(499);
    EXPECT_EQ(Global("got"), "<nil>");
    Pass(1);
    EXPECT_EQ(Global("got"), "0");

    // With no argument there is no time limit. "got" still holds "0" from the script before, which
    // shows that this one has not moved on.
    WriteAsset("m.lua", "return function() local m = HandleGetMessage() got = m.name end");
    ASSERT_TRUE(script->RunScript("m.lua"));
    Pass(100000);
    EXPECT_EQ(Global("got"), "0");  // only a message wakes it
    wm->PostWindowMessage(new TMessage(0, "wake"));
    Pass();
    EXPECT_EQ(Global("got"), "wake");

    // An explicit nil differs from a missing argument: the wait ends at the next pass even though
    // no message came.
    WriteAsset("n.lua", "return function() HandleGetMessage(nil) got = 'next' end");
    ASSERT_TRUE(script->RunScript("n.lua"));
    Pass();
    EXPECT_EQ(Global("got"), "next");
}

TEST_F(WindowScriptTest, APostedMessageComesBackAsTheSameValue) {
    // WaitForMessage returns nil after a pass without a message, so the script loops until the
    // posted one arrives.
    WriteAsset("p.lua", R"lua(return function()
        posted = CreateNamedMessage(1000, 'mine')
        PostMessage(posted)
        local got = WaitForMessage()
        while not got do got = WaitForMessage() end
        same = got == posted
    end)lua");
    ASSERT_TRUE(script->RunScript("p.lua"));
    Pass();
    EXPECT_EQ(Global("same"), "true");
    Run("PostMessage('not a message')");
    EXPECT_TRUE(log.Contains("PostMessage: the argument is not a message"));
    EXPECT_EQ(wm->QueuedMessageCount(), 0u);
}

TEST_F(WindowScriptTest, AKeptMessageWhoseWindowIsGoneCanBePostedAgain) {
    Run("PushModal('d') Button { name = 'b', w = 10, h = 10 }()");
    // The id is read now because the dialog is gone by the time the expected queue text is built
    // from it.
    std::string id = Std(wm->GetTopModalWindow()->GetIdString());
    auto* button = TWindow::GetCast<TButton>(wm->GetTopModalWindow()->GetChildWindow("b", -1));
    button->DoCommand();  // its press names the dialog as target
    Event(TEvent(TEvent::kIdle));
    // No coroutine was waiting, so the press was left in gMessageQueue. The script keeps a
    // reference to it and empties the queue, so that the last check sees only what comes
    // afterwards.
    Run("kept = gMessageQueue[1] gMessageQueue = {}");
    Run("DoPopModal('d')");
    Event(TEvent(TEvent::kIdle));  // the dialog is deleted
    Run("PostMessage(kept)");
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(Queue(), "6:" + id + " 3:b ");  // the kept press goes to the focus instead

    Run("HandleGetMessage()");  // not inside the coroutine: refused
    EXPECT_TRUE(log.Contains("HandleGetMessage: only the script's coroutine can wait"));
}

TEST_F(WindowScriptTest, CallsAndMessagesWhileTheScriptSitsInAPlainYield) {
    WriteAsset("y.lua", "return function() Yield() yielded = 1 WaitForMessage() waited = 1 end");
    ASSERT_TRUE(script->RunScript("y.lua"));
    // Handed to the coroutine, which does not wait for one: it is queued, not dropped.
    ASSERT_EQ(script->DoLuaString("injected = true"), 0);
    EXPECT_EQ(Global("injected"), "<nil>");
    EXPECT_EQ(Eval("table.getn(gCommandQueue)"), "1");
    // A message cannot be handed over now: refused (and freed).
    EXPECT_FALSE(script->OnMessage(new TMessage(0, "lost"), nullptr));
    // This pass resumes the plain Yield, and the script runs on to its WaitForMessage. The queued
    // text has run by the end of the next pass.
    Pass();
    EXPECT_EQ(Global("yielded"), "1");
    Pass();
    EXPECT_EQ(Global("injected"), "true");
    EXPECT_EQ(Global("waited"), "1");
}

TEST_F(WindowScriptTest, ButtonCommandsRunInTheWaitingScriptAndKnowTheirButton) {
    // The endless loop brings the script back to waiting after each message or command.
    WriteAsset("loop.lua", "return function() while true do WaitForMessage() end end");
    Run("PushModal('d')");
    // The name holds "]]", which ends a Lua long string, so it would be cut short if it were
    // pasted into Lua text between such brackets.
    Run("Button { name = 'a]]b', w = 10, h = 10, command = function() pressed = GetButtonName() end }()");
    ASSERT_TRUE(script->RunScript("loop.lua"));
    auto* button = TWindow::GetCast<TButton>(wm->GetTopModalWindow()->GetChildWindow("a]]b", -1));
    ASSERT_NE(button, nullptr);
    button->DoCommand();
    // No pass is needed: while the script waits, DoCommand runs the command before it returns.
    EXPECT_EQ(Global("pressed"), "a]]b");
}

TEST_F(WindowScriptTest, SplashesThatCannotShowTheirPictureEndAtOnce) {
    WriteAsset("s.lua", "return function() DisplaySplash(nil, nil, 100) done = true end");
    ASSERT_TRUE(script->RunScript("s.lua"));
    EXPECT_EQ(Global("done"), "true");
    EXPECT_EQ(wm->GetTopModalWindow(), screen);  // nothing to show: the layer is gone

    WriteAsset("p.lua", "return function() DisplaySplash(nil, 'missing.png', 5000) done = 'picture' end");
    ASSERT_TRUE(script->RunScript("p.lua"));
    EXPECT_NE(wm->GetTopModalWindow(), screen);
    // Each pause of 50 ms takes two passes of 30: the first ends at 60, the second at 120. The
    // 5000 ms display time is not waited for, as there is no picture to show.
    for (int i = 0; i < 4; ++i) Pass(30);  // the two pauses of 50 ms
    EXPECT_EQ(Global("done"), "picture");
    EXPECT_EQ(wm->GetTopModalWindow(), screen);
}

// A command's error is reported with its file and line and ends the command alone: the
// script goes on waiting, and the next command (one that opens a dialog and waits for it)
// still works.
TEST_F(WindowScriptTest, AFailingCommandIsReportedAndTheScriptGoesOn) {
    WriteAsset("dialog.lua", kDialog);
    // The bad access is on the third line of this file, the line the log has to name. The
    // functions are loaded by ReadFile so that the error carries a file name.
    WriteAsset("cmds.lua", "function Broken()\n  local t = nil\n  return t.field\nend\n"
                           "function Opens() opened = DoModal('dialog.lua') end\n");
    // "served" counts how often WaitForMessage returned, so it shows that the loop came round
    // after the failed command.
    WriteAsset("loop.lua", "return function() ReadFile('cmds.lua') while true do WaitForMessage() served = (served or 0) + 1 end end");
    Run("PushModal('d')");
    Run("Button { name = 'bad', w = 10, h = 10, command = function() Broken() end }()");
    Run("Button { name = 'open', y = 20, w = 10, h = 10, command = function() Opens() end }()");
    ASSERT_TRUE(script->RunScript("loop.lua")) << log.Joined();
    TModalWindow* d = wm->GetTopModalWindow();
    auto* bad = TWindow::GetCast<TButton>(d->GetChildWindow("bad", -1));
    auto* open = TWindow::GetCast<TButton>(d->GetChildWindow("open", -1));
    ASSERT_TRUE(bad && open);

    bad->DoCommand();
    EXPECT_TRUE(log.Contains("cmds.lua:3:")) << log.Joined();
    EXPECT_TRUE(script->IsWaitingForMessage());
    EXPECT_FALSE(script->HasFailed());
    EXPECT_EQ(Global("served"), "1");

    // The command runs in the script's coroutine, so DoModal can yield there, and the outer loop
    // goes on only after the dialog has closed.
    open->DoCommand();  // waits inside the command for the dialog
    Pass();
    ASSERT_EQ(Std(wm->GetTopModalWindow()->GetName()), "dialog.lua");
    Click(115, 115);
    Pass();
    Pass();
    EXPECT_EQ(Global("opened"), "ok") << log.Joined();
    EXPECT_TRUE(script->IsWaitingForMessage());
    EXPECT_FALSE(script->HasFailed());
}

// A screen script that fails is known to the host, at its start or later.
TEST_F(WindowScriptTest, AFailedScriptIsKnown) {
    WriteAsset("bad.lua", "return function() local t = nil return t.x end");
    EXPECT_TRUE(script->RunScript("bad.lua"));  // the file ran; its coroutine did not
    EXPECT_TRUE(script->HasFailed());
    EXPECT_TRUE(log.Contains("bad.lua:1:")) << log.Joined();
}

TEST_F(WindowScriptTest, ALaterFailureIsKnownToo) {
    WriteAsset("late.lua", "return function() WaitForMessage() error('late') end");
    ASSERT_TRUE(script->RunScript("late.lua"));
    EXPECT_FALSE(script->HasFailed());
    // OnMessage resumes the waiting coroutine at once, so the error has already happened when the
    // call returns.
    script->OnMessage(new TMessage(0, "go"), nullptr);
    EXPECT_TRUE(script->HasFailed());
}

// Compiled code opening a dialog through Lua text while no script waits: one line, no
// layer, and the call returns.
TEST_F(WindowScriptTest, DialogsOpenedWithNoWaitingScriptAreRefused) {
    WriteAsset("dialog.lua", kDialog);
    for (const char* call : {"DoModal('dialog.lua')", "DoMainWindow('dialog.lua')", "DisplayDialog({ 'dialog.lua' })"}) {
        SCOPED_TRACE(call);
        // The log is cleared for each call, so that the count of one line below belongs to that
        // call alone.
        log.Clear();
        // A refusal is not a Lua error: the text runs to its end and reports success.
        EXPECT_EQ(script->DoLuaString(call), 0);
        EXPECT_EQ(wm->GetTopModalWindow(), screen);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
        EXPECT_NE(log.Lines()[0].find("refused"), std::string::npos);
    }
}

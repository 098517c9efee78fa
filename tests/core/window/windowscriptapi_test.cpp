// The window script's functions that screens and dialogs lean on, each run in a dialog of
// its own, and the text window's links, labels and scrolling.

#include <gtest/gtest.h>

#include <functional>

#include "core/foundation/stringtable.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "core/window/button.h"
#include "core/window/image.h"
#include "core/window/layeredwindow.h"
#include "core/window/text.h"
#include "support/image_files.h"
#include "window_fixture.h"

using kxtest::Std;

namespace {
struct ScriptApiTest : kxtest::WindowFixture {
    TModalWindow* dialog = nullptr;
    // Only the top modal window is searched, so a test that needs a window of a lower layer has to
    // find it before the next layer is pushed.
    TWindow* Find(const char* name) { return wm->GetTopModalWindow()->GetChildWindow(name, -1); }
    std::string RectOf(const char* name) {
        TWindow* w = Find(name);
        if (!w) return "<none>";
        const TRect& r = w->GetRect();
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
               std::to_string(r.bottom - r.top);
    }
};

// One row of the table: "lua" sets the scene, "probe" does any further steps and turns the outcome
// into text, and "want" is that text.
struct ApiCase {
    const char* name;
    const char* lua;                               // run in a fresh dialog "d"
    // The fixture is passed in because the probes capture nothing; they reach the window manager
    // and the Lua helpers through it.
    std::function<std::string(ScriptApiTest&)> probe;
    const char* want;
};
}  // namespace

TEST_F(ScriptApiTest, FunctionsActOnTheTopDialog) {
    // The picture is written before the scan, so that the resource search can find it by name. Its
    // size of 12 by 8 matters: the SetBitmap row shows it at scale 2 and expects 24 by 16.
    dir.Write("res/assets/pic.png", kxtest::EncodePng(kxtest::RgbaPng(12, 8, 200, 100, 50, 255)));
    TFile::ScanForResources();
    const ApiCase cases[] = {
        {"toggle state set and read", "Button { name = 't', w = 10, h = 10, type = kToggle }() SetButtonToggleState('t', true)",
         [](ScriptApiTest& t) { return t.Eval("tostring(GetButtonToggleState('t')) .. tostring(GetButtonToggleState('none'))"); },
         "truefalse"},
        {"EnableWindow", "Window { name = 'w', w = 10, h = 10 }() ok = EnableWindow('w', false)",
         [](ScriptApiTest& t) { return t.Global("ok") + (t.Find("w")->IsEnabled() ? " on" : " off"); }, "true off"},
        {"SetPosition, also centred", "Window { name = 'w', w = 10, h = 10 }() SetPosition('w', 30, 40)",
         [](ScriptApiTest& t) {
             // The first rectangle is saved before the window is moved again. Centring a width of
             // 10 in a dialog 800 wide gives (800 - 10) / 2 = 395.
             std::string a = t.RectOf("w");
             t.Run("SetPosition('w', kCenter, 0)");
             return a + " / " + t.RectOf("w");
         },
         "30,40 10x10 / 395,0 10x10"},
        {"SetCommand", "Button { name = 'b', w = 10, h = 10 }() SetCommand('b', function() hit = 'yes' end)",
         [](ScriptApiTest& t) {
             TWindow::GetCast<TButton>(t.Find("b"))->DoCommand();  // no script waits: queued
             // The command is the newest entry of the queue, so the probe takes the last one and
             // calls it by hand, which proves that SetCommand tied the function to the button.
             t.Run("gCommandQueue[table.getn(gCommandQueue)]()");
             return t.Global("hit");
         },
         "yes"},
        {"SetBitmap and ImageLoaded", "Bitmap { name = 'p', image = 'missing.png' }()",
         [](ScriptApiTest& t) {
             // The state is read before the new picture is set, since the answer has to change
             // from false to true. The window also takes the size of the scaled picture.
             std::string before = t.Eval("tostring(ImageLoaded('p'))");
             t.Run("SetBitmap('p', 'pic.png', 2)");
             return before + " " + t.Eval("tostring(ImageLoaded('p'))") + " " + t.RectOf("p");
         },
         "false true 0,0 24x16"},
        {"ClearModalChildren", "Window { name = 'w', w = 10, h = 10 }() ClearModalChildren()",
         [](ScriptApiTest& t) {
             // Checks the tree and the lookup by name separately: no children are left, and the
             // script can no longer find the window.
             return std::to_string(t.wm->GetTopModalWindow()->GetChildren().size()) + " " + t.Eval("GetLabel('w')");
         },
         "0 w_is_not_found"},
        {"PostMessageToParent", "PostMessageToParent(CreateNamedMessage(1000, 'up'))",
         [](ScriptApiTest& t) {
             // The count is taken before dispatching, which empties the queue.
             std::string where = t.wm->QueuedMessageCount() == 1 ? "queued" : "not queued";
             t.wm->DispatchMessages();  // to the screen below the dialog, which hands it to the script
             return where + " " + t.Queue();
         },
         "queued 1000:up "},
        {"CloseWindow", "CloseWindow('done')",
         [](ScriptApiTest& t) {
             // Messages are dispatched before the probe looks. The value given to CloseWindow must
             // then be in gReturnValue, and the dialog must be off the stack.
             t.wm->DispatchMessages();
             return t.Global("gReturnValue") + " " + (t.wm->GetTopModalWindow() == t.screen ? "closed" : "open");
         },
         "done closed"},
        {"DoSelectLayer", "Button { name = 'b', w = 10, h = 10, SelectLayer(2), Window { name = 'kid', w = 5, h = 5 } }()",
         [](ScriptApiTest& t) {
             // A button can be cast to a layered window. The number of each layer that holds the
             // child is appended, so "2" means that it is in that layer and in no other; a child
             // in two layers would give two digits.
             auto* b = TWindow::GetCast<TLayeredWindow>(t.Find("b"));
             std::string where;
             for (unsigned l = 0; l < b->GetLayerCount(); ++l)
                 for (TWindow* w : b->GetLayer(l))
                     if (w == t.Find("kid")) where += std::to_string(l);
             return where;
         },
         "2"},
        {"SetWindowName", "Window { w = 10, h = 10, function() SetWindowName('renamed') end }()",
         [](ScriptApiTest& t) { return t.RectOf("renamed"); }, "0,0 10x10"},
        {"DoFitToChildren", "Window { name = 'box', Window { name = 'kid', x = 5, y = 6, w = 20, h = 30 }, FitToChildren() }()",
         [](ScriptApiTest& t) { return t.RectOf("box"); }, "0,0 25x36"},
        {"RegisterHotkey", "Button { name = 'b', w = 10, h = 10 }() RegisterHotkey('@x', 'b')",
         [](ScriptApiTest& t) {
             // The hotkey was registered with a small x and the key event carries a capital X, so
             // the match ignores case. The outcome is the same "3:b" message that a press of the
             // button gives.
             t.Event(TEvent(TEvent::kKeyDown, 'X', 0, 0));
             t.wm->DispatchMessages();
             return t.Queue();
         },
         "3:b "},
    };
    // The rows share one script state and one window manager, so each gets a dialog of its own and
    // the loop clears up after it.
    for (const ApiCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string id = Eval("PushModal('d')");
        Run(c.lua);
        // The probe runs while the row's dialog is still open, except where the row itself closes
        // it.
        EXPECT_EQ(c.probe(*this), c.want) << log.Joined();
        // The CloseWindow row has already removed its dialog, and popping again without this check
        // would ask for a window that is not there.
        if (wm->GetTopModalWindow() != screen) wm->PopModal("d");
        // The idle event lets the popped dialog be deleted before the next row pushes another with
        // the same name.
        Event(TEvent(TEvent::kIdle));
        // Both queues and the return value are Lua globals that outlive the dialog. Left alone, a
        // message or command of one row would turn up in the next row's result.
        Run("gMessageQueue = {} gCommandQueue = {} gReturnValue = nil");
    }
}

// A same-named toggle button in every modal level changes, not only the top one's.
TEST_F(ScriptApiTest, ToggleStateReachesEveryLevel) {
    // Each button is looked up right after its own layer is pushed, because the second layer hides
    // the first from Find.
    Run("PushModal('low') Button { name = 't', w = 10, h = 10, type = kToggle }()");
    TButton* low = TWindow::GetCast<TButton>(Find("t"));
    Run("PushModal('high') Button { name = 't', w = 10, h = 10, type = kToggle }()");
    TButton* high = TWindow::GetCast<TButton>(Find("t"));
    ASSERT_TRUE(low && high && low != high);
    Run("SetButtonToggleState('t', true)");
    EXPECT_TRUE(high->IsOn());
    EXPECT_TRUE(low->IsOn());
    Run("SetButtonToggleState('t', false)");
    EXPECT_FALSE(low->IsOn());
}

// Only the top layer is drawn while SetTopModalOnly is on.
TEST_F(ScriptApiTest, SetTopModalOnlyDrawsTheTopLayerAlone) {
    // Both windows write to this one list, so it shows the drawing order as well as who was drawn.
    std::vector<std::string> drawn;
    auto* below = new kxtest::TRecordingWindow(&drawn);
    below->SetName("below");
    below->SetWindowSize(10, 10);
    screen->AdoptChild(below, false);
    TModalWindow* top = PushDialog("top");
    auto* above = new kxtest::TRecordingWindow(&drawn);
    above->SetName("above");
    above->SetWindowSize(10, 10);
    top->AdoptChild(above, false);
    top->SetWindowSize(800, 600);
    // The clipping rectangle covers the whole 800 by 600 area, so that a missing entry can only
    // come from the layer rule and not from clipping.
    TRenderer::GetInstance()->SetClippingRectangle(TURect(0, 0, 800, 600));
    Run("SetTopModalOnly(true)");
    wm->DrawLayer(TWindow::kDrawNormal);
    EXPECT_EQ(drawn, (std::vector<std::string>{"above draw"}));
    // Emptied so that the second drawing is judged by itself.
    drawn.clear();
    Run("SetTopModalOnly(false)");
    wm->DrawLayer(TWindow::kDrawNormal);
    // With the setting off, the layers are drawn from the bottom up.
    EXPECT_EQ(drawn, (std::vector<std::string>{"below draw", "above draw"}));
}

// The functions that wait: a main window served until it closes, a dialog swapped for
// another, pending messages flushed, and a close request with no movie playing.
TEST_F(ScriptApiTest, WaitingFunctions) {
    // The button lies at the dialog's corner and is 10 by 10, so the click at 5,5 hits it and
    // closes the main window.
    WriteAsset("main.lua", "MakeDialog { Button { name = 'quit', w = 10, h = 10, close = true } }");
    WriteAsset("first.lua", "MakeDialog { Window { name = 'old', w = 10, h = 10 } }");
    WriteAsset("second.lua", "MakeDialog { Window { name = 'new', w = 30, h = 20 } }");
    // Each global marks a stage the script has passed. Since the calls wait in turn, "served"
    // cannot be set before the main window closes, and "woken" stays unset for as long as the last
    // HandleGetMessage waits.
    WriteAsset("s.lua", R"lua(return function()
        DoMainWindow('main.lua')
        served = 'yes'
        PushModal('swap')
        ReadFile('first.lua')
        SwapToModal('second.lua')
        swapped = GetLabel('old') .. ' ' .. GetLabel('new')
        gMessageQueue = { CreateNamedMessage(0, 'stale') }
        gCommandQueue = { function() ranStale = true end }
        FlushMessages()
        flushed = table.getn(gMessageQueue) .. table.getn(gCommandQueue) .. tostring(ranStale)
        HandleGetMessage()
        woken = 'yes'
      end)lua");
    ASSERT_TRUE(script->RunScript("s.lua")) << log.Joined();
    ASSERT_EQ(Std(wm->GetTopModalWindow()->GetName()), "main.lua");
    Click(5, 5);
    Pass();
    Pass();
    EXPECT_EQ(Global("served"), "yes") << log.Joined();
    // The two answers differ on purpose: the old window no longer exists, while the new one exists
    // but has no label to give.
    EXPECT_EQ(Global("swapped"), "old_is_not_found new_is_not_a_TText_window_or_TButton");
    EXPECT_EQ(RectOf("new"), "0,0 30x20");
    EXPECT_EQ(wm->GetTopModalWindow()->GetWindowWidth(), 30u);  // fitted to the new children
    for (int i = 0; i < 3; ++i) Pass(2);
    // The text is three results in a row: no messages, no commands, and nil for ranStale. The nil
    // shows that the waiting command was thrown away and not run.
    EXPECT_EQ(Global("flushed"), "00nil");
    script->CloseRequested();  // no movie: the waiting script is left waiting
    EXPECT_EQ(Global("woken"), "<nil>");
    EXPECT_TRUE(script->IsWaitingForMessage());
}

// Text windows: labels translated through the string table (a "#" label and numbers as
// they stand), links that press the button of their name, and scrolling over the lines.
TEST_F(ScriptApiTest, TextWindowsLabelsLinksAndScrolling) {
    TStringTable* strings = platform->GetStringTable();
    // The first cell is the key and the second its translation. One is taken off the size to leave
    // out the zero that ends the C string.
    const char table[] = "<Workbook><Row><Cell><Data>greeting</Data></Cell><Cell><Data>Bonjour</Data></Cell></Row></Workbook>";
    strings->MergeText(table, sizeof table - 1);
    wm->EnableStringTable(true);
    Run("PushModal('d')");
    Run("Text { name = 'a', w = 200, h = 20, label = 'greeting' }()"
        "Text { name = 'b', w = 200, h = 20, label = '#greeting' }()"
        "Text { name = 'c', w = 200, h = 20, label = '12.50' }()");
    // The "#" is removed and the rest is taken literally, even though "greeting" has a
    // translation. The number is shown just as it was written.
    EXPECT_EQ(Eval("GetLabel('a') .. '|' .. GetLabel('b') .. '|' .. GetLabel('c')"), "Bonjour|greeting|12.50");
    // From here on labels are taken as they are, so the same word that became "Bonjour" above
    // stays "greeting".
    wm->EnableStringTable(false);
    Run("Text { name = 'raw', w = 200, h = 20, label = 'greeting' }()");
    EXPECT_EQ(Eval("GetLabel('raw')"), "greeting");

    // The link's id names the button it presses. The button sits at x = 300, just past the text's
    // right edge, so a click on the text cannot hit it directly.
    Run("Button { name = 'go', x = 300, w = 10, h = 10, command = function() end }()"
        "Text { name = 'link', y = 100, w = 300, h = 40, label = \"<a id='go'>GO GO GO GO</a>\" }()");
    log.Clear();
    Click(10, 108);  // on the link's first word
    wm->DispatchMessages();
    EXPECT_EQ(Queue(), "8:LuaAction:go 3:go ") << log.Joined();  // the button's command and its press
    // This link names a button that does not exist. The click must do no more than log the missing
    // name.
    Run("Text { name = 'dead', y = 200, w = 300, h = 40, label = \"<a id='nobody'>LOST LINK</a>\" }()");
    Click(10, 208);
    EXPECT_TRUE(log.Contains("Command window nobody not found")) << log.Joined();

    // Sixteen words in a box 100 wide wrap onto more lines than its height of 40 can show, and
    // without that overflow there would be nothing to scroll.
    Run("Text { name = 'long', y = 300, w = 100, h = 40, label = 'one two three four five six seven eight nine ten "
        "eleven twelve thirteen fourteen fifteen sixteen' }()");
    auto* text = TWindow::GetCast<TText>(Find("long"));
    ASSERT_NE(text, nullptr);
    TTextGraphic* g = text->GetGraphic();
    ASSERT_GT(g->GetLineCount(), 3);
    int maxScroll = g->GetMaxScroll(1.0f, 0);
    EXPECT_GT(maxScroll, 0);
    text->SetScroll(1.0f, 0);
    // SetScroll takes a fraction of the greatest scroll plus half a line. With a greatest scroll
    // of 4, for example, 1.0 gives 4.5 and 0.5 gives 2.25.
    EXPECT_FLOAT_EQ(g->GetScroll(), maxScroll + 0.5f);
    text->SetScroll(0.5f, 0);
    EXPECT_FLOAT_EQ(g->GetScroll(), (maxScroll + 0.5f) * 0.5f);
    text->SetScroll(0.0f, 0);
    EXPECT_FLOAT_EQ(g->GetScroll(), 0.0f);
}

// A screen swapped in place of another (the same modal window) gets the keys: the focus
// held by a child of the old screen comes back to the modal window, not lost with it.
TEST_F(ScriptApiTest, ASwapGivesTheFocusOfTheOldScreenBackToItsModalWindow) {
    // The function stands after the text field in the table, so the field already exists when
    // SetFocus looks for it by name.
    WriteAsset("first.lua", "MakeDialog { TextEdit { name = 'field', w = 100, h = 20 }, function() SetFocus('field') end }");
    WriteAsset("second.lua", "MakeDialog { Window { name = 'new', w = 30, h = 20 } }");
    Run("PushModal('swap') ReadFile('first.lua')");
    // Kept to show that the swap changes the children and leaves the modal window itself in place.
    TModalWindow* top = wm->GetTopModalWindow();
    ASSERT_NE(wm->GetFocus(), nullptr);
    // Confirms that the old screen's child holds the focus before the swap; otherwise the last
    // check would prove little.
    EXPECT_EQ(Std(wm->GetFocus()->GetName()), "field");
    Run("SwapToModal('second.lua')");
    Pass();
    EXPECT_EQ(wm->GetTopModalWindow(), top);
    EXPECT_EQ(wm->GetFocus(), top) << "keys go to the screen, and through it to its default focus";
}

/*
 * Tests the text field: which characters it accepts, how editing keys, tab and paste act, and how
 * the displayed text differs from the stored one. Fields are built from Lua style tables inside a
 * modal window of the real window manager, and text goes in one UTF-8 character at a time, as
 * typing does. TProbeEdit hooks KeyHit, through which the field both asks about a character and
 * announces a refusal, so tests can count refusals or force them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/script/luatable.h"
#include "core/text/textgraphic.h"
#include "core/window/button.h"
#include "core/window/textedit.h"
#include "core/window/windowstyle.h"
#include "window_fixture.h"

using kxtest::Std;

namespace {
// A field that records its refusal notices and can refuse characters.
class TProbeEdit : public TTextEdit {
public:
    // With refuseAll set, a character is turned down before the base class sees it; every other
    // kind still reaches the base, so its own handling stays in force.
    bool KeyHit(eKeyType kind, char c) override {
        if (kind == kRefused) ++refusals;
        if (kind == kCharacter && refuseAll) return false;
        return TTextEdit::KeyHit(kind, c);
    }
    int refusals = 0;
    bool refuseAll = false;
};

struct TextEditTest : kxtest::WindowFixture {
    TModalWindow* dialog = nullptr;
    void SetUp() override {
        WindowFixture::SetUp();
        dialog = PushDialog();
    }
    // Evaluates the style as a Lua table and sets the field up from it once the dialog has adopted
    // it. The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    TProbeEdit* Field(const std::string& style) {
        auto* edit = new TProbeEdit();
        dialog->AdoptChild(edit, true);
        EXPECT_EQ(script->DoLuaString(("return " + style).c_str(), -1, 1), 0);
        TLuaTable table(L);
        TWindowStyle s(&table);
        edit->Init(s);
        return edit;
    }
    // Cuts the text into characters by their lead byte: 0xC3 starts two bytes, 0xE4 three, 0xF0
    // and up four. The text must begin on a character boundary.
    static void Type(TTextEdit* edit, const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t n = 1;
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0xC0) n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            edit->OnUTF8Char(text.substr(i, n).c_str());
            i += n;
        }
    }
    // The text as displayed, with stars, escapes or cursor; GetText() gives what was typed.
    static std::string Shown(TTextEdit* edit) { return Std(edit->GetGraphic()->GetText()); }
};
}  // namespace

TEST_F(TextEditTest, TheLimitCountsBytesOrInUtf8ModeCharacters) {
    TProbeEdit* bytes = Field("{ w = 200, h = 30 }");
    // Eleven characters: nine fit, and the last two are refused one by one.
    Type(bytes, "abcdefghijk");
    EXPECT_EQ(Std(bytes->GetText()), "abcdefghi");  // a limit of 10 admits 9 bytes
    EXPECT_EQ(bytes->refusals, 2);
    Event(TEvent(TEvent::kIdle));
    EXPECT_EQ(Queue(), "7: 7: 7: 7: 7: 7: 7: 7: 7: ");  // each accepted character is reported

    TProbeEdit* chars = Field("{ w = 200, h = 30, utf8 = true, length = 3 }");
    // Here a length of 3 admits all three characters, six bytes; the fourth is refused.
    Type(chars, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(Std(chars->GetText()), "\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(chars->refusals, 1);
    // Emptied first, so that the next refusal cannot come from the limit.
    chars->SetText("");
    Type(chars, "\xE4\xB8\xAD");  // a character no font here can draw
    EXPECT_EQ(Std(chars->GetText()), "");
    EXPECT_EQ(chars->refusals, 2);
}

TEST_F(TextEditTest, EditingKeysAtTheEdgesAreRefused) {
    TProbeEdit* edit = Field("{ w = 200, h = 30 }");
    edit->SetText("ab");
    // SetText leaves the cursor at the end, so two steps take it from 2 to 0.
    edit->OnKeyDown(TEvent::kLeft, 0);
    edit->OnKeyDown(TEvent::kLeft, 0);
    EXPECT_EQ(edit->GetCursor(), 0u);
    // Nothing lies before the cursor, so the backspace and the left key are each refused once.
    edit->OnUTF8Char("\b");
    edit->OnKeyDown(TEvent::kLeft, 0);
    EXPECT_EQ(edit->refusals, 2);
    EXPECT_EQ(Std(edit->GetText()), "ab");
    edit->OnKeyDown(TEvent::kDelete, 0);
    EXPECT_EQ(Std(edit->GetText()), "b");
    edit->OnKeyDown(TEvent::kRight, 0);
    edit->OnUTF8Char("\b");
    EXPECT_EQ(Std(edit->GetText()), "");
}

TEST_F(TextEditTest, PasswordsAndMarkUpAreShownAsTyped) {
    TProbeEdit* secret = Field("{ w = 200, h = 30, password = true }");
    Type(secret, "p\xC3\xA9");
    EXPECT_EQ(Std(secret->GetText()), "p\xC3\xA9");
    EXPECT_EQ(Shown(secret), "***");  // one star per byte

    TProbeEdit* plain = Field("{ w = 200, h = 30, length = 20 }");
    Type(plain, "<b>x\\");
    EXPECT_EQ(Std(plain->GetText()), "<b>x\\");
    EXPECT_EQ(Shown(plain), "\\<b>x\\\\");  // escaped: no tag forms in the display

    // With the focus and the blink on, the cursor is shown where it stands.
    wm->SetFocus(plain);
    // Moves the cursor between the x and the backslash. The cursor tag must go in before the
    // escaped pair, not inside it.
    plain->OnKeyDown(TEvent::kLeft, 0);
    timer.Advance(500);
    plain->UpdateText();
    EXPECT_EQ(Shown(plain), "\\<b>x<cursor>\\\\");
}

TEST_F(TextEditTest, TabMovesTheFocusThroughTheDialogsFields) {
    TProbeEdit* a = Field("{ w = 100, h = 30 }");
    TProbeEdit* b = Field("{ w = 100, h = 30 }");
    TProbeEdit* c = Field("{ w = 100, h = 30 }");
    // The tab order runs within one group, so the fields must share it.
    ASSERT_EQ(a->GetGroup(), c->GetGroup());
    wm->SetFocus(b);
    b->OnUTF8Char("\t");
    EXPECT_EQ(wm->GetFocus(), c);
    c->OnUTF8Char("\t");
    EXPECT_EQ(wm->GetFocus(), a);  // from the last back to the first registered
}

// The form goes away while its field is still being animated; the passes after the click would run
// any task left behind. They also let the script waiting in DoModal go on and store its result,
// the name of the closing button.
TEST_F(TextEditTest, ClosingADialogWithAnAnimatedFieldAndAButton) {
    WriteAsset("form.lua", R"lua(MakeDialog {
        TextEdit { name = 'name', w = 200, h = 30 },
        Button { name = 'ok', x = 0, y = 40, w = 50, h = 20, close = true },
    })lua");
    WriteAsset("main.lua", "return function() result = DoModal('form.lua') end");
    ASSERT_TRUE(script->RunScript("main.lua"));
    Pass(300);  // the field blinks on its layer's task list
    Click(10, 50);
    Pass(300);
    Pass(300);
    EXPECT_EQ(Global("result"), "ok");
    EXPECT_EQ(wm->GetTopModalWindow(), dialog);
}

namespace {
struct PasteTest : TextEditTest {
    void SetUp() override {
        TextEditTest::SetUp();
        platform->SetDisplay(80, 60, false);  // the clipboard needs the video system
    }
};
}  // namespace

TEST_F(PasteTest, APasteReplacesTheFieldOnlyWhenItIsAccepted) {
    TProbeEdit* edit = Field("{ w = 200, h = 30, ignore = 'l' }");
    edit->SetText("abc");
    // Twelve characters: the cut leaves "hello", the tab and "worl", then the tab and each l are
    // dropped, which gives "heowor".
    ASSERT_TRUE(platform->StringToClipboard("hello\tworld<"));
    EXPECT_TRUE(edit->OnKeyDown('V', TEvent::kControl));
    EXPECT_EQ(Std(edit->GetText()), "heowor");  // cut after 10 characters, then filtered

    edit->refuseAll = true;
    ASSERT_TRUE(platform->StringToClipboard("new"));
    EXPECT_FALSE(edit->OnKeyDown(TEvent::kPaste, TEvent::kControl));
    EXPECT_EQ(Std(edit->GetText()), "heowor");  // refused: nothing changes

    edit->refuseAll = false;
    // Three characters in five bytes, pasted into a field that is not in UTF-8 mode: the old text
    // stays.
    ASSERT_TRUE(platform->StringToClipboard("\xC3\xA9t\xC3\xA9"));  // not one byte a character
    edit->OnKeyDown(TEvent::kPaste, 0);
    EXPECT_EQ(Std(edit->GetText()), "heowor");
}

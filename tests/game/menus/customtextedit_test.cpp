#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/foundation/safetext.h"
#include "core/platform/event.h"
#include "core/script/luatable.h"
#include "core/sound/sound.h"
#include "core/window/window_fixture.h"
#include "core/window/windowstyle.h"
#include "game/shell/customtextedit.h"
#include "support/ogg_writer.h"

using kxtest::Std;

namespace {
struct CustomTextEditTest : kxtest::WindowFixture {
    TModalWindow* dialog = nullptr;
    TWindow* ok = nullptr;
    std::shared_ptr<TSound> sounds[4];

    void SetUp() override {
        setenv("KX_ALLOW_OFFSCREEN", "1", 1);
        WindowFixture::SetUp();
        kxtest::TOggSpec spec;
        spec.frames = 4410;
        std::string ogg = kxtest::MakeOgg(spec);
        for (int i = 1; i <= 4; ++i)
            dir.Write("res/assets/HiddenObject/Audio/sfx/sfx_typing_0" + std::to_string(i) + ".ogg", ogg);
        TFile::ScanForResources();
        platform->InitSound();
        dialog = PushDialog("newplayer");
        ok = new TWindow();
        ok->SetName("enterok");
        dialog->AdoptChild(ok, true);
        ok->SetFlags(0);
    }
    void TearDown() override {
        for (auto& s : sounds) s.reset();
        WindowFixture::TearDown();
    }
    TCustomTextEdit* Field(const std::string& style) {
        auto* edit = new TCustomTextEdit();
        dialog->AdoptChild(edit, true);
        EXPECT_EQ(script->DoLuaString(("return " + style).c_str(), -1, 1), 0);
        TLuaTable table(L);
        TWindowStyle s(&table);
        edit->Init(s);
        for (int i = 0; i < 4; ++i)
            sounds[i] = TSound::Get(("HiddenObject/Audio/sfx/sfx_typing_0" + std::to_string(i + 1) + ".ogg").c_str(),
                                    true, 1000);
        return edit;
    }
    size_t Played() const {
        size_t n = 0;
        for (const auto& s : sounds) n += s ? s->GetInstanceCount() : 0;
        return n;
    }
    bool OkEnabled() const { return (ok->GetFlags() & TWindow::kWindowEnabled) != 0; }
    static void Type(TTextEdit* edit, const std::string& text) {
        for (char c : text) edit->OnUTF8Char(str() + c);
    }
    // The dialog's "nameerror" text, where a name field says why a letter is refused.
    TText* RefusedMessage() {
        auto* message = new TText();
        message->SetName("nameerror");
        dialog->AdoptChild(message, true);
        EXPECT_EQ(script->DoLuaString(
                      "return { name = 'nameerror', w = 400, h = 30, label = '#x', font = { 'fonts/default.mvec', 20 } }",
                      -1, 1),
                  0);
        TLuaTable table(L);
        TWindowStyle style(&table);
        message->Init(style);
        return message;
    }
    TCustomTextEdit* NameField() {
        return Field("{ w = 200, h = 30, length = 14, utf8 = true, refusedwindow = 'nameerror', "
                     "label = 'Enter your name', clearinitial = true, font = { 'fonts/default.mvec', 20 } }");
    }
};
}  // namespace

TEST_F(CustomTextEditTest, TypingPlaysASoundPerAcceptedCharacterAndFollowsTheOkButton) {
    TCustomTextEdit* edit = Field("{ w = 200, h = 30, length = 4, enablewindow = 'enterok' }");
    ASSERT_TRUE(sounds[0] && sounds[3]) << log.Joined();
    Type(edit, "a");
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(Played(), 1u);
    Type(edit, "bcd");  // a limit of 4 admits three characters: the fourth is refused silently
    EXPECT_EQ(Std(edit->GetText()), "abc");
    EXPECT_EQ(Played(), 3u);

    for (int i = 0; i < 2; ++i) edit->OnUTF8Char("\b");
    EXPECT_TRUE(OkEnabled());
    edit->OnUTF8Char("\b");  // the last character goes: OK is disabled
    EXPECT_FALSE(OkEnabled());
    edit->OnUTF8Char("\b");  // on an empty field nothing changes
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(Played(), 3u);
}

TEST_F(CustomTextEditTest, DeleteOfTheLastCharacterDisablesOk) {
    TCustomTextEdit* edit = Field("{ w = 200, h = 30, enablewindow = 'enterok' }");
    Type(edit, "x");
    edit->OnKeyDown(TEvent::kLeft, 0);
    edit->OnKeyDown(TEvent::kDelete, 0);
    EXPECT_EQ(Std(edit->GetText()), "");
    EXPECT_FALSE(OkEnabled());
}

// The initial text is a prompt, drawn faded so that it does not read as a name already
// typed; a text that stays to be edited (a rename) is drawn whole.
TEST_F(CustomTextEditTest, TheInitialTextGoesAtTheFirstClickOrKey) {
    TCustomTextEdit* clicked = Field("{ w = 200, h = 30, label = 'Your name', clearinitial = true }");
    EXPECT_EQ(Std(clicked->GetText()), "Your name");
    EXPECT_LT(clicked->GetTextAlpha(), 1.0f);
    EXPECT_TRUE(clicked->OnMouseUp(TPoint(5, 5)));
    EXPECT_EQ(Std(clicked->GetText()), "");
    EXPECT_TRUE(clicked->IsCleared());
    EXPECT_EQ(clicked->GetTextAlpha(), 1.0f);

    TCustomTextEdit* typed = Field("{ w = 200, h = 30, label = 'Your name', clearinitial = true }");
    Type(typed, "Z");
    EXPECT_EQ(Std(typed->GetText()), "Z");
    EXPECT_EQ(typed->GetTextAlpha(), 1.0f);

    TCustomTextEdit* kept = Field("{ w = 200, h = 30, label = 'Kept' }");
    EXPECT_EQ(kept->GetTextAlpha(), 1.0f);
    Type(kept, "!");
    EXPECT_EQ(Std(kept->GetText()), "Kept!");
}

TEST_F(CustomTextEditTest, APasteCountsOnlyWhenSomethingWasPasted) {
    platform->SetDisplay(80, 60, false);  // the clipboard needs the video system
    TCustomTextEdit* edit = Field("{ w = 200, h = 30, enablewindow = 'enterok' }");
    ASSERT_TRUE(platform->StringToClipboard(""));
    edit->OnKeyDown('V', TEvent::kControl);
    EXPECT_FALSE(OkEnabled());  // an empty clipboard enables nothing and plays nothing
    EXPECT_EQ(Played(), 0u);

    ASSERT_TRUE(platform->StringToClipboard("Ann"));
    edit->OnKeyDown('V', TEvent::kControl);
    EXPECT_EQ(Std(edit->GetText()), "Ann");
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(Played(), 1u);
}

// A name field: letters beyond ASCII as UTF-8, up to 14 letters however many bytes they
// take; a letter the fonts cannot draw is refused with the message in the dialog's text
// window, which the next accepted letter clears. A paste keeps only what fits, cut between
// letters.
TEST_F(CustomTextEditTest, ANameFieldCountsLettersAndSaysWhyALetterIsRefused) {
    platform->SetDisplay(80, 60, false);  // the clipboard needs the video system
    TText* message = RefusedMessage();
    TCustomTextEdit* edit = NameField();
    const std::string omega = "\xce\xa9";  // U+03A9: in none of the fonts
    for (const char* letter : {"Z", "o", "\xc3\xab"}) edit->OnUTF8Char(letter);
    EXPECT_EQ(Std(edit->GetText()), "Zo\xc3\xab");
    EXPECT_FALSE(edit->OnUTF8Char(omega.c_str()));
    EXPECT_EQ(Std(edit->GetText()), "Zo\xc3\xab");
    EXPECT_EQ(Std(message->GetText()), Std(TCustomTextEdit::RefusedText()));
    edit->OnUTF8Char("\xc5\x81");  // Ł: accepted, and the message goes
    EXPECT_EQ(Std(message->GetText()), " ");

    // Fourteen letters with accents (17 bytes) are a whole name; a fifteenth is refused.
    for (int i = 0; i < 4; ++i) edit->OnUTF8Char("\b");
    const std::string zoe = "Zo\xc3\xab Bront\xc3\xab \xc3\x89va";  // "Zoë Brontë Éva"
    for (size_t i = 0; i < zoe.size();) {
        const size_t length = (static_cast<unsigned char>(zoe[i]) & 0x80) ? 2 : 1;
        EXPECT_TRUE(edit->OnUTF8Char(zoe.substr(i, length).c_str())) << i;
        i += length;
    }
    EXPECT_EQ(Std(edit->GetText()), zoe);
    EXPECT_EQ(Std(message->GetText()), " ");
    for (const char* more : {"x", "\xc3\xa9"}) {
        EXPECT_FALSE(edit->OnUTF8Char(more));
        EXPECT_EQ(Std(edit->GetText()), zoe);
        // The player is told the name is full.
        EXPECT_EQ(Std(message->GetText()), Std(TCustomTextEdit::FullText()));
    }
    // A backspace makes room and takes the message away; a two-byte letter fits again.
    edit->OnUTF8Char("\b");
    EXPECT_EQ(Std(message->GetText()), " ");
    EXPECT_TRUE(edit->OnUTF8Char("\xc3\xa1"));
    EXPECT_EQ(Std(edit->GetText()), "Zo\xc3\xab Bront\xc3\xab \xc3\x89v\xc3\xa1");
    // Control characters never enter, typed or pasted.
    EXPECT_FALSE(edit->OnUTF8Char("\n"));

    ASSERT_TRUE(platform->StringToClipboard(("Ab" + omega + "cdefghijkl\xc3\xb3\xc3\xb3xyz").c_str()));
    edit->OnKeyDown('V', TEvent::kControl);
    // The paste's first 14 letters, and of them the Omega goes.
    EXPECT_EQ(Std(edit->GetText()), "Abcdefghijkl\xc3\xb3");
    EXPECT_EQ(Std(message->GetText()), Std(TCustomTextEdit::RefusedText()));
}

// Control bytes in a paste (a TAB, a line break, the ESC of a terminal's colour code) are
// refused with the message, as typed ones are; the letters around them are kept.
TEST_F(CustomTextEditTest, ControlCharactersInAPasteAreRefusedWithTheMessage) {
    platform->SetDisplay(80, 60, false);  // the clipboard needs the video system
    TText* message = RefusedMessage();
    TCustomTextEdit* edit = NameField();
    struct Case {
        const char* pasted;
        const char* kept;
    } cases[] = {{"\x1b[31m", "[31m"}, {"Ann\tLee", "AnnLee"}, {"Bo\nb", "Bob"}};
    for (const Case& c : cases) {
        edit->SetText("");
        message->SetText(" ");
        ASSERT_TRUE(platform->StringToClipboard(c.pasted));
        edit->OnKeyDown('V', TEvent::kControl);
        EXPECT_EQ(Std(edit->GetText()), c.kept) << LoggableName(c.pasted);
        EXPECT_EQ(Std(message->GetText()), Std(TCustomTextEdit::RefusedText())) << LoggableName(c.pasted);
    }
    // A plain paste says nothing.
    message->SetText(" ");
    ASSERT_TRUE(platform->StringToClipboard("Cy"));
    edit->OnKeyDown('V', TEvent::kControl);
    EXPECT_EQ(Std(message->GetText()), " ");
}

// A character that changes how a name reads (U+202E turns "Bo\u202Eb" round in every list,
// U+0085 breaks a line, U+200B hides) never enters, typed or pasted, and the player is told as
// for a letter the fonts cannot draw.
TEST_F(CustomTextEditTest, ANameFieldRefusesControlAndFormatCharacters) {
    platform->SetDisplay(80, 60, false);  // the clipboard needs the video system
    TText* message = RefusedMessage();
    TCustomTextEdit* edit = NameField();
    Type(edit, "Bo");
    for (const char* refused : {"\xe2\x80\xae", "\xc2\x85", "\xe2\x80\x8b", "\xe2\x80\xa8", "\xef\xbb\xbf"}) {
        EXPECT_FALSE(edit->OnUTF8Char(refused)) << LoggableName(refused);
        EXPECT_EQ(Std(edit->GetText()), "Bo");
        EXPECT_EQ(Std(message->GetText()), Std(TCustomTextEdit::RefusedText()));
        edit->OnUTF8Char("b");
        edit->OnUTF8Char("\b");
    }
    ASSERT_TRUE(platform->StringToClipboard("Bo\xe2\x80\xae" "b"));
    edit->OnKeyDown('V', TEvent::kControl);
    EXPECT_EQ(Std(edit->GetText()), "Bob");
    EXPECT_EQ(Std(message->GetText()), Std(TCustomTextEdit::RefusedText()));
}

// The only field of its dialog keeps the keyboard: a click elsewhere in the dialog gives
// it back. With two fields a click leaves the focus where the engine puts it.
TEST_F(CustomTextEditTest, TheOnlyFieldOfADialogKeepsTheKeyboard) {
    TCustomTextEdit* edit = Field("{ w = 200, h = 30 }");
    wm->SetFocus(edit);
    edit->OnSetFocus(nullptr);
    TEvent click(TEvent::kMouseDown);
    click.x = 20;
    click.y = 20;
    ok->HandleEvent(&click, false);  // a plain window of the dialog
    EXPECT_EQ(wm->GetFocus(), edit);

    TCustomTextEdit* second = Field("{ w = 200, h = 30 }");
    (void)second;
    dialog->SetDefaultFocus(nullptr);
    wm->SetFocus(edit);
    edit->OnSetFocus(nullptr);
    ok->HandleEvent(&click, false);
    EXPECT_EQ(wm->GetFocus(), static_cast<TWindow*>(dialog));
}

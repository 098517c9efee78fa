#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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

TEST_F(CustomTextEditTest, TheInitialTextGoesAtTheFirstClickOrKey) {
    TCustomTextEdit* clicked = Field("{ w = 200, h = 30, label = 'Your name', clearinitial = true }");
    EXPECT_EQ(Std(clicked->GetText()), "Your name");
    EXPECT_TRUE(clicked->OnMouseUp(TPoint(5, 5)));
    EXPECT_EQ(Std(clicked->GetText()), "");
    EXPECT_TRUE(clicked->IsCleared());

    TCustomTextEdit* typed = Field("{ w = 200, h = 30, label = 'Your name', clearinitial = true }");
    Type(typed, "Z");
    EXPECT_EQ(Std(typed->GetText()), "Z");

    TCustomTextEdit* kept = Field("{ w = 200, h = 30, label = 'Kept' }");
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

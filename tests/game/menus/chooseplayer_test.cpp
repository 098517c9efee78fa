/*
 * Checks that the player chooser hands the players to a script function and derives the selected
 * player from its toggle buttons. Players are created before the window is opened, and results are
 * read back as Lua expressions.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/window/button.h"
#include "game/shell/chooseplayer.h"
#include "menu_fixture.h"

namespace {
struct ChoosePlayerTest : menutest::MenuFixture {
    // The buttons are named button0, button1 and so on, and are adopted before Make is called.
    TChoosePlayer* Open(int buttons = 3) {
        TModalWindow* dialog = PushDialog("chooseplayer");
        auto* window = new TChoosePlayer();
        for (int i = 0; i < buttons; ++i) {
            auto* b = new TButton();
            b->SetName(str::getFormatted("button%d", i));
            b->SetKind(TButton::kToggle);
            window->AdoptChild(b, true);
        }
        return Make(dialog, window);
    }
    // The screen script's function: keeps what it was given.
    void RecordChoices() {
        // Call this before Open, or the first filling finds no function to call.
        Run("function UpdatePlayerChoices(current, count, names) "
            "gCurrent, gCount, gNames = current, count, names end");
    }
    TButton* Button(TChoosePlayer* w, int i) {
        return TWindow::GetCast<TButton>(w->GetChildWindow(str::getFormatted("button%d", i), -1));
    }
};
}  // namespace

TEST_F(ChoosePlayerTest, NamesReachTheScriptAsTheyAreEvenWithQuotesOrCode) {
    // Names that would break or run as code if they were pasted into script text.
    const char* names[] = {"O'Brien", "')os.exit()--", "back\\slash", "Zo\xc3\xab", "Ann"};
    TSettings* settings = MakeSettings();
    for (const char* n : names) settings->CreateNewUser(n);
    RecordChoices();
    Open();  // a fresh screen is filled at once
    // Each new player becomes current, so the last of five has index 4. Players count from 0, the
    // Lua list from 1.
    EXPECT_EQ(Eval("gCurrent"), "4");
    EXPECT_EQ(Eval("gCount"), "5");
    EXPECT_EQ(Eval("table.getn(gNames)"), "5");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Eval("gNames[" + std::to_string(i + 1) + "]"), names[i]) << i;
}

// No eleventh player is made any more, but a preference file from before may hold one.
TEST_F(ChoosePlayerTest, ElevenPlayersListTenAndCountEleven) {
    TSettings* settings = MakeSettings();
    for (int i = 0; i < 10; ++i) settings->CreateNewUser(str::getFormatted("P%d", i));
    // Writing to the preferences directly gets past the limit in CreateNewUser; index 10 is the
    // eleventh player.
    settings->GetPrefs()->SetStr("name", "P10", 10, true);
    RecordChoices();
    TChoosePlayer* w = Open();
    // Cleared so that the names checked below can only come from the second call.
    Run("gNames = nil");
    Run("SetPlayerChoices()");  // also the script's own call, after a change
    EXPECT_EQ(Eval("gCount"), "11");
    EXPECT_EQ(Eval("table.getn(gNames)"), "10");
    EXPECT_EQ(Eval("gNames[10]"), "P9");
    (void)w;
}

TEST_F(ChoosePlayerTest, TheFirstButtonOnIsTheSelection) {
    MakeSettings({"Ann", "Bob", "Cy"});
    RecordChoices();
    TChoosePlayer* w = Open();
    EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "0");  // none on
    EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Ann");
    Button(w, 2)->SetOn(true);
    EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "2");
    // Button 2 was not switched off here, so the lower index decides.
    Button(w, 1)->SetOn(true);
    EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Bob");
}

// RecordChoices is left out on purpose, so the function is missing when the window opens.
TEST_F(ChoosePlayerTest, AScriptWithoutTheFunctionIsLoggedNotFatal) {
    MakeSettings({"Ann"});
    Open();
    EXPECT_TRUE(log.Contains("UpdatePlayerChoices")) << log.Joined();
}

/*
 * Checks the main loop's functions and its event handler: settings and language files, shutdown,
 * pausing in the background, special keys, tutorials and the timer text. A test stacks named modal
 * windows over the fixture's root, calls a function or hands over a TEvent, and then looks at the
 * top window, the log, the saved preferences and the Lua string gSent. The game's singletons
 * outlive a single test, so they are reset around each one, and settings must be created again
 * after a shutdown has deleted them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/foundation/stringtable.h"
#include "core/platform/prefs.h"
#include "core/render/renderer.h"
#include "core/window/text.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/mainloop.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"
#include "game/shell/timer.h"
#include "game/shell/zoomingwindow.h"
#include "shell_fixture.h"

using kxtest::Std;

namespace {

// Drops the settings and the four game singletons, so that the next access starts afresh. Without
// this a level, score or player from one case would show up in the next.
void ResetGameSingletons() {
    TSettings::DeleteSettings();
    LevelSelector::ResetInstance();
    SavableGameData::ResetInstance();
    ScoreManager::ResetInstance();
    HighScoreManager::ResetInstance();
}

// The main loop's pieces on a real platform. The screens are bare modal windows with the
// names the loop looks for; the script functions it calls record themselves in gSent.
struct MainLoopTest : shelltest::ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        TPlatform::SetConfig(TPlatform::kEncryptionKey, "a2VzdHJlbAAA");
        ResetGameSingletons();
        // Each function appends its name or message and a space, so gSent records the order of the
        // calls as well as the calls. The expected strings therefore end in a space.
        Run("gSent = '' "
            "function SendGameMessage(m) gSent = gSent .. m .. ' ' end "
            "function StopScrolling() gSent = gSent .. 'StopScrolling ' end "
            "function ResumeScrolling() gSent = gSent .. 'ResumeScrolling ' end "
            "function OnClose() gSent = gSent .. 'OnClose ' end "
            "function StartGame() gSent = gSent .. 'StartGame ' end");
        // The pause dialog needs nothing but its name here, since the tests only ask which window
        // is on top.
        WriteAsset("HiddenObject/script/pause.lua", "MakeDialog { name = 'pausemenu' }");
    }
    void TearDown() override {
        // Reverses the order of SetUp: the game's objects go while the fixture is still up.
        ResetGameSingletons();
        ShellFixture::TearDown();
    }
    std::string Sent() { return Global("gSent"); }
    // Creates one player per name in the given order, so the first name is user 0. Without names
    // it adds no player.
    TSettings* Settings(std::initializer_list<const char*> names = {}) {
        TSettings* settings = TSettings::CreateSettings();
        for (const char* name : names) settings->CreateNewUser(name);
        return settings;
    }
    // Takes the event by value so that a test can pass a temporary, while HandleEvent wants a
    // pointer. True means that the loop should end.
    bool Handle(TEvent e) { return GameShell::HandleEvent(platform, &e); }
    // A modal window for a screen (under the root) or a dialog over the top one.
    TModalWindow* Layer(const char* name) { return PushDialog(name); }
};

TEST(FernhollowInitTest, TheFixedConfiguration) {
    // The configuration is static and outlives a test. Clearing it first proves that the values
    // come from FernhollowInit, and clearing it at the end keeps them from later tests.
    TPlatform::ClearConfig();
    FernhollowInit();
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"gamename", "Fernhollow"},
        {"encryptionkey", "urmrgspmXJKY"},
        {"kxgamehandle", "Fernhollow Skeleton Application"},
        {"kxgamemodename1", "fernhollow_gamemode1"},
        {"kxgamemodename2", "fernhollow_gamemode2"},
        {"kxgamemedalname1", "fernhollow_medal1"},
        {"kxgamemedalname2", "fernhollow_medal2"},
    };
    // The default text tells a key that was never set from one set to an empty value.
    for (const Case& c : cases) EXPECT_EQ(Std(TPlatform::GetConfig(c.key, "<unset>")), c.value) << c.key;
    TPlatform::ClearConfig();
}

TEST_F(MainLoopTest, TheSettingsFile) {
    struct Case {
        const char* file;  // null: no file
        const char* language;
        int hints;
        bool reported;
    } cases[] = {
        {nullptr, "", 7, false},
        {"<options><HintCount>5</HintCount><Language>fr</Language></options>", "", 7, true},
        {"<settings><HintCount>5</HintCount><Language>fr</Language></settings>", "fr", 5, false},
        {"<settings><Language>de</Language></settings>", "de", 0, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.Path() / "res" / "assets" / "settings.xml");
        if (c.file) WriteAsset("settings.xml", c.file);
        // The file was just removed or rewritten, so the resources are scanned again before each
        // read.
        TFile::ScanForResources();
        // Seven appears in none of the files, so a count that is still 7 was left alone. A missing
        // file or a wrong root element leaves it, while a proper file without HintCount sets it to
        // 0.
        SavableGameData::GetInstance()->SetHintCount(7);
        log.Clear();
        EXPECT_EQ(Std(GameShell::ReadSettingsFile()), c.language) << (c.file ? c.file : "no file");
        EXPECT_EQ(SavableGameData::GetInstance()->GetHintCount(), c.hints) << (c.file ? c.file : "no file");
        EXPECT_EQ(log.Contains("no <settings> element"), c.reported);
    }
}

TEST_F(MainLoopTest, AMissingLanguageFileKeepsTheStrings) {
    auto sheet = [](const char* label, const char* text) {
        return std::string("<Workbook><Worksheet><Table><Row><Cell><Data>") + label + "</Data></Cell><Cell><Data>" +
               text + "</Data></Cell></Row></Table></Worksheet></Workbook>";
    };
    WriteAsset("strings.xml", sheet("greeting", "Hello"));
    WriteAsset("stringsde.xml", sheet("greeting", "Hallo"));
    TStringTable* table = platform->GetStringTable();
    ASSERT_TRUE(table->LoadStringTable("strings.xml"));
    // The file name is "strings" + code + ".xml". A code without a file is logged and the loaded
    // table stays.
    GameShell::LoadLanguageStrings("xx");
    EXPECT_EQ(Std(table->GetString("greeting")), "Hello");
    EXPECT_TRUE(log.Contains("No string table stringsxx.xml"));
    GameShell::LoadLanguageStrings("de");
    EXPECT_EQ(Std(table->GetString("greeting")), "Hallo");
    // An empty code names strings.xml itself, which brings the first language back over the German
    // text.
    GameShell::LoadLanguageStrings("");
    EXPECT_EQ(Std(table->GetString("greeting")), "Hello");
}

TEST_F(MainLoopTest, TheCurrentScreenLiesBeneathItsDialogs) {
    EXPECT_EQ(GameShell::FindCurrentScreen(), screen);  // only the root: it is the screen
    TModalWindow* game = Layer("thegame");
    Layer("pausemenu");
    Layer("optionsmenu");
    // Of root, game, pause and options, the answer is the window directly above the root, however
    // many dialogs lie over it.
    EXPECT_EQ(GameShell::FindCurrentScreen(), game);
}

TEST_F(MainLoopTest, ShutdownTellsTheGameScreenAndSavesAReturningPlayersGame) {
    struct Case {
        const char* screen;
        const char* dialog;
        const char* sent;
        bool saved;
    } cases[] = {
        {"thegame", "pausemenu", "quit ", true},
        {"SimonWindow", nullptr, "quit ", true},
        {"mainmenu", nullptr, "", false},
        {"creditswindow", nullptr, "", true},
    };
    for (const Case& c : cases) {
        ResetGameSingletons();
        // Removed for each case, so that finding it afterwards shows that this very Shutdown wrote
        // it.
        std::filesystem::remove(dir / "common/highscores.txt");
        TSettings* settings = Settings({"Ann"});
        settings->GetPrefs()->SetInt("newUser", 0, 0, true);  // a returning player
        SavableGameData::GetInstance()->SetLevel(0);
        Layer(c.screen);
        if (c.dialog) Layer(c.dialog);
        Run("gSent = ''");
        GameShell::Shutdown();
        EXPECT_EQ(Sent(), c.sent) << c.screen;
        // Shutdown has deleted the settings, so a new TPrefs reads what was stored. An entry
        // counts as saved if either reading, as a number or as text, gives something other than
        // its default.
        EXPECT_EQ(TPrefs(false).GetInt("SavableGameData", -1, 0) != -1 ||
                      TPrefs(false).GetStr("SavableGameData", "", 0).length() > 0,
                  c.saved)
            << c.screen;
        EXPECT_TRUE(std::filesystem::exists(dir / "common/highscores.txt")) << c.screen;
        EXPECT_EQ(TSettings::GetInstance(), nullptr);
        while (wm->GetTopModalWindow() != screen) wm->_PopModal();
        // The saved game would otherwise still be there in the next case, and the main menu row
        // expects none.
        std::filesystem::remove(dir / "user/prefs.dat");
    }
}

// A quit or close while a screen fades out to the next one ("ok" on a room's statistics):
// the screen left gets no quit message (it saved what it did when it was left) and the
// game is saved at the next screen, as the end of the fade would have saved it.
TEST_F(MainLoopTest, ShutdownWhileFadingToTheNextScreenSavesTheNextScreen) {
    // Two screens are the least that gives screen 0 a next one to fade to.
    WriteAsset("gameflow.xml",
               "<GameFlow><Screen><Script>a.lua</Script><Information>A</Information></Screen>"
               "<Screen><Script>b.lua</Script><Information>B</Information></Screen></GameFlow>");
    // Records the call instead of opening a.lua or b.lua, which do not exist here.
    Run("function SwapToModal(f) gSent = gSent .. 'swap ' .. f .. ' ' end");
    ASSERT_TRUE(LevelSelector::GetInstance()->LoadGameFlow());
    TSettings* settings = Settings({"Ann"});
    settings->GetPrefs()->SetInt("newUser", 0, 0, true);
    LevelSelector::GetInstance()->SetLevel(-1);  // screen 0 opens and is saved
    Layer("thegame");
    ScreenFader* fader = ScreenFader::GetInstance();
    fader->SetData("next");
    fader->TriggerIncreasingAlpha();
    // Only 120 of the fade's 500 ms have passed, so the "next" action has not run when Shutdown
    // comes.
    fader->Update(120);
    Run("gSent = ''");
    GameShell::Shutdown();
    // An empty string rules out two things: a "quit" for the game screen and a "swap" that would
    // open the next screen on the way out.
    EXPECT_EQ(Sent(), "");
    uint8_t bytes[SavableGameData::kRecordSize];
    // Zero means that the whole record was read into the buffer. Decode must then accept the bytes
    // before the level can be compared.
    ASSERT_EQ(TPrefs(false).GetBinary("SavableGameData", bytes, sizeof bytes, 0), 0);
    SavableGameData::Record saved;
    ASSERT_TRUE(saved.Decode(bytes, sizeof bytes));
    // Screen 0 was being left, so the level saved is 0 + 1, although the fade never reached its
    // end.
    EXPECT_EQ(saved.level, 1);
    // ResetGameSingletons does not cover the fader, and its half-run fade would carry over into a
    // later test.
    ScreenFader::DestroyInstance();
}

TEST_F(MainLoopTest, CloseOnASplashMovieOnlySavesTheHighScores) {
    TSettings* settings = Settings({"Ann"});
    settings->GetPrefs()->SetStr("name", " Bo", 1, true);  // an invalid name stays
    Layer("FlashContainer");
    GameShell::Close();
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(std::filesystem::exists(dir / "common/highscores.txt"));
    EXPECT_EQ(TSettings::GetInstance(), nullptr);
    // Writing a name for user 1 made a second player beside Ann. Both are still stored, so closing
    // on this screen does not clear out invalid names.
    EXPECT_EQ(TPrefs(false).GetNumUsers(), 2u);
}

TEST_F(MainLoopTest, CloseOnTheOptionsPutsTheirSoundsBackFirst) {
    Settings({"Ann"});
    Layer("mainmenu");
    Layer("optionsmenu");
    GameShell::Close();
    // The options dialog lies on top, so its OnClose runs. The main menu beneath gets no "quit",
    // as only game screens do.
    EXPECT_EQ(Sent(), "OnClose ");
}

TEST_F(MainLoopTest, PlayersWithInvalidNamesAreDeleted) {
    TSettings* settings = Settings({"Ann", "Bo", "Cy", "Di"});
    settings->GetPrefs()->SetStr("name", " Bo", 1, true);
    settings->GetPrefs()->SetStr("name", "", 2, true);  // invalid names in a row
    settings->GetPrefs()->SetStr("name", "\x01", 3, true);
    // Deleting a player moves the later ones down, so the same index has to be looked at again.
    // The log shows it: player 1 of 4, then 1 of 3, then 1 of 2. Stepping on after a deletion
    // would skip " Bo"'s neighbour.
    CheckForInvalidUserNames();
    ASSERT_EQ(settings->GetNumUsers(), 1);
    EXPECT_EQ(Std(settings->GetUserName(0)), "Ann");
    // None goes without a word.
    EXPECT_TRUE(log.Contains("player 1 of 4 is deleted: the name \" Bo\" is invalid")) << log.Joined();
    EXPECT_TRUE(log.Contains("player 1 of 3 is deleted: the name \"\" is invalid")) << log.Joined();
    EXPECT_TRUE(log.Contains("player 1 of 2 is deleted: the name \"\\x01\" is invalid")) << log.Joined();
}

TEST_F(MainLoopTest, GoingToTheBackground) {
    // The pause dialog is opened from a Lua script, which needs the window script to be running
    // and waiting.
    StartWaitingScript();
    struct Case {
        const char* screen;
        const char* dialog;
        bool disabled;
        const char* sent;
        const char* top;
    } cases[] = {
        {"thegame", nullptr, false, "simplepause ", "pausemenu"},
        {"MastermindWindow", nullptr, false, "simplepause ", "pausemenu"},
        {"thegame", "pausemenu", false, "", "pausemenu"},  // a dialog on top: nothing more
        {"thegame", nullptr, true, "", "thegame"},
        {"mainmenu", nullptr, false, "pause ", "mainmenu"},
        {"mainmenu", nullptr, true, "", "mainmenu"},
        {"creditswindow", nullptr, true, "StopScrolling ", "creditswindow"},
        {"FlashContainer", nullptr, false, "next StartGame ", "FlashContainer"},
    };
    TSettings* settings = Settings();
    for (const Case& c : cases) {
        // The switch holds back the pause of the game and of the main menu, but not the stop of
        // the credits, whose row has it set.
        settings->SetPauseScreenDisabled(c.disabled);
        Layer(c.screen);
        if (c.dialog) Layer(c.dialog);
        Run("gSent = ''");
        // False keeps the loop running: losing the focus never ends the program in these cases.
        EXPECT_FALSE(Handle(TEvent(TEvent::kActivate, 0)));
        EXPECT_EQ(Sent(), c.sent) << c.screen;
        EXPECT_EQ(TopName(), c.top) << c.screen;
        while (wm->GetTopModalWindow() != screen) wm->_PopModal();
    }
    Layer("creditswindow");
    Run("gSent = ''");
    // The value 1 means that the program is active again. Besides resuming the credits, the
    // handler marks the windows dirty so that they are drawn anew.
    Handle(TEvent(TEvent::kActivate, 1));
    EXPECT_EQ(Sent(), "ResumeScrolling ");
    EXPECT_TRUE(wm->IsDirty());
}

// A game screen that counts the Escapes it is given (each would pause it again).
class EscapeCounter : public TModalWindow {
public:
    // Counts first and then passes the key on, so the window otherwise handles keys as any modal
    // window does.
    bool OnKeyDown(char c, unsigned int modifiers) override {
        if (c == TEvent::kEscape) ++escapes;
        return TModalWindow::OnKeyDown(c, modifiers);
    }
    int escapes = 0;
};

TEST_F(MainLoopTest, EscapeResumesFromAnEnabledPauseDialog) {
    auto* game = new EscapeCounter();
    game->SetName("thegame");
    wm->PushModal(game);
    TModalWindow* pause = Layer("pausemenu");
    // Clears only the enabled bit and leaves the other flags. A disabled pause dialog must neither
    // close nor send "resume".
    pause->SetFlags(pause->GetFlags() & ~TWindow::kWindowEnabled);
    Handle(TEvent(TEvent::kKeyDown, TEvent::kEscape));
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(TopName(), "pausemenu");
    pause->SetFlags(pause->GetFlags() | TWindow::kWindowEnabled);
    Handle(TEvent(TEvent::kKeyDown, TEvent::kEscape));
    EXPECT_EQ(Sent(), "resume ");
    EXPECT_EQ(TopName(), "thegame");
    // The Escape that closed the dialog is not handed on to the game (which would pause again).
    EXPECT_EQ(game->escapes, 0);
    Handle(TEvent(TEvent::kKeyDown, TEvent::kEscape));  // on the game itself: the game's own
    EXPECT_EQ(Sent(), "resume ");
    EXPECT_EQ(game->escapes, 1);
}

TEST_F(MainLoopTest, ControlVInANameDialogEnablesItsConfirmButton) {
    Settings();
    // The handler compares the field's text with this prompt, so the table must hold it: a field
    // that still reads "Your name" counts as not filled in.
    WriteAsset("strings.xml",
               "<Workbook><Worksheet><Table><Row><Cell><Data>enternameprompt</Data></Cell><Cell><Data>Your "
               "name</Data></Cell></Row></Table></Worksheet></Workbook>");
    platform->GetStringTable()->LoadStringTable("strings.xml");
    struct Case {
        bool field;
        const char* text;
        int mods;
        bool enabled;
    } cases[] = {
        {true, "Your name", TEvent::kControl, false},  // still the prompt
        {true, "Ann", TEvent::kControl, true},
        {false, "", TEvent::kControl, true},  // no field at all
        {true, "Ann", TEvent::kControl | TEvent::kShift, false},
        {true, "Ann", 0, false},
    };
    for (const Case& c : cases) {
        Run("PushModal('newplayer') Window { name = 'enterok', w = 10, h = 10 }()");
        if (c.field) Run(std::string("Text { name = 'nameedit', w = 200, h = 30 }() SetLabel('nameedit', '") + c.text + "')");
        TWindow* ok = wm->GetTopModalWindow()->GetChildWindow("enterok", -1);
        ASSERT_NE(ok, nullptr);
        // With all flags cleared the button starts disabled, so an enabled bit afterwards can only
        // come from the handler.
        ok->SetFlags(0);
        // Only Control alone makes V a paste. With Shift added, or with no modifier, the button
        // stays as it was.
        Handle(TEvent(TEvent::kKeyDown, 'V', 0, 0, c.mods));
        EXPECT_EQ((ok->GetFlags() & TWindow::kWindowEnabled) != 0, c.enabled) << c.text << " " << c.mods;
        wm->_PopModal();
    }
}

TEST_F(MainLoopTest, TheStatisticsOverlayNeverStaysOn) {
    TRenderer* renderer = TRenderer::GetInstance();
    Handle(TEvent(TEvent::kIdle));
    EXPECT_FALSE(renderer->IsHUDShown());
    renderer->ToggleHUD();  // as the platform's key for it does
    // The overlay is on when this event arrives, and handling an ordinary key is enough to switch
    // it off again.
    Handle(TEvent(TEvent::kKeyDown, 'H'));
    EXPECT_FALSE(renderer->IsHUDShown());
}

TEST_F(MainLoopTest, TheDeveloperKeyNeedsDeveloperMode) {
    StartWaitingScript();
    // A one-line script is enough, as only the name of the opened window is checked.
    WriteAsset("debug/debug.lua", "MakeDialog { name = 'debug' }");
    Settings();
    Layer("mainmenu");
    Handle(TEvent(TEvent::kKeyDown, '4'));
    EXPECT_EQ(TopName(), "mainmenu");
    LevelSelector::GetInstance()->SetDeveloperMode(true);
    Handle(TEvent(TEvent::kKeyDown, '4'));
    EXPECT_EQ(TopName(), "debug") << log.Joined();
}

TEST_F(MainLoopTest, QuitAndCloseRequestsEndTheLoop) {
    Settings();
    EXPECT_TRUE(Handle(TEvent(TEvent::kQuit)));
    // The handler has done the shutdown itself by the time it returns true. The settings are gone,
    // so they are created again for the close request.
    EXPECT_EQ(TSettings::GetInstance(), nullptr);
    Settings();
    EXPECT_TRUE(Handle(TEvent(TEvent::kClose)));
    EXPECT_EQ(TSettings::GetInstance(), nullptr);
}

TEST_F(MainLoopTest, TutorialsShowOncePerPlayerAndKey) {
    EXPECT_FALSE(DisplayTutorial("simon_tutorials"));  // no settings: never
    TSettings* settings = Settings({"Ann", "Bo"});
    settings->SetCurrentUser(0);
    EXPECT_TRUE(DisplayTutorial("simon_tutorials"));
    EXPECT_FALSE(DisplayTutorial("simon_tutorials"));
    EXPECT_TRUE(DisplayTutorial("mastermind_tutorials"));
    // The mark is kept per player: what Ann has seen is still new to Bo.
    settings->SetCurrentUser(1);
    EXPECT_TRUE(DisplayTutorial("simon_tutorials"));
    // The stored 0 marks the tutorial as shown to Ann, user 0. Had nothing been written, the
    // default of 1 would come back.
    EXPECT_EQ(TPrefs(false).GetInt("simon_tutorials", 1, 0), 0);  // saved at once
}

TEST_F(MainLoopTest, TheUntimedModeShowsNoTime) {
    Timer timer;
    timer.SetLimit(60000);
    timer.Update(1000, true);
    // The timer counts down: 60000 - 1000 = 59000 ms, shown as minutes and seconds.
    EXPECT_EQ(Std(timer.GetTime()), "00:59");
    SavableGameData::GetInstance()->SetTimelessMode(true);
    // The mode is looked up whenever the text is asked for, so the same timer changes its answer
    // without another Update.
    EXPECT_EQ(Std(timer.GetTime()), "N/A");
}

}  // namespace

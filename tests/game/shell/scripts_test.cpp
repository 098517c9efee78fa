#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/mainloop.h"
#include "game/shell/settings.h"
#include "core/platform/prefs.h"
#include "core/window/button.h"
#include "core/window/textedit.h"
#include "game/shell/debugwindow.h"
#include "game/shell/windowtypes.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// The game's own screen and dialog scripts, run in a real window script: they must build
// the screens the program and the screens look for, under the names they look for.
struct ScriptsTest : shelltest::ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        TPlatform::SetConfig(TPlatform::kEncryptionKey, "a2VzdHJlbAAA");
        fs::path source = fs::path(KX_SOURCE_DIR) / "assets";
        fs::path assets = dir.Path() / "res" / "assets";
        fs::create_directories(assets / "HiddenObject" / "script");
        for (const char* folder : {"fonts", "debug", "HiddenObject/UI/Font"}) {
            fs::create_directories((assets / folder).parent_path());
            fs::copy(source / folder, assets / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        for (const char* file : {"shell.lua", "mainloop.lua", "bypassflash.lua", "title.lua", "pause.lua", "zoomdialog.lua",
                                 "menukit.lua", "hiddenobjectgamehelp.lua", "penaltyforcedhelp.lua", "bonusforcedhelp.lua",
                                 "chooseplayer.lua", "savefailed.lua", "datadamaged.lua", "quitconfirm.lua",
                                 "deleteplayer.lua", "resetyesno.lua", "skip.lua", "minigameframe.lua"})
            fs::copy_file(source / "HiddenObject/script" / file, assets / "HiddenObject/script" / file);
        TFile::ScanForResources();
        RegisterGameWindowTypes(*wm);
        settings = TSettings::CreateSettings();
        GameShell::RegisterScriptFunctions(L, settings);
    }
    void TearDown() override {
        TSettings::DeleteSettings();
        LevelSelector::ResetInstance();
        SavableGameData::ResetInstance();
        ScoreManager::ResetInstance();
        HighScoreManager::ResetInstance();
        ShellFixture::TearDown();
    }
    bool NoScriptErrors() { return !log.Contains("rror"); }
    TSettings* settings = nullptr;
};

TEST_F(ScriptsTest, WithoutMenusTheFirstScriptOpensTheTitleScreenWhoseButtonQuits) {
    ASSERT_TRUE(script->RunScript("HiddenObject/script/bypassflash.lua")) << log.Joined();
    EXPECT_TRUE(script->IsWaitingForMessage());
    EXPECT_EQ(TopName(), "title") << log.Joined();
    EXPECT_TRUE(NoScriptErrors()) << log.Joined();
    auto* quit = TWindow::GetCast<TButton>(wm->GetTopModalWindow()->GetChildWindow("quitgame", -1));
    ASSERT_NE(quit, nullptr);
    quit->DoCommand();
    Pass();
    EXPECT_TRUE(platform->GetData()->IsQuitting());
}

struct FirstScriptsTest : ScriptsTest {
    void SetUp() override {
        ScriptsTest::SetUp();
        WriteAsset("HiddenObject/script/newplayer.lua", "MakeDialog { name = 'newplayer' }");
        WriteAsset("HiddenObject/script/mainmenu.lua", "MakeDialog { name = 'mainmenu' }");
        WriteAsset("Splash/splash.lua", "MakeDialog { name = 'FlashContainer' }");
    }
};

TEST_F(FirstScriptsTest, AFirstStartAsksForTheNewPlayersName) {
    ASSERT_TRUE(script->RunScript("HiddenObject/script/bypassflash.lua"));
    EXPECT_EQ(TopName(), "newplayer");  // no splash before it
    settings->CreateNewUser("Ann");
    Run("StartGame()");
    EXPECT_EQ(TopName(), "mainmenu");
}

TEST_F(FirstScriptsTest, AReturningPlayerSeesTheSplashAndThenTheMenu) {
    settings->CreateNewUser("Ann");
    ASSERT_TRUE(script->RunScript("HiddenObject/script/mainloop.lua")) << log.Joined();
    EXPECT_EQ(TopName(), "FlashContainer");
    Run("StartGame()");  // what the splash screen runs at its end
    EXPECT_EQ(TopName(), "mainmenu");
    EXPECT_EQ(GameShell::FindCurrentScreen(), wm->GetTopModalWindow());
}

TEST_F(ScriptsTest, TheDialogsCarryTheirNames) {
    StartWaitingScript();
    Run("PushModal('thegame') function SendGameMessage(m) gSent = (gSent or '') .. m .. ' ' end");
    struct Case {
        const char* file;
        const char* name;
        const char* button;  // a button the dialog must have
    } cases[] = {
        {"HiddenObject/script/pause.lua", "pausemenu", "resume"},
        {"HiddenObject/script/hiddenobjectgamehelp.lua", "helpdialog", "ok"},
        {"HiddenObject/script/penaltyforcedhelp.lua", "penaltyhelp", "penaltychkbox"},
        {"HiddenObject/script/bonusforcedhelp.lua", "bonushelp", "bonuschkbox"},
        {"HiddenObject/script/savefailed.lua", "savefailed", "ok"},
        {"HiddenObject/script/datadamaged.lua", "datadamaged", "ok"},
    };
    for (const Case& c : cases) {
        Run(std::string("DoModal('") + c.file + "')");
        EXPECT_EQ(TopName(), c.name) << log.Joined();
        EXPECT_NE(wm->GetTopModalWindow()->GetChildWindow(c.button, -1), nullptr) << c.file;
        Run(std::string("PopModal('") + c.name + "')");
        Pass();
        EXPECT_EQ(TopName(), "thegame");
    }
    Run("DoModal('HiddenObject/script/pause.lua')");
    auto* resume = TWindow::GetCast<TButton>(wm->GetTopModalWindow()->GetChildWindow("resume", -1));
    ASSERT_NE(resume, nullptr);
    resume->DoCommand();
    Pass();
    EXPECT_EQ(Global("gSent"), "resume ");
    EXPECT_EQ(TopName(), "thegame");
    EXPECT_TRUE(NoScriptErrors()) << log.Joined();
}

// The questions the game asks with Yes and No, their buttons, and what each answers to
// Escape and to Return: "<closed with>|<messages sent>".
struct YesNoDialog {
    const char* file;
    const char* name;
    const char* yes;
    const char* no;
    const char* escape;
    const char* enter;
};
const YesNoDialog kYesNoDialogs[] = {
    {"HiddenObject/script/quitconfirm.lua", "quitconfirm", "yes", "no", "no|", "yes|"},
    {"HiddenObject/script/deleteplayer.lua", "deleteplayer", "yes", "no", "no|", "no|"},
    {"HiddenObject/script/resetyesno.lua", "resetyesno", "yes", "no", "|resetgame_no ", "|resetgame_no "},
    {"HiddenObject/script/skip.lua", "skipdialog", "skipyes", "skipno", "skipno|", "skipno|"},
};

// Every question the game asks with Yes and No answers Escape with No, and Return with its
// default: Yes to quitting (the player has just asked to quit), No wherever Yes loses
// something (a player, a room's finds, a puzzle's hints).
TEST_F(ScriptsTest, EveryYesNoDialogAnswersEscapeWithNoAndReturnWithItsDefault) {
    StartWaitingScript();
    Run("PushModal('thegame') function SendGameMessage(m) gSent = (gSent or '') .. m .. ' ' end "
        "local close = CloseWindow function CloseWindow(v) gClosed = v close(v) end");
    for (const YesNoDialog& c : kYesNoDialogs) {
        for (char key : {static_cast<char>(TEvent::kEscape), static_cast<char>(TEvent::kEnter)}) {
            const bool escape = key == static_cast<char>(TEvent::kEscape);
            Run("gSent, gClosed = nil, nil");
            Run(std::string("DoModal('") + c.file + "')");
            ASSERT_EQ(TopName(), c.name) << log.Joined();
            wm->GetTopModalWindow()->OnChar(key);
            Pass();
            EXPECT_EQ(Eval("(gClosed or '') .. '|' .. (gSent or '')"), escape ? c.escape : c.enter)
                << c.name << (escape ? ": Escape" : ": Return");
            EXPECT_EQ(TopName(), "thegame") << c.name << (escape ? ": Escape" : ": Return") << " leaves it open";
            if (TopName() == c.name) Run(std::string("PopModal('") + c.name + "')");
        }
    }
    EXPECT_TRUE(NoScriptErrors()) << log.Joined();
}

// A notice has one answer, OK: Return and Escape both give it.
TEST_F(ScriptsTest, ANoticeClosesWithReturnOrEscape) {
    StartWaitingScript();
    Run("PushModal('thegame')");
    for (const char* name : {"savefailed", "datadamaged"}) {
        for (char key : {static_cast<char>(TEvent::kEnter), static_cast<char>(TEvent::kEscape)}) {
            Run(std::string("DoModal('HiddenObject/script/") + name + ".lua')");
            ASSERT_EQ(TopName(), name) << log.Joined();
            wm->GetTopModalWindow()->OnChar(key);
            Pass();
            EXPECT_EQ(TopName(), "thegame") << name << (key == static_cast<char>(TEvent::kEnter) ? ": Return" : ": Escape");
            if (TopName() == name) Run(std::string("PopModal('") + name + "')");
        }
    }
}

// Their buttons are one size: the menu kit's push button.
TEST_F(ScriptsTest, EveryYesNoDialogHasButtonsOfOneSize) {
    StartWaitingScript();
    Run("PushModal('thegame') function SendGameMessage(m) end");
    for (const YesNoDialog& c : kYesNoDialogs) {
        Run(std::string("DoModal('") + c.file + "')");
        ASSERT_EQ(TopName(), c.name) << log.Joined();
        for (const char* button : {c.yes, c.no}) {
            TWindow* w = wm->GetTopModalWindow()->GetChildWindow(button, -1);
            ASSERT_NE(w, nullptr) << c.name << " " << button;
            TRect r{0, 0, 0, 0};
            w->GetWindowRect(&r);
            EXPECT_EQ(r.right - r.left, 188) << c.name << " " << button;
            EXPECT_EQ(r.bottom - r.top, 54) << c.name << " " << button;
        }
        Run(std::string("PopModal('") + c.name + "')");
        Pass();
    }
}

// The player choice's buttons are one radio group: the one clicked is the only one on, so
// OK chooses it, whichever player was current before (a later one too).
TEST_F(ScriptsTest, ThePlayerChoiceChoosesTheClickedPlayer) {
    for (const char* name : {"Bob", "Ada", "Cy"}) settings->CreateNewUser(name);
    StartWaitingScript();
    for (int chosen : {0, 2, 1}) {
        Run("DoModal('HiddenObject/script/chooseplayer.lua')");
        ASSERT_EQ(TopName(), "chooseplayer") << log.Joined();
        TModalWindow* dialog = wm->GetTopModalWindow();
        auto button = [dialog](const std::string& name) {
            return TWindow::GetCast<TButton>(dialog->GetChildWindow(name.c_str(), -1));
        };
        ASSERT_NE(button("button" + std::to_string(chosen)), nullptr);
        button("button" + std::to_string(chosen))->Press();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(button("button" + std::to_string(i))->IsOn(), i == chosen) << i;
        button("chooseok")->DoCommand();
        Pass();
        EXPECT_EQ(settings->GetCurrentUser(), chosen);
    }
    EXPECT_TRUE(NoScriptErrors()) << log.Joined();
}

// Rename in the player choice opens the name entry holding the chosen player's name; the
// new player's refusals hold, and a new name keeps the player's saved game, options and
// high-score row. The player chosen here is not the current one, who stays current.
TEST_F(ScriptsTest, RenameGivesTheChosenPlayerANewNameAndKeepsTheirGame) {
    for (const char* name : {"Ann", "Bob", "Cy"}) settings->CreateNewUser(name);
    SavableGameData* game = SavableGameData::GetInstance();
    settings->SetCurrentUser(1);
    game->SetLevel(3);
    game->SaveGame();
    auto savedGame = [this] {  // the record's bytes, empty when there is none
        str name = SavableGameData::GetInstance()->GetPreferenceName("SavableGameData");
        int size = settings->GetPrefs()->GetBinary(name, nullptr, 0, 1);
        std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
        if (size > 0) settings->GetPrefs()->GetBinary(name, bytes.data(), static_cast<unsigned>(size), 1);
        return bytes;
    };
    const std::string saved = savedGame();
    ASSERT_FALSE(saved.empty());
    settings->GetPrefs()->SetInt("soundlevel", 123, 1, true);
    HighScoreManager::GetInstance()->LogScoreFor("Bob", 500);
    HighScoreManager::GetInstance()->LogScoreFor("Dora", 400);  // a player deleted since
    settings->SetCurrentUser(2);
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "assets/HiddenObject/script/newplayer.lua",
                  dir.Path() / "res/assets/HiddenObject/script/newplayer.lua");
    TFile::ScanForResources();
    StartWaitingScript();
    Run("DoModal('HiddenObject/script/chooseplayer.lua')");
    ASSERT_EQ(TopName(), "chooseplayer") << log.Joined();
    TModalWindow* chooser = wm->GetTopModalWindow();
    auto button = [this](const char* name) {
        return TWindow::GetCast<TButton>(wm->GetTopModalWindow()->GetChildWindow(name, -1));
    };
    button("button1")->Press();
    button("rename")->DoCommand();
    Pass();
    ASSERT_EQ(TopName(), "newplayer") << log.Joined();
    auto* field = TWindow::GetCast<TTextEdit>(wm->GetTopModalWindow()->GetChildWindow("nameedit", -1));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field->GetText().c_str()), "Bob");
    EXPECT_TRUE((button("enterok")->GetFlags() & TWindow::kWindowEnabled) != 0);  // the name can stay

    EXPECT_TRUE(NoScriptErrors()) << log.Joined();
    // Empty, a leading blank, another player's name in any case, a name in the high-score
    // table, a control character.
    for (const char* refused : {"", " Bobby", "ANN", "Cy", "dora", "Bo\tb"}) {
        log.Clear();
        field->SetText(refused);
        button("enterok")->DoCommand();
        Pass();
        EXPECT_EQ(TopName(), "newplayer") << refused;
        EXPECT_TRUE(log.Contains("rename refused")) << refused;
        EXPECT_EQ(std::string(settings->GetUserName(1).c_str()), "Bob") << refused;
    }
    // Fourteen letters with accents (17 bytes): the name is kept whole.
    const std::string zoe = "Zo\xc3\xab Bront\xc3\xab \xc3\x89va";
    field->SetText(zoe.c_str());
    button("enterok")->DoCommand();
    Pass();
    ASSERT_EQ(TopName(), "chooseplayer") << log.Joined();
    EXPECT_EQ(wm->GetTopModalWindow(), chooser);
    EXPECT_TRUE(button("button1")->IsOn());
    EXPECT_FALSE(button("button2")->IsOn());

    EXPECT_EQ(std::string(settings->GetUserName(1).c_str()), zoe);
    EXPECT_EQ(settings->GetCurrentUser(), 2);
    EXPECT_EQ(settings->GetPrefs()->GetInt("soundlevel", 0, 1), 123);
    EXPECT_EQ(savedGame(), saved);
    str row;
    int score = 0;
    HighScoreManager::GetInstance()->GetHighScore(0, row, score);
    // The table's 14-byte field holds the name cut between letters; the high scores show
    // the player by the whole of it.
    EXPECT_EQ(std::string(row.c_str()), "Zo\xc3\xab Bront\xc3\xab ");
    EXPECT_EQ(std::string(settings->FullName(row).c_str()), zoe);
    EXPECT_EQ(score, 500);
    EXPECT_TRUE(NoScriptErrors()) << log.Joined();
}

TEST_F(ScriptsTest, TheDeveloperScreenHoldsTheGrid) {
    StartWaitingScript();
    Run("PushModal('screens') SwapToModal('debug/debug.lua')");
    EXPECT_EQ(TopName(), "debug");
    EXPECT_NE(TWindow::GetCast<DebugWindow>(wm->GetTopModalWindow()->GetChildWindow("grid", -1)), nullptr);
}

}  // namespace

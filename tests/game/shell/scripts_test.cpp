#include <gtest/gtest.h>

#include <filesystem>

#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/mainloop.h"
#include "game/shell/settings.h"
#include "core/window/button.h"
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
                                 "chooseplayer.lua", "savefailed.lua", "datadamaged.lua"})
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

TEST_F(ScriptsTest, TheDeveloperScreenHoldsTheGrid) {
    StartWaitingScript();
    Run("PushModal('screens') SwapToModal('debug/debug.lua')");
    EXPECT_EQ(TopName(), "debug");
    EXPECT_NE(TWindow::GetCast<DebugWindow>(wm->GetTopModalWindow()->GetChildWindow("grid", -1)), nullptr);
}

}  // namespace

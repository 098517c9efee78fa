#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window/button.h"
#include "core/window/text.h"
#include "game/shell/mainmenu.h"
#include "menu_fixture.h"

using kxtest::Std;

namespace {
const char* const kChildren[] = {"changeplayer", "loadgame", "loadgame_disabled", "layer0", "layer1", "layer2", "layer3"};

struct MainMenuTest : menutest::MenuFixture {
    TModalWindow* dialog = nullptr;
    TText* welcome = nullptr;
    TButton* timeless = nullptr;

    // The menu as its script builds it: the welcome text, the untimed switch, the buttons
    // and the four layers.
    TMainMenu* Open() {
        dialog = PushDialog("mainmenu");
        auto* menu = new TMainMenu();
        welcome = Make(menu, new TText(), "{ name = 'welcome', w = 300, h = 30 }");
        timeless = new TButton();
        timeless->SetName("timelessmodebutton");
        timeless->SetKind(TButton::kToggle);
        menu->AdoptChild(timeless, true);
        for (const char* name : kChildren) Child(menu, name);
        for (int i = 0; i < 4; ++i) menu->GetChildWindow(str::getFormatted("layer%d", i), -1)->SetFlags(0);
        return Make(dialog, menu);
    }
    std::string Buttons(TMainMenu* menu) {
        std::string out;
        for (const char* name : {"welcome", "changeplayer", "loadgame", "loadgame_disabled"})
            if (Shown(menu, name)) out += std::string(name) + " ";
        return out;
    }
    // The layers shown now, as digits.
    static std::string Layers(TMainMenu* menu) {
        std::string out;
        for (int i = 0; i < 4; ++i)
            if (Shown(menu, str::getFormatted("layer%d", i).c_str())) out += std::to_string(i);
        return out;
    }
    // Steps every 50 ms from `from` to `to`; the flashes as "layer@time" and their ends.
    static std::string Flashes(TMainMenu* menu, uint32_t from, uint32_t to) {
        std::string out;
        for (uint32_t t = from; t <= to; t += 50) {
            if (menu->Step(t)) out += (menu->layer >= 0 ? std::to_string(menu->layer) : "-") + "@" + std::to_string(t) + " ";
        }
        return out;
    }
};
}  // namespace

TEST_F(MainMenuTest, WithoutAPlayerOnlyTheDisabledContinueShows) {
    MakeSettings();
    TMainMenu* menu = Open();
    EXPECT_EQ(Buttons(menu), "loadgame_disabled ");
    TSettings::GetInstance()->CreateNewUser("Ann");  // the first player, made over the menu
    Run("SetWelcomeName()");
    EXPECT_EQ(Buttons(menu), "welcome changeplayer loadgame_disabled ");
    EXPECT_EQ(Std(welcome->GetText()), "Ann");
}

TEST_F(MainMenuTest, ContinueFollowsTheModeAndTimelessTwiceRestoresIt) {
    TSettings* settings = MakeSettings({"<i>Al\\"});
    settings->SetUserInt("newUser", 0);  // a saved game in the timed mode only
    TMainMenu* menu = Open();
    EXPECT_EQ(Std(welcome->GetText()), "\\<i>Al\\\\");  // the name is text, not mark-up
    EXPECT_EQ(Buttons(menu), "welcome changeplayer loadgame ");
    EXPECT_FALSE(timeless->IsOn());
    menu->SendGameMessage("timeless");
    EXPECT_EQ(Buttons(menu), "welcome changeplayer loadgame_disabled ");
    menu->SendGameMessage("Timeless");  // letter case matters: nothing happens
    menu->SendGameMessage("timeless");
    EXPECT_EQ(Buttons(menu), "welcome changeplayer loadgame ");
    EXPECT_FALSE(SavableGameData::GetInstance()->GetTimelessMode());

    menu->SendGameMessage("timeless");
    Run("SendGameMessage('saveTimeMode')");
    EXPECT_EQ(settings->GetUserInt("timelessmode", 0), 1);
    TMainMenu* again = Open();  // a new menu shows the stored choice
    EXPECT_TRUE(timeless->IsOn());
    (void)again;
}

TEST_F(MainMenuTest, ALayerFlashesForAQuarterSecondEveryTwoToFourSeconds) {
    MakeSettings({"Ann"});
    TMainMenu* menu = Open();
    EXPECT_EQ(Flashes(menu, 10000, 13000), "");  // nothing until more than 3000 ms have passed
    ASSERT_TRUE(menu->Step(13050));
    ASSERT_GE(menu->layer, 0);
    ASSERT_LE(menu->layer, 3);
    EXPECT_EQ(Layers(menu), std::to_string(menu->layer));
    int interval = menu->interval;
    EXPECT_GE(interval, 2000);
    EXPECT_LE(interval, 3999);
    EXPECT_FALSE(menu->Step(13250));  // 200 ms: still up
    EXPECT_TRUE(menu->Step(13300));   // 250 ms: gone
    EXPECT_EQ(Layers(menu), "");
    // The next flash comes once more than the chosen interval has passed.
    uint32_t next = 13300 + static_cast<uint32_t>(interval);
    EXPECT_FALSE(menu->Step(next));
    EXPECT_TRUE(menu->Step(next + 1));
}

// The animation sleeps between changes: stepping at the times it asks for meets every
// flash and its end on the millisecond, as stepping every pass would.
TEST_F(MainMenuTest, TheAnimationWakesExactlyForEachChange) {
    MakeSettings({"Ann"});
    TMainMenu* menu = Open();
    uint32_t t = 50000;
    menu->Step(t);
    int changes = 0;
    for (int i = 0; i < 20; ++i) {
        int wait = menu->MsUntilNextChange();
        ASSERT_GE(wait, 1);
        EXPECT_FALSE(menu->Step(t + static_cast<uint32_t>(wait) - 1)) << "changed before the wake at step " << i;
        t += static_cast<uint32_t>(wait);
        EXPECT_TRUE(menu->Step(t)) << "no change at the wake at step " << i;
        changes += menu->layer >= 0;
    }
    EXPECT_EQ(changes, 10);  // shown and hidden in turn
}

TEST_F(MainMenuTest, EveryMenuFlashesTheSameSequenceOnItsOwnClock) {
    MakeSettings({"Ann"});
    TMainMenu* first = Open();
    std::string a = Flashes(first, 500000, 520000);
    TMainMenu* second = Open();
    // A later menu starts its count from its own first step, however far the first got.
    std::string b = Flashes(second, 0, 20000);
    EXPECT_FALSE(a.empty());
    auto layersOnly = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] == '@' && i > 0) out += s[i - 1];
        return out;
    };
    EXPECT_EQ(layersOnly(a), layersOnly(b));
    EXPECT_EQ(b.substr(0, b.find(' ')).substr(b.find('@') + 1), "3050");
}

TEST_F(MainMenuTest, StandingStillDrawsNothingAndPauseEndsTheAnimation) {
    MakeSettings({"Ann"});
    platform->SetDisplay(800, 600, false);
    TMainMenu* menu = Open();
    Event(TEvent(TEvent::kIdle));
    ASSERT_FALSE(wm->IsDirty());
    EXPECT_TRUE(menu->OnTaskAnimate());
    EXPECT_FALSE(wm->IsDirty());  // no picture changed: no redraw

    Run("SendGameMessage('pause')");
    EXPECT_TRUE(menu->paused);
    EXPECT_FALSE(menu->OnTaskAnimate());
    Run("SendGameMessage('resume')");
    EXPECT_TRUE(menu->OnTaskAnimate());
}

TEST_F(MainMenuTest, NewGameMovesTheFlowOnAndLeavesTheMenu) {
    MakeSettings({"Ann"});
    WriteAsset("gameflow.xml",
               "<GameFlow><Screen><Script>HiddenObject/Script/storyscreen.lua</Script>"
               "<Information>HiddenObject/Story/Opening/</Information></Screen></GameFlow>");
    ASSERT_TRUE(LevelSelector::GetInstance()->LoadGameFlow());
    Run("swapped = '' function SwapToModal(f) swapped = swapped .. f .. ';' end");
    ScoreManager::GetScoreMgr()->SetTotalScore(1234);
    TMainMenu* menu = Open();
    menu->SendGameMessage("resetlevel");
    EXPECT_EQ(Eval("swapped"), "HiddenObject/Script/storyscreen.lua;");
    EXPECT_FALSE(TSettings::GetInstance()->IsMainMenu());
    EXPECT_EQ(LevelSelector::GetInstance()->GetCurrentLevel(), 0);
    EXPECT_EQ(ScoreManager::GetScoreMgr()->GetTotalScore(), 0);
    EXPECT_FALSE(LevelSelector::GetInstance()->IsResumedFromSave());
}

// A new game's first save (made as the flow moves on) holds a fresh score and the hints of
// the settings file, not what an earlier game of this run left in the score manager: killed
// on its first screen, the new game must not resume with another game's score.
TEST_F(MainMenuTest, ANewGameIsFirstSavedWithAFreshScoreAndHints) {
    for (const char* message : {"resetlevel", "loadLevel"}) {
        SCOPED_TRACE(message);
        MakeSettings({"Ann"});
        WriteAsset("settings.xml", "<settings><HintCount>5</HintCount></settings>");
        WriteAsset("gameflow.xml",
                   "<GameFlow><Screen><Script>a.lua</Script><Information>A</Information></Screen></GameFlow>");
        LevelSelector::ResetInstance();
        SavableGameData::ResetInstance();
        ASSERT_TRUE(LevelSelector::GetInstance()->LoadGameFlow());
        Run("function SwapToModal(f) end");
        ScoreManager* scores = ScoreManager::GetScoreMgr();
        scores->SetTotalScore(1234);  // an earlier game of this run
        scores->SetHintCount(1);
        scores->SetTotalTime(60000);
        Open()->SendGameMessage(message);  // "loadLevel" finds no saved game: a new one
        uint8_t bytes[SavableGameData::kRecordSize];
        TSettings* settings = TSettings::GetInstance();
        ASSERT_EQ(settings->GetPrefs()->GetBinary("SavableGameData", bytes, sizeof bytes, settings->GetCurrentUser()), 0);
        SavableGameData::Record stored;
        ASSERT_TRUE(stored.Decode(bytes, sizeof bytes));
        EXPECT_EQ(stored.level, 0);
        EXPECT_EQ(stored.score, 0);
        EXPECT_EQ(stored.hintCount, 5);
        EXPECT_EQ(stored.elapsedTime, 0);
        EXPECT_EQ(scores->GetTotalScore(), 0);
        EXPECT_EQ(scores->GetHintCount(), 5);
    }
}

TEST_F(MainMenuTest, ContinueResumesTheSavedScreenOrStartsAfresh) {
    MakeSettings({"Ann"});
    WriteAsset("gameflow.xml",
               "<GameFlow><Screen><Script>a.lua</Script><Information>A</Information></Screen>"
               "<Screen><Script>b.lua</Script><Information>B</Information></Screen></GameFlow>");
    auto flow = [] {
        LevelSelector::ResetInstance();
        SavableGameData::ResetInstance();
        ASSERT_TRUE(LevelSelector::GetInstance()->LoadGameFlow());
    };
    Run("swapped = '' function SwapToModal(f) swapped = swapped .. f .. ';' end");

    flow();
    Open()->SendGameMessage("loadLevel");  // nothing saved yet: a new game
    EXPECT_EQ(Eval("swapped"), "a.lua;");
    EXPECT_FALSE(LevelSelector::GetInstance()->IsResumedFromSave());

    const int objects[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const bool found[10] = {};
    SavableGameData::GetInstance()->SetHiddenObjects(objects, found);
    LevelSelector::GetInstance()->ChangeToNextLevel();  // the second screen, saved as it opens
    ScoreManager::GetScoreMgr()->SetTotalScore(0);
    flow();
    Run("swapped = ''");
    TMainMenu* menu = Open();
    EXPECT_EQ(Buttons(menu), "welcome changeplayer loadgame ");
    menu->SendGameMessage("loadLevel");
    EXPECT_EQ(Eval("swapped"), "b.lua;");
    EXPECT_TRUE(LevelSelector::GetInstance()->IsResumedFromSave());
    EXPECT_FALSE(TSettings::GetInstance()->IsMainMenu());
}

// A game played to its end leaves nothing to continue: the menu offers no Continue, and
// Continue (were it sent) starts a new game instead of playing the last screen again; the
// save at exit does not bring the finished game back.
TEST_F(MainMenuTest, AFinishedGameIsNotContinued) {
    MakeSettings({"Ann"});
    WriteAsset("gameflow.xml",
               "<GameFlow><Screen><Script>a.lua</Script><Information>A</Information></Screen>"
               "<Screen><Script>ending.lua</Script><Information>E</Information></Screen></GameFlow>");
    ASSERT_TRUE(LevelSelector::GetInstance()->LoadGameFlow());
    Run("swapped = '' function SwapToModal(f) swapped = swapped .. f .. ';' end");
    Open()->SendGameMessage("resetlevel");
    LevelSelector* levels = LevelSelector::GetInstance();
    levels->ChangeToNextLevel();  // the last screen
    TMainMenu* menu = Open();
    EXPECT_EQ(Buttons(menu), "welcome changeplayer loadgame ") << "a game on its last screen is continued";
    levels->ChangeToNextLevel();  // past it: the high scores
    EXPECT_EQ(Eval("swapped"), std::string("a.lua;ending.lua;") + LevelSelector::kHighScoreScript + ";");
    SavableGameData::GetInstance()->SaveGame();  // as the program's exit saves
    EXPECT_TRUE(log.Contains("the game is played to its end")) << log.Joined();

    menu = Open();
    EXPECT_EQ(Buttons(menu), "welcome changeplayer loadgame_disabled ");
    Run("swapped = ''");
    menu->SendGameMessage("loadLevel");
    EXPECT_EQ(Eval("swapped"), "a.lua;") << "a new game, not the ending again";
    EXPECT_FALSE(levels->IsResumedFromSave());
    EXPECT_EQ(levels->GetCurrentLevel(), 0);
}

// With the game flow damaged (here cut short) no game can be played: New Game and Continue
// leave the menu up (its script then tells the player) and the saved game as it is, instead
// of ending the game at once at the high scores.
TEST_F(MainMenuTest, WithTheGameFlowDamagedTheMenuStaysAndTheSavedGameIsKept) {
    MakeSettings({"Ann"});
    const std::string flowText = "<GameFlow><Screen><Script>a.lua</Script><Information>A</Information></Screen>"
                                 "<Screen><Script>b.lua</Script><Information>B</Information></Screen></GameFlow>";
    WriteAsset("gameflow.xml", flowText);
    ASSERT_TRUE(LevelSelector::GetInstance()->LoadGameFlow());
    Run("function SwapToModal(f) end");
    LevelSelector::GetInstance()->SetLevel(0);  // a game saved on the second screen
    TSettings* settings = TSettings::GetInstance();
    auto stored = [settings] {
        std::string bytes(SavableGameData::kRecordSize, '\0');
        settings->GetPrefs()->GetBinary("SavableGameData", bytes.data(), bytes.size(), settings->GetCurrentUser());
        return bytes;
    };
    const std::string saved = stored();

    WriteAsset("gameflow.xml", flowText.substr(0, flowText.size() / 2));
    LevelSelector::ResetInstance();
    SavableGameData::ResetInstance();
    EXPECT_FALSE(LevelSelector::GetInstance()->LoadGameFlow());
    EXPECT_FALSE(LevelSelector::GetInstance()->IsPlayable());
    EXPECT_TRUE(log.Contains("LevelSelector: gameflow.xml is damaged")) << log.Joined();
    Run("swapped = '' function SwapToModal(f) swapped = swapped .. f .. ';' end");
    TMainMenu* menu = Open();
    for (const char* message : {"loadLevel", "resetlevel"}) {
        menu->SendGameMessage(message);
        EXPECT_EQ(Eval("swapped"), "") << message;
        EXPECT_TRUE(settings->IsMainMenu()) << message;
    }
    EXPECT_TRUE(log.Contains("MainMenu: the game flow is damaged or missing; no game is continued"));
    EXPECT_TRUE(log.Contains("MainMenu: the game flow is damaged or missing; no game is started"));
    EXPECT_EQ(stored(), saved);
}

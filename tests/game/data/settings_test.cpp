#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/gamestate.h"
#include "core/sound/soundmanager.h"
#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/script/luatable.h"
#include "core/window/text.h"
#include "core/window/windowstyle.h"
#include "data_fixture.h"

using kxtest::Std;

namespace {

struct SettingsTest : datatest::DataFixture {
    std::vector<std::string> Names(TSettings* s) {
        std::vector<std::string> names;
        for (int i = 0; i < s->GetNumUsers(); ++i) names.push_back(Std(s->GetUserName(i)));
        return names;
    }
};

TEST_F(SettingsTest, FirstStartAppliesDefaults) {
    ASSERT_TRUE(platform->InitSound());
    TSettings* s = TSettings::CreateSettings();
    EXPECT_EQ(s->GetNumUsers(), 0);
    EXPECT_EQ(s->GetCurrentUser(), -1);
    EXPECT_EQ(TPrefs(false).GetInt("curuser", 99, -1), -1);  // written at once
    EXPECT_FALSE(platform->IsFullscreen());
    s->InitGameToSettings();
    EXPECT_TRUE(platform->IsFullscreen());  // nothing stored: full screen
    TSoundManager* sound = platform->GetSoundManager();
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.75f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.75f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.75f);
    EXPECT_TRUE(s->IsPauseScreenDisabled());
    EXPECT_TRUE(s->IsMainMenu());
    EXPECT_EQ(Std(s->GetGame()), "");
    EXPECT_EQ(s->GetCurrentGameMode(), 0);
}

TEST_F(SettingsTest, NewPlayersInheritOptionsAndBecomeCurrent) {
    ASSERT_TRUE(platform->InitSound());
    TSettings* s = MakeSettings({"Ann"});
    s->GetPrefs()->SetInt("soundlevel", 300, 0, false);
    s->GetPrefs()->SetInt("soundoff", 1, 0, false);
    ScoreManager::GetScoreMgr()->SetTotalScore(500);
    s->CreateNewUser("  Bo  ");
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Ann", "  Bo"}));
    EXPECT_EQ(s->GetCurrentUser(), 1);
    EXPECT_EQ(SavableGameData::GetInstance()->GetCurrentUserID(), 1u);
    EXPECT_EQ(ScoreManager::GetScoreMgr()->GetTotalScore(), 0);
    EXPECT_TRUE(s->IsNameInvalid(s->GetUserName(1)));
    EXPECT_FALSE(s->IsNameInvalid("Ann"));
    EXPECT_TRUE(s->IsNameInvalid(""));

    TPrefs disk(false);
    EXPECT_EQ(disk.GetInt("soundlevel", 0, 1), 300);
    EXPECT_EQ(disk.GetInt("musiclevel", 0, 1), 750);
    EXPECT_EQ(disk.GetInt("soundoff", 0, 1), 1);
    EXPECT_EQ(disk.GetInt("fullscreen", -1, 1), 0);
    EXPECT_EQ(disk.GetInt("curuser", -1, -1), 1);
    // Muted and at 0.3: the manager follows the new player.
    EXPECT_FLOAT_EQ(platform->GetSoundManager()->GetVolume(1000), 0.0f);

    // A restart begins with the same players and the same current player.
    TSettings* again = TSettings::CreateSettings();
    EXPECT_EQ(again->GetNumUsers(), 2);
    EXPECT_EQ(again->GetCurrentUser(), 1);
    again->SetCurrentUser(5);  // beyond the players: nothing
    EXPECT_EQ(again->GetCurrentUser(), 1);
}

TEST_F(SettingsTest, DeletingPlayersChoosesTheNextCurrent) {
    struct Case {
        int remove;
        std::vector<std::string> left;
        int current;
    };
    const Case cases[] = {
        {1, {"a", "c"}, 1},
        {2, {"a", "b"}, 1},
        {7, {"a", "b", "c"}, 2},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(UserFile("prefs.dat"));
        TSettings* s = MakeSettings({"a", "b", "c"});
        s->DeleteUser(c.remove);
        EXPECT_EQ(Names(s), c.left) << c.remove;
        EXPECT_EQ(s->GetCurrentUser(), c.current) << c.remove;
        TPrefs disk(false);
        EXPECT_EQ(static_cast<int>(disk.GetNumUsers()), static_cast<int>(c.left.size())) << c.remove;
    }
    std::filesystem::remove(UserFile("prefs.dat"));
    TSettings* s = MakeSettings({"only"});
    s->DeleteUser(0);
    EXPECT_EQ(s->GetNumUsers(), 0);
    EXPECT_EQ(s->GetCurrentUser(), -1);
    EXPECT_EQ(TPrefs(false).GetNumUsers(), 0u);
}

TEST_F(SettingsTest, NamesInUse) {
    TSettings* s = MakeSettings({"Ann", "bob", "Carl"});
    s->SetCurrentUser(0);
    HighScoreManager::GetInstance()->LogScoreFor("Dora", 100);
    HighScoreManager::GetInstance()->LogScoreFor("abcdefghijklmnopq", 50);
    struct Case {
        const char* name;
        int player;
        bool all;
        bool inUse;
    };
    const Case cases[] = {
        {"BOB", 1, false, false},  // the player's own name
        {"BOB", 1, true, true},
        {"BOB", 0, false, true},
        {"carl", 0, false, true},
        {"dora", 0, true, true},  // only in the high-score table
        {"ABCDEFGHIJKLMNxx", 0, true, true},  // the same stored row
        {"Eve", 0, true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(s->IsNameInUse(c.name, c.player, c.all), c.inUse) << c.name;
    EXPECT_EQ(Std(s->GetLowerCase("MiXeD  ")), "mixed");
    EXPECT_EQ(Std(s->GetLowerCase("   ")), "");
}

// A name is stored and compared in one form: trailing blanks removed, cut to 14 letters
// (never bytes: a name of accented letters is as long as one of plain ones), and the
// high-score table holds it cut to its 14-byte field on a character boundary. A name with a
// control or format character never enters, and the list of players never grows beyond the
// ten the chooser shows.
TEST_F(SettingsTest, NamesAreStoredAndComparedInTheirStoredForm) {
    struct Case {
        const char* typed;
        const char* stored;  // null: refused
        bool invalid;
        bool inUse;  // beside the players "Ada" and (stored before names were cut) "Abcdefghijklmnop"
        const char* row = nullptr;  // the high-score table's name, where it is not the stored one
    };
    const Case cases[] = {
        {"Ada ", "Ada", false, true},
        {"ADA", "ADA", false, true},
        {"Zo\xc3\xab", "Zo\xc3\xab", false, false},
        {"Abcdefghijklmnz", "Abcdefghijklmn", false, true},                  // 14 letters agree
        {"Abcdefghijklm\xc3\xab", "Abcdefghijklm\xc3\xab", false, false, "Abcdefghijklm"},  // 14 letters, 15 bytes
        {"Abcdefghijklm \xc3\xab", "Abcdefghijklm", false, false},           // cut, then trimmed
        // "Zoë Brontë Éva": 14 letters in 17 bytes, kept whole.
        {"Zo\xc3\xab Bront\xc3\xab \xc3\x89va", "Zo\xc3\xab Bront\xc3\xab \xc3\x89va", false, false,
         "Zo\xc3\xab Bront\xc3\xab "},
        {"\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89",
         "\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89", false,
         false, "\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89"},  // 15 É: 14 kept, never half a letter
        {"\xc5\x81\xc3\xb3" "d\xc5\xba", "\xc5\x81\xc3\xb3" "d\xc5\xba", false, false},  // Latin Extended-A
        {"Ann\nBob", nullptr, true, false},
        {"Tab\tbed", nullptr, true, false},
        {"Del\x7f", nullptr, true, false},
        // Characters that change how a name reads: a right-to-left override would show "Bob"
        // turned round in the chooser and the high scores.
        {"Bo\xe2\x80\xae" "b", nullptr, true, false},      // U+202E
        {"Next\xc2\x85line", nullptr, true, false},        // U+0085
        {"Zero\xe2\x80\x8bwidth", nullptr, true, false},   // U+200B
        {"Line\xe2\x80\xa8" "end", nullptr, true, false},  // U+2028
        {"\xff\xfe", nullptr, true, false},                 // bytes of no character
    };
    for (const auto& c : cases) {
        std::filesystem::remove(UserFile("prefs.dat"));
        HighScoreManager::ResetInstance();
        TSettings* s = MakeSettings({"Ada"});
        s->GetPrefs()->SetStr("name", "Abcdefghijklmnop", 1, true);  // an older, longer name
        ASSERT_EQ(s->GetNumUsers(), 2);
        EXPECT_EQ(s->IsNameInvalid(c.typed), c.invalid) << c.typed;
        EXPECT_EQ(s->IsNameInUse(c.typed, -1, true), c.inUse) << c.typed;
        EXPECT_EQ(s->CreateNewUser(c.typed), c.stored != nullptr) << c.typed;
        if (c.stored) {
            EXPECT_EQ(Std(s->GetUserName(2)), c.stored) << c.typed;
            // The high-score row is the stored name's, cut to the table's field; the player
            // is shown there by their whole name.
            HighScoreManager::GetInstance()->LogScore(10);
            str name;
            int score = 0;
            HighScoreManager::GetInstance()->GetHighScore(0, name, score);
            EXPECT_EQ(Std(name), c.row ? c.row : c.stored) << c.typed;
            EXPECT_EQ(Std(s->FullName(name)), c.stored) << c.typed;
        } else {
            EXPECT_EQ(s->GetNumUsers(), 2) << c.typed;
            EXPECT_EQ(s->GetCurrentUser(), 0) << c.typed;
        }
    }
    EXPECT_EQ(Std(TSettings::GetInstance()->FullName("Nobody here")), "Nobody here");
    // Renaming stores the same form and refuses control characters.
    TSettings* s = TSettings::GetInstance();
    s->SetCurrentUser(0);
    s->ChangeCurrentUserName("Bea   ");
    EXPECT_EQ(Std(s->GetUserName(0)), "Bea");
    s->ChangeCurrentUserName("Be\ra");
    EXPECT_EQ(Std(s->GetUserName(0)), "Bea");
}

// Renaming any player (the name entry tests the name first) refuses what a new player's
// name would be refused for, and a player who is not there; the player's own name in
// another case is theirs to take.
TEST_F(SettingsTest, RenamingAPlayerRefusesAnInvalidOrTakenNameAndAMissingPlayer) {
    TSettings* s = MakeSettings({"Ada", "Bo"});
    for (const char* refused : {"", " Al", "ada", "Al\tx", "Bo\xe2\x80\xae" "b"}) {
        EXPECT_FALSE(s->RenameUser(1, refused)) << refused;
        EXPECT_EQ(Std(s->GetUserName(1)), "Bo") << refused;
    }
    EXPECT_FALSE(s->RenameUser(2, "Cy"));
    EXPECT_FALSE(s->RenameUser(-1, "Cy"));
    EXPECT_EQ(s->GetNumUsers(), 2);
    EXPECT_TRUE(log.Contains("no player 2 to rename")) << log.Joined();
    EXPECT_TRUE(s->RenameUser(1, "BO  "));
    EXPECT_EQ(Std(s->GetUserName(1)), "BO");
    EXPECT_EQ(s->GetCurrentUser(), 1);
}

// A name stored cut inside its last character (by damage or an older dialog) is shown
// without it, and its high-score row is written in that clean form, so it loads again
// instead of being left out as damage.
TEST_F(SettingsTest, ANameStoredCutInsideACharacterShowsAndScoresWithoutIt) {
    TSettings* s = MakeSettings({"Ada"});
    s->GetPrefs()->SetStr("name", "Zo\xc3\xab Ann\xc3", 0, true);
    EXPECT_EQ(Std(s->GetUserName(0)), "Zo\xc3\xab Ann");
    EXPECT_EQ(Std(s->GetCurrentUserName()), "Zo\xc3\xab Ann");
    EXPECT_TRUE(s->IsNameInUse("zo\xc3\xab ann", -1, true));
    HighScoreManager::GetInstance()->LogScore(10);
    HighScoreManager::GetInstance()->Save();
    HighScoreManager::ResetInstance();
    HighScoreManager::GetInstance()->Init();
    str name;
    int score = 0;
    HighScoreManager::GetInstance()->GetHighScore(0, name, score);
    EXPECT_EQ(Std(name), "Zo\xc3\xab Ann");
    EXPECT_EQ(score, 10);
}

TEST_F(SettingsTest, AFullListOfPlayersTakesNoNewOne) {
    TSettings* s = MakeSettings({"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"});
    EXPECT_TRUE(s->CreateNewUser("p9"));
    EXPECT_EQ(s->GetNumUsers(), TSettings::kMaxPlayers);
    EXPECT_FALSE(s->CreateNewUser("p10"));
    EXPECT_EQ(s->GetNumUsers(), TSettings::kMaxPlayers);
    EXPECT_EQ(s->GetCurrentUser(), 9);
    EXPECT_TRUE(log.Contains("there are already 10 players"));
    EXPECT_EQ(Eval("CreateNewUser('p11')"), "false");
}

TEST_F(SettingsTest, SwitchesAndToggles) {
    ASSERT_TRUE(platform->InitSound());
    TSettings* s = MakeSettings({"Ann"});
    s->SetCurrentGameMode(1);
    s->SetCurrentGameMode(2);
    s->SetCurrentGameMode(-1);
    EXPECT_EQ(s->GetCurrentGameMode(), 1);

    TSoundManager* sound = platform->GetSoundManager();
    s->ToggleSoundMute();
    EXPECT_EQ(s->GetUserInt("soundoff", 0), 1);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.0f);
    s->ToggleSoundMute();
    EXPECT_EQ(s->GetUserInt("soundoff", 0), 0);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.75f);

    s->ToggleForcedBonusHelp();
    s->ToggleForcedPenaltyHelp();
    s->ToggleForcedPenaltyHelp();
    EXPECT_EQ(s->GetUserInt("bonuschkbox", 1), 0);
    EXPECT_EQ(s->GetUserInt("penaltychkbox", 0), 1);

    s->SetGameName("simon");
    EXPECT_EQ(Std(s->GetGame()), "simon");
    s->ToggleSaveInfo();
    EXPECT_EQ(Std(s->GetGame()), "");
    EXPECT_EQ(TPrefs(false).GetInt("simoninfo", 1, 0), 0);

    // The stored choice follows a successful switch.
    bool wasFull = platform->IsFullscreen();
    EXPECT_TRUE(s->ToggleFullScreen());
    EXPECT_NE(platform->IsFullscreen(), wasFull);
    EXPECT_EQ(s->GetUserInt("fullscreen", -1), wasFull ? 0 : 1);

    s->SetFullScreen(true);
    s->GetPrefs()->SetInt("soundlevel", 100, 0, true);
    s->ResetOptions();
    EXPECT_EQ(s->GetUserInt("soundlevel", 0), 750);
    EXPECT_EQ(TPrefs(false).GetInt("fullscreen", 0, 0), 1);
}

TEST_F(SettingsTest, LuaGlobalsAreBoundToTheLiveInstance) {
    TSettings::CreateSettings();
    for (const char* name :
         {"ToggleFullScreen", "ToggleSoundMute", "SetCurrentGameMode", "GetNumUsers", "CreateNewUser", "SetCurrentUser",
          "GetCurrentUser", "ChangeCurrentUserName", "DeleteUser", "SetWindowText", "IsNameInUse", "IsNameInvalid",
          "IsPauseScreenDisabled", "IsMainMenu", "GetLowerCase", "GetGame", "PopAllChildWindows", "ToggleSaveInfo",
          "ToggleForcedBonusHelp", "ToggleForcedPenaltyHelp", "RenameUser"})
        EXPECT_EQ(Eval(std::string("type(") + name + ")"), "function") << name;

    Run("CreateNewUser('Zed ') CreateNewUser('Amy')");
    EXPECT_EQ(Eval("GetNumUsers()"), "2");
    EXPECT_EQ(Eval("GetCurrentUser()"), "1");
    EXPECT_EQ(Eval("IsNameInUse('ZED', 1, false)"), "true");
    EXPECT_EQ(Eval("IsNameInvalid(' x')"), "true");
    EXPECT_EQ(Eval("GetLowerCase('ABC ')"), "abc");
    EXPECT_EQ(Eval("IsMainMenu()"), "true");

    // A new instance takes the globals over; deleting it leaves none behind.
    TSettings* second = TSettings::CreateSettings();
    second->SetMainMenu(false);
    EXPECT_EQ(Eval("IsMainMenu()"), "false");
    TSettings::DeleteSettings();
    EXPECT_EQ(Eval("GetNumUsers"), "<nil>");
    EXPECT_EQ(Eval("IsMainMenu"), "<nil>");
}

TEST_F(SettingsTest, WindowOperationsActOnTheTopModalWindow) {
    auto* screen = new TScreen();
    platform->GetWindowManager()->SetScreen(screen);
    TSettings* s = MakeSettings({"Ann"});
    s->SetWindowText("label", "nothing open");  // no dialog: nothing happens

    auto* game = new TModalWindow();
    game->SetName("thegame");
    platform->GetWindowManager()->PushModal(game);
    for (const char* name : {"pausemenu", "help"}) {
        auto* dialog = new TModalWindow();
        dialog->SetName(name);
        platform->GetWindowManager()->PushModal(dialog);
    }
    auto* label = new TText();
    ASSERT_EQ(script->DoLuaString("return { name = 'label', w = 200, h = 40, label = 'x' }", -1, 1), 0);
    {
        TLuaTable table(L);
        TWindowStyle style(&table);
        label->Init(style);
    }
    auto* full = new TButton();
    full->SetName("fullscreen");
    TModalWindow* top = platform->GetWindowManager()->GetTopModalWindow();
    top->AdoptChild(label, false);
    top->AdoptChild(full, false);

    s->SetWindowText("label", "Hello");
    EXPECT_EQ(Std(label->GetText()), "Hello");
    s->SetWindowText("fullscreen", "not a text");  // a button: nothing

    full->SetOn(true);
    s->UpdateFullScreen();  // the platform is in a window
    EXPECT_FALSE(full->IsOn());
    EXPECT_EQ(s->GetUserInt("fullscreen", -1), 0);

    s->PopAllChildWindows();
    ASSERT_NE(platform->GetWindowManager()->GetTopModalWindow(), nullptr);
    EXPECT_EQ(Std(platform->GetWindowManager()->GetTopModalWindow()->GetName()), "thegame");
    s->PopAllChildWindows();
    EXPECT_EQ(Std(platform->GetWindowManager()->GetTopModalWindow()->GetName()), "thegame");
}

}  // namespace

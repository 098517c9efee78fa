#include <gtest/gtest.h>

#include <string>

#include "core/sound/sound.h"
#include "game/shell/playernotice.h"
#include "data_fixture.h"
#include "support/ogg_writer.h"

using kxtest::Std;

namespace {

struct LevelSelectorTest : datatest::DataFixture {
    LevelSelector* flow = nullptr;
    void SetUp() override {
        DataFixture::SetUp();
        RecordSwaps();
    }
    LevelSelector* Flow(std::initializer_list<std::pair<const char*, const char*>> screens) {
        WriteFlow(screens);
        flow = LevelSelector::GetInstance();
        EXPECT_TRUE(flow->LoadGameFlow());
        return flow;
    }
    std::string Swapped() {
        std::string s = Eval("swapped");
        Run("swapped = ''");
        return s;
    }
    SavableGameData::Record OnDisk(int player) {
        SavableGameData::Record r;
        uint8_t bytes[88];
        TPrefs disk(false);
        if (disk.GetBinary("SavableGameData", bytes, 88, player) == 0) r.Decode(bytes, 88);
        return r;
    }
};

TEST_F(LevelSelectorTest, ReadsTheFlowAndAnswersAboutIt) {
    WriteAsset("gameflow.xml",
               "<GameFlow><Screen><Script>s.lua</Script><Information>one</Information></Screen>"
               "<Screen><Script>h.lua</Script></Screen>"
               "<Note>ignored</Note>"
               "<Screen><Information>three</Information></Screen>"
               "<Screen><Script>h.lua</Script><Information>four</Information></Screen>"
               "<Screen><Script>h.lua</Script><Information>five</Information></Screen></GameFlow>");
    LevelSelector* f = LevelSelector::GetInstance();
    ASSERT_TRUE(f->LoadGameFlow());
    ASSERT_EQ(f->GetLevelCount(), 5);
    EXPECT_EQ(Std(f->GetGameFlow().Information[1]), "");
    EXPECT_EQ(Std(f->GetLevelInfo(2)), "");
    EXPECT_EQ(Std(f->GetLevelInfo(4)), "h.lua");
    EXPECT_EQ(Std(f->GetLevelInfo(5)), "s.lua");
    EXPECT_EQ(Std(f->GetLevelInfo(-1)), "s.lua");
    EXPECT_EQ(Std(f->GetLevelInfo()), "");  // no current screen

    f->Reset();
    const std::pair<int, int> occurrence[] = {{0, 1}, {1, 1}, {3, 2}, {4, 3}};
    for (auto [level, index] : occurrence) {
        f->SetLevel(level - 1);
        EXPECT_EQ(f->GetCurrentLevel(), level);
        EXPECT_EQ(f->GetGameInstanceIndex(), index) << level;
    }
    EXPECT_EQ(Std(f->GetLevelInfo()), "five");

    LevelSelector::ResetInstance();
    EXPECT_FALSE(LevelSelector::GetInstance()->LoadGameFlow("missing.xml"));
    EXPECT_EQ(LevelSelector::GetInstance()->GetLevelCount(), 0);
    EXPECT_EQ(Std(LevelSelector::GetInstance()->GetLevelInfo(3)), "");
}

TEST_F(LevelSelectorTest, MovingOnResetsTheLevelAndSavesBeforeSwapping) {
    Flow({{"a.lua", "A"}, {"b.lua", "B"}});
    MakeSettings({"Ann"});
    SavableGameData* save = SavableGameData::GetInstance();
    ScoreManager* scores = ScoreManager::GetScoreMgr();

    flow->ChangeToNextLevel();
    EXPECT_EQ(Swapped(), "a.lua;");
    EXPECT_EQ(OnDisk(0).level, 0);

    // Half-way through screen 0 ...
    scores->SetTotalTime(45000);
    scores->SetTotalScore(800);
    save->SetLevelScore(300);
    save->SetLevelHint(2);
    save->SetLevelQuickFindBonus(150);
    save->SetLevelTimeSaveBonus(90);
    save->SetPenality(50);
    flow->ChangeToNextLevel();
    EXPECT_EQ(Swapped(), "b.lua;");
    // ... and the game is killed before screen 1 saves: it resumes at screen 1 with a fresh
    // clock and the score earned so far.
    SavableGameData::Record r = OnDisk(0);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.elapsedTime, 0);
    EXPECT_EQ(r.score, 800);
    EXPECT_EQ(r.levelScore, 0);
    EXPECT_EQ(r.levelHints, 0);
    EXPECT_EQ(r.levelQuickFindBonus, 0);
    EXPECT_EQ(r.levelTimeSaveBonus, 0);
    EXPECT_EQ(r.penalty, 0);
    EXPECT_EQ(scores->GetTotalTime(), 0);

    // Past the last screen: the high scores; the game is ended, with nothing to continue,
    // and its record is not written again.
    EXPECT_EQ(TPrefs(false).GetInt("newUser", 1, 0), 0);
    scores->SetTotalScore(999);
    flow->ChangeToNextLevel();
    EXPECT_EQ(Swapped(), std::string(LevelSelector::kHighScoreScript) + ";");
    EXPECT_EQ(TPrefs(false).GetInt("newUser", 1, 0), 1);
    EXPECT_TRUE(save->IsNewUser());
    EXPECT_EQ(save->GetLevel(), -1);
    save->SaveGame();
    EXPECT_EQ(OnDisk(0).score, 800);
    EXPECT_EQ(flow->GetCurrentLevel(), 2);
    EXPECT_EQ(Std(flow->GetLevelInfo()), "");
}

// The high-score table reaches the disk at every change of screen with the running score
// in it, so a game killed later (on the high-score screen, say) keeps it.
TEST_F(LevelSelectorTest, MovingOnWritesTheHighScoresWithTheRunningScore) {
    Flow({{"a.lua", "A"}, {"b.lua", "B"}});
    MakeSettings({"Ann"});
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    auto onDisk = [this] {
        std::string bytes = kxtest::ReadFile(CommonFile("highscores.txt"));
        HighScoreManager::ResetInstance();
        HighScoreManager* table = HighScoreManager::GetInstance();
        table->Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        str name;
        int score = 0;
        table->GetHighScore(0, name, score);
        HighScoreManager::ResetInstance();
        HighScoreManager::GetInstance()->Init();
        return Std(name) + " " + std::to_string(score);
    };
    HighScoreManager::GetInstance()->Init();
    flow->ChangeToNextLevel();
    scores->SetTotalScore(800);  // a room finished, its last find not yet entered
    flow->ChangeToNextLevel();
    EXPECT_EQ(onDisk(), "Ann 800");
    scores->SetTotalScore(950);
    flow->ChangeToNextLevel();  // past the last screen: the high-score screen
    EXPECT_EQ(onDisk(), "Ann 950");
}

TEST_F(LevelSelectorTest, SetLevelOpensTheNextScreen) {
    Flow({{"a.lua", ""}, {"b.lua", ""}, {"c.lua", ""}});
    flow->SetLevel(-1);
    EXPECT_EQ(Swapped(), "a.lua;");
    flow->SetLevel(1);
    EXPECT_EQ(Swapped(), "c.lua;");
    flow->SetLevel(2);
    EXPECT_EQ(Swapped(), std::string(LevelSelector::kHighScoreScript) + ";");
}

// A screen of the flow whose script fails is skipped: the next one opens, with a debug
// line; a failing screen outside the flow is left to the caller. A damaged screen cannot be
// played, so the game goes on and is saved at the next screen, as after a finished one:
// what the player does there is kept. An empty script file is a failed screen too. The
// player is told once which screens are skipped, screens skipped together in one notice.
TEST_F(LevelSelectorTest, AFailedScreenOfTheFlowIsSkippedAndTheGameSavedBeyondIt) {
    PlayerNotice::Reset();
    Flow({{"a.lua", ""},
          {"Story/b.lua", "HiddenObject/Levels/Study/Level.xml"},
          {"c.lua", "HiddenObject/Levels/Kitchen/Level.xml"},
          {"d.lua", ""},
          {"Cards/Script/e.lua", "Cards/Data/level1.xml"}});
    WriteAsset("c.lua", "");
    MakeSettings({"Ann"});
    SavableGameData* save = SavableGameData::GetInstance();
    ScoreManager::GetScoreMgr()->SetTotalScore(400);
    EXPECT_FALSE(flow->ScreenScriptFailed("Story/b.lua"));  // no current screen yet
    flow->SetLevel(0);
    EXPECT_EQ(Swapped(), "Story/b.lua;");
    EXPECT_EQ(OnDisk(0).level, 1);
    // The player is half-way through screen 1 (as the game loads it on Continue).
    const int objects[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const bool found[10] = {true, true};
    save->SetHiddenObjects(objects, found);
    save->SetLevelScore(120);
    save->SaveGame();
    ASSERT_TRUE(save->LoadGame()) << log.Joined();
    EXPECT_FALSE(flow->ScreenScriptFailed("d.lua"));  // not the current screen
    EXPECT_FALSE(flow->ScreenScriptFailed("menu.lua"));
    EXPECT_EQ(Swapped(), "");
    EXPECT_FALSE(PlayerNotice::Pending());
    EXPECT_TRUE(flow->ScreenScriptFailed("story/B.lua"));  // file names ignore case
    // c.lua is empty: skipped as well, without being swapped in.
    EXPECT_EQ(Swapped(), "d.lua;");
    EXPECT_TRUE(log.Contains("the screen 1 of the game flow (Story/b.lua) cannot be shown (its script failed)"))
        << log.Joined();
    EXPECT_TRUE(log.Contains("the screen 2 of the game flow (c.lua) cannot be shown (its script is an empty file)"));
    // Saved at screen 3, the score kept, nothing of screen 1 carried over.
    SavableGameData::Record r = OnDisk(0);
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.score, 400);
    EXPECT_EQ(r.levelScore, 0);
    EXPECT_FALSE(r.found[0]);
    EXPECT_FALSE(save->IsValid());  // screen 3 does not resume screen 1's objects
    // One notice for the two rooms.
    PlayerNotice::EKind kind;
    str text;
    ASSERT_TRUE(PlayerNotice::Take(&kind, &text));
    EXPECT_EQ(kind, PlayerNotice::kScreensSkipped);
    EXPECT_EQ(Std(text), "The data of the Study and the Kitchen is damaged, so they are skipped.");
    EXPECT_FALSE(PlayerNotice::Pending());
    // Saves on screen 3 (a find, the close) are kept.
    ScoreManager::GetScoreMgr()->SetTotalScore(700);
    save->SetLevelScore(300);
    save->SaveGame();
    EXPECT_EQ(OnDisk(0).level, 3);
    EXPECT_EQ(OnDisk(0).levelScore, 300);
    EXPECT_EQ(OnDisk(0).score, 700);
    // The last screen failing leads to the high scores, with a notice of its own.
    flow->ChangeToNextLevel();
    EXPECT_EQ(Swapped(), "Cards/Script/e.lua;");
    EXPECT_TRUE(flow->ScreenScriptFailed("Cards/Script/e.lua"));
    EXPECT_EQ(Swapped(), std::string(LevelSelector::kHighScoreScript) + ";");
    EXPECT_EQ(OnDisk(0).level, 4);
    ASSERT_TRUE(PlayerNotice::Take(&kind, &text));
    EXPECT_EQ(Std(text), "The Cards game's data is damaged, so it is skipped.");
    // The same screen failing again in the run (opened again from the menu) is not told again.
    flow->SetLevel(3);
    EXPECT_TRUE(flow->ScreenScriptFailed("Cards/Script/e.lua"));
    EXPECT_FALSE(PlayerNotice::Pending());
    PlayerNotice::Reset();
}

TEST_F(LevelSelectorTest, TheSkippedNoticeNamesScreensPlainly) {
    using V = std::vector<str>;
    EXPECT_EQ(Std(LevelSelector::SkippedText(V{"the Study"})), "The Study's data is damaged, so it is skipped.");
    EXPECT_EQ(Std(LevelSelector::SkippedText(V{"a story scene"})), "A story scene's data is damaged, so it is skipped.");
    EXPECT_EQ(Std(LevelSelector::SkippedText(V{"the Study", "the Kitchen", "the Simon game"})),
              "The data of the Study, the Kitchen and the Simon game is damaged, so they are skipped.");
}

// The game ends while a finished screen fades to the next: the next screen is saved as
// reached, as the end of the fade saves it, and nothing is opened.
TEST_F(LevelSelectorTest, SavingAMoveOnRecordsTheNextScreenWithoutOpeningIt) {
    Flow({{"a.lua", "A"}, {"b.lua", "B"}});
    MakeSettings({"Ann"});
    SavableGameData* save = SavableGameData::GetInstance();
    flow->SaveMoveOn();  // no current screen: nothing
    EXPECT_EQ(OnDisk(0).level, -1);
    flow->ChangeToNextLevel();
    EXPECT_EQ(Swapped(), "a.lua;");
    const int objects[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const bool found[10] = {true, true, true, true, true, true, true, true, true, true};
    save->SetHiddenObjects(objects, found);
    save->SetLevelScore(250);
    ScoreManager::GetScoreMgr()->SetTotalScore(250);
    save->SaveGame();
    flow->SaveMoveOn();
    EXPECT_EQ(Swapped(), "");
    SavableGameData::Record r = OnDisk(0);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.score, 250);
    EXPECT_EQ(r.levelScore, 0);
    // The finished room's finds do not make the next room complete when it is continued.
    for (bool f : r.found) EXPECT_FALSE(f);
    EXPECT_TRUE(log.Contains("the game ends on the way to the screen 1")) << log.Joined();
    // From the last screen only the high scores are saved.
    flow->SaveMoveOn();
    EXPECT_EQ(OnDisk(0).level, 1);
}

// Continue onto a screen whose script is an empty file skips it like any failed screen.
TEST_F(LevelSelectorTest, ResumingOntoAnEmptyScriptSkipsIt) {
    Flow({{"a.lua", ""}, {"b.lua", ""}});
    WriteAsset("a.lua", "");
    MakeSettings({"Ann"});
    SavableGameData::GetInstance()->SetLevel(0);
    EXPECT_TRUE(flow->LoadSavedLevel());
    EXPECT_EQ(Swapped(), "b.lua;");
    EXPECT_TRUE(log.Contains("(a.lua) cannot be shown (its script is an empty file)"));
}

TEST_F(LevelSelectorTest, ResumingOpensTheSavedScreenWithinTheFlow) {
    Flow({{"a.lua", ""}, {"b.lua", ""}});
    SavableGameData* save = SavableGameData::GetInstance();
    const struct {
        int saved;
        bool opens;
        const char* swapped;
    } cases[] = {{-1, true, "a.lua;"}, {1, true, "b.lua;"}, {2, false, ""}, {500, false, ""}};
    for (const auto& c : cases) {
        flow->Reset();
        flow->SetResumedFromSave(false);
        save->SetLevel(c.saved);
        EXPECT_EQ(flow->LoadSavedLevel(), c.opens) << c.saved;
        EXPECT_EQ(Swapped(), c.swapped) << c.saved;
        EXPECT_EQ(flow->IsResumedFromSave(), c.opens) << c.saved;
        EXPECT_EQ(flow->GetCurrentLevel(), c.opens ? std::max(c.saved, 0) : -1) << c.saved;
    }
    flow->SaveCurrentLevel();
    EXPECT_EQ(save->GetLevel(), -1);
}

// A room the flow comes back to runs the same script with another level file; a game saved in
// the second visit goes on in the second visit, with its own objects, not in the first.
TEST_F(LevelSelectorTest, AGameSavedInARevisitedRoomResumesInTheRevisit) {
    Flow({{"story.lua", "S/"}, {"scene.lua", "Room/Level.xml"}, {"mini.lua", "3"},
          {"scene.lua", "Again/Room/Level.xml"}, {"story.lua", "E/"}});
    MakeSettings({"Ann"});
    for (int i = 0; i < 4; ++i) flow->ChangeToNextLevel();
    ASSERT_EQ(flow->GetCurrentLevel(), 3);
    EXPECT_EQ(flow->GetGameInstanceIndex(), 2);
    SavableGameData* save = SavableGameData::GetInstance();
    const int index[10] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
    const bool found[10] = {true, true, false, false, false, false, false, false, false, true};
    save->SetHiddenObjects(index, found);
    save->SaveGame();
    Swapped();

    // The program starts again: a fresh flow position and a saved game read from disk.
    flow->Reset();
    SavableGameData::ResetInstance();
    save = SavableGameData::GetInstance();
    save->SetCurrentUserID(0);
    ASSERT_TRUE(save->LoadGame());
    ASSERT_TRUE(flow->LoadSavedLevel());
    EXPECT_EQ(Swapped(), "scene.lua;");
    EXPECT_EQ(flow->GetCurrentLevel(), 3);
    EXPECT_EQ(Std(flow->GetLevelInfo()), "Again/Room/Level.xml");
    EXPECT_EQ(flow->GetGameInstanceIndex(), 2);
    int back[10];
    bool backFound[10];
    save->GetHiddenObjects(back, backFound);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(back[i], index[i]) << i;
        EXPECT_EQ(backFound[i], found[i]) << i;
    }
}

TEST_F(LevelSelectorTest, ScriptNamesAreQuotedForLua) {
    const char* names[] = {"it's.lua", "back\\slash.lua", "x'); swapped = 'hacked'; ('", "two\nlines.lua"};
    for (const char* name : names) {
        Run(Std(LevelSelector::SwapToModalText(name)));
        EXPECT_EQ(Swapped(), std::string(name) + ";");
    }
}

TEST_F(LevelSelectorTest, DeveloperModeIsOffUnlessConfigured) {
    LevelSelector* f = LevelSelector::GetInstance();
    EXPECT_FALSE(f->IsDeveloperMode());
    f->ToggleFreeHints();
    f->ToggleMarkedObjects();
    EXPECT_FALSE(f->IsFreeHints());
    EXPECT_FALSE(f->IsMarkedObjects());

    const struct {
        const char* config;
        const char* commandLine;
        bool on;
    } cases[] = {
        {nullptr, "", false},         {nullptr, "--developer", true}, {nullptr, "-x --developer -y", true},
        {nullptr, "--developers", false}, {"1", "", true},            {"0", "", false},
    };
    for (const auto& c : cases) {
        if (c.config) TPlatform::SetConfig("developer", c.config);
        f->ConfigureDeveloperMode(c.commandLine);
        EXPECT_EQ(f->IsDeveloperMode(), c.on) << (c.config ? c.config : "-") << " " << c.commandLine;
    }
    f->SetDeveloperMode(true);
    f->ToggleFreeHints();
    f->ToggleMarkedObjects();
    EXPECT_TRUE(f->IsFreeHints());
    EXPECT_TRUE(f->IsMarkedObjects());
    f->SetDeveloperMode(false);
    EXPECT_FALSE(f->IsFreeHints());
    EXPECT_FALSE(f->IsMarkedObjects());

    // The configuration value is read when the instance is built.
    TPlatform::SetConfig("developer", "1");
    LevelSelector::ResetInstance();
    EXPECT_TRUE(LevelSelector::GetInstance()->IsDeveloperMode());
}

TEST_F(LevelSelectorTest, MenuMusicStartsOnceAndRestartsAfterTheLastScreen) {
    ASSERT_TRUE(platform->InitSound());
    kxtest::TOggSpec spec;
    spec.frames = 4410;
    dir.Write(std::string("res/assets/") + LevelSelector::kMenuMusic, kxtest::MakeOgg(spec));
    TFile::ScanForResources();
    Flow({{"a.lua", ""}});
    ASSERT_NE(flow->GetMusic(), nullptr) << log.Joined();
    EXPECT_EQ(flow->GetMusic()->GetGroup(), 1001);
    flow->StartMusic();
    flow->StartMusic();
    EXPECT_EQ(flow->GetMusic()->GetInstanceCount(), 1u);
    flow->PauseMusic(true);
    flow->SetLevel(0);  // past the last screen: stopped and started again
    EXPECT_EQ(flow->GetMusic()->GetInstanceCount(), 1u);
}

}  // namespace

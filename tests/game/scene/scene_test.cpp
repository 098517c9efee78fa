// The scene window's rules on a real platform with a settable clock: finds, quick-find
// bonuses, misses and penalties, hints, the clock, the level's end with its statistics,
// losing on time, the messages and the Lua globals.

#include <set>

#include "core/particles/particlecollection.h"

#include "scene_window_fixture.h"

namespace {

using scenetest::SceneFixture;

using SceneTest = SceneFixture;

TEST_F(SceneTest, StartsWithItsButtonsOffAndTheFirstClickOnlyReveals) {
    EXPECT_FALSE(Enabled("ok"));
    EXPECT_FALSE(Enabled("reset_Disabled"));
    EXPECT_FALSE(Enabled("pause"));
    EXPECT_EQ(HiddenObjectGame::GetBoundScene(), scene);
    EXPECT_EQ(scene->GetObjectNames().size(), 10u);

    for (int i = 0; i < 100 && !scene->GetLoadScreen().IsLoadCompleted(); ++i) Frame();
    Click(At(0));  // on an object, but it only starts the reveal
    EXPECT_EQ(scene->GetFadeCount(), 1);
    EXPECT_EQ(Scores()->GetTotalScore(), 0);
    EXPECT_FALSE(scene->GetLevel().GetFoundObjectFlagArray()[0]);
    Reveal();
    EXPECT_TRUE(Enabled("pause"));
    EXPECT_FALSE(Enabled("reset"));  // only in the untimed mode
    EXPECT_TRUE(scene->GetHintButton().IsVisible());
}

TEST_F(SceneTest, ReturnOrSpaceBeginsLikeTheFirstClick) {
    scene->OnKeyDown(static_cast<char>(TEvent::kEnter), 0);  // still loading: nothing
    EXPECT_EQ(scene->GetFadeCount(), 0);
    for (int i = 0; i < 100 && !scene->GetLoadScreen().IsLoadCompleted(); ++i) Frame();
    scene->OnKeyDown('a', 0);
    EXPECT_EQ(scene->GetFadeCount(), 0);
    scene->OnKeyDown(static_cast<char>(TEvent::kEnter), 0);
    EXPECT_EQ(scene->GetFadeCount(), 1);
    EXPECT_TRUE(log.Contains("Scene: the first key reveals the level")) << log.Joined();
    Reveal();
    EXPECT_TRUE(Enabled("pause"));
    scene->OnKeyDown(' ', 0);  // in play: the key means nothing, and is no miss
    EXPECT_EQ(scene->GetFadeCount(), 1);
    EXPECT_EQ(Scores()->GetTotalScore(), 0);
}

TEST_F(SceneTest, AFindScoresSavesAndLeavesTheList) {
    Reveal();
    Click(At(0));
    EXPECT_EQ(Scores()->GetTotalScore(), PointsOf(0));
    EXPECT_EQ(Saved()->GetLevelScore(), PointsOf(0));
    EXPECT_EQ(Saved()->GetScore(), PointsOf(0));
    EXPECT_TRUE(Saved()->GetHiddenObjectStatus(0));
    EXPECT_EQ(scene->GetHud().GetFoundNames().size(), 1u);  // struck through
    EXPECT_EQ(scene->GetFindIndex(), 1);
    EXPECT_EQ(scene->GetFindEffectPosition(0), TVec3(float(At(0).x), float(At(0).y), 0));
    str name;
    int best = 0;
    HighScoreManager::GetInstance()->GetHighScore(0, name, best);
    EXPECT_EQ(best, PointsOf(0));
}

// Quick finds: two finds at most 900 ms apart earn the bonus; a pair that missed it
// leaves its later find to pair with the next.
TEST_F(SceneTest, QuickFindBonusTable) {
    Reveal();
    const struct {
        uint32_t gap;
        bool bonus;
    } finds[] = {{0, false}, {900, true}, {5000, false}, {901, false}, {900, true}, {100, false}};
    int expected = 0, bonusTotal = 0;
    for (int i = 0; i < 6; ++i) {
        now += finds[i].gap;
        Click(At(i));
        expected += PointsOf(i) + (finds[i].bonus ? 100 : 0);
        bonusTotal += finds[i].bonus ? 100 : 0;
        EXPECT_EQ(Scores()->GetTotalScore(), expected) << "find " << i;
        EXPECT_EQ(Saved()->GetLevelQuickFindBonus(), bonusTotal) << "find " << i;
    }
    EXPECT_TRUE(scene->GetBonusHelpWindow().IsActive());  // "bonuschkbox" is on by default
}

TEST_F(SceneTest, ThreeMissesWithinThreeSecondsCostTime) {
    Reveal();
    const int before = scene->GetClock().GetElapsedTime();
    Click(Nowhere());
    now += 1500;
    Click(Nowhere());
    now += 1500;  // the third exactly 3000 ms after the first
    Click(Nowhere());
    EXPECT_EQ(scene->GetClock().GetElapsedTime(), before + 10000);
    EXPECT_TRUE(scene->IsPenaltyEffectActive());
    EXPECT_TRUE(scene->GetPenaltyHelpWindow().IsActive());
    EXPECT_EQ(Scores()->GetTotalScore(), 0);  // timed play costs time, not points
    // A fourth miss 2000 ms later starts a new count.
    now += 2000;
    Click(Nowhere());
    EXPECT_EQ(scene->GetClock().GetElapsedTime(), before + 10000);
    // Misses spread wider than 3000 ms never make a penalty.
    for (int i = 0; i < 4; ++i) {
        now += 1600;
        Click(Nowhere());
    }
    EXPECT_EQ(scene->GetClock().GetElapsedTime(), before + 10000);
}

TEST_F(SceneTest, ClicksOnTheHintButtonOrWhileAFindZoomsAreNoMisses) {
    Reveal();
    Click(At(0));  // its picture now zooms
    for (int i = 0; i < 3; ++i) Click(Nowhere());
    Frame(10);  // the zoom is running
    for (int i = 0; i < 3; ++i) Click(Nowhere());
    EXPECT_FALSE(scene->IsPenaltyEffectActive());
}

TEST_F(SceneTest, HintsAreSpentNeverBelowZeroAndCappedAt999) {
    Reveal();
    const uint32_t lifetime = scene->GetHintLifetime();
    for (int expected : {2, 1, 0, 0}) {
        Run("SendGameMessage('hint')");
        EXPECT_EQ(Scores()->GetHintCount(), expected);
        Run("SendGameMessage('hint')");  // while the first runs: nothing
        EXPECT_EQ(Scores()->GetHintCount(), expected);
        Frames(static_cast<int>(lifetime / 50) + 2);
        EXPECT_FALSE(scene->IsHintActive());
    }
    EXPECT_EQ(Saved()->GetLevelHint(), 3);
    EXPECT_EQ(Saved()->GetHintCount(), 0);

    Scores()->SetHintCount(1500);
    Frame();
    EXPECT_EQ(scene->GetHud().GetHintCount(), 999);
    EXPECT_EQ(scene->GetHud().GetHintCountPosition().x, 685 - 6);
}

// A hint is saved as it is spent: a game killed before the next find must not give it back.
TEST_F(SceneTest, AHintIsSavedAsItIsSpent) {
    Reveal();
    auto storedHints = [] {
        TSettings* settings = TSettings::GetInstance();
        uint8_t bytes[SavableGameData::kRecordSize];
        SavableGameData::Record stored;
        if (settings->GetPrefs()->GetBinary("SavableGameData", bytes, sizeof bytes, settings->GetCurrentUser()) != 0 ||
            !stored.Decode(bytes, sizeof bytes))
            return -1;
        return static_cast<int>(stored.hintCount);
    };
    const int before = Scores()->GetHintCount();
    ASSERT_GT(before, 0);
    Run("SendGameMessage('hint')");
    EXPECT_EQ(storedHints(), before - 1);
}

TEST_F(SceneTest, TheLevelEndsWithTheTimeBonusAndTheStatisticsThenOk) {
    Reveal();
    const int points = FindAllSlowly();
    EXPECT_TRUE(scene->GetLevel().AllFound());
    Click(At(0));  // after the tenth find clicks do nothing
    Click(Nowhere());
    EXPECT_FALSE(scene->IsPenaltyEffectActive());

    int frames = 0;
    while (!scene->IsStatisticsPending() && frames < 200) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(scene->IsStatisticsPending());
    // Far inside half the level time: the time-save bonus.
    EXPECT_EQ(Saved()->GetLevelTimeSaveBonus(), 500);
    EXPECT_EQ(Scores()->GetTotalScore(), points + 500);
    const int left = scene->GetClock().GetTimeLeft();
    Frames(48);  // with the frame that ended the level: 2450 ms, not yet
    EXPECT_FALSE(scene->GetStatistics().IsShown());
    Frame();  // 2500: still not (more than 2500 is needed)
    EXPECT_FALSE(scene->GetStatistics().IsShown());
    Frame();
    EXPECT_TRUE(scene->GetStatistics().IsShown());
    EXPECT_EQ(scene->GetClock().GetTimeLeft(), left);  // the clock stood still
    EXPECT_FALSE(Enabled("ok"));
    Frames(4);  // 200 ms: full size
    EXPECT_TRUE(Enabled("ok"));
    EXPECT_FALSE(Enabled("reset_Disabled"));  // timed play
    str labels[GameStatistics::kRows], values[GameStatistics::kRows];
    scene->GetStatistics().BuildRows(labels, values);
    EXPECT_EQ(kxtest::Std(values[2]), " 500");
    EXPECT_EQ(kxtest::Std(values[3]), " " + std::to_string(points));
    EXPECT_EQ(kxtest::Std(values[5]), " " + std::to_string(points + 500));
    EXPECT_EQ(kxtest::Std(values[0]), " 05:00");

    Run("SendGameMessage('hint')");  // the panel is up: nothing
    EXPECT_EQ(Scores()->GetHintCount(), 3);
    // "ok" leaves through the fader; the frame that completes it returns at once.
    Run("SendGameMessage('next')");
    EXPECT_EQ(scene->GetFadeCount(), 2);
    Frames(12);
    EXPECT_EQ(nextCount, 1);
}

TEST_F(SceneTest, MessagesAreComparedExactly) {
    Reveal();
    Run("SendGameMessage('Pause') SendGameMessage('pause ')");
    EXPECT_FALSE(scene->GetPauseScreen().IsActive());
    Run("SendGameMessage('simplepause')");
    EXPECT_TRUE(scene->IsSimplePaused());
    Run("SendGameMessage('pause')");  // after simplepause: the pause screen stays closed
    EXPECT_FALSE(scene->GetPauseScreen().IsActive());
    EXPECT_FALSE(scene->IsSimplePaused());
    Run("SendGameMessage('pause')");
    EXPECT_TRUE(scene->GetPauseScreen().IsActive());
    Run("SendGameMessage('resetgame_trigger')");  // the pause screen is up: nothing
    EXPECT_FALSE(scene->GetResetWindow().IsActive());
    Run("OnKeyDown(27, 0)");  // Escape through the Lua global
    EXPECT_TRUE(scene->GetPauseScreen().IsActive());
}

TEST_F(SceneTest, TheGlobalsLeaveWithTheSceneOnlyWhileTheyAreItsOwn) {
    HiddenObjectGame* first = scene;
    TModalWindow* firstModal = platform->GetWindowManager()->GetTopModalWindow();
    HiddenObjectGame* second = MakeScene();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(HiddenObjectGame::GetBoundScene(), second);
    // The older scene goes: the globals stay with the newer one.
    firstModal->OrphanChild(first);
    delete first;
    EXPECT_EQ(HiddenObjectGame::GetBoundScene(), second);
    EXPECT_EQ(Eval("type(SendGameMessage)"), "function");
    scene = second;
    Run("PopModal('thegame')");
    platform->GetWindowManager()->ClearDestroyedWindows();
    EXPECT_EQ(Eval("type(SendGameMessage)"), "nil");
    EXPECT_EQ(Eval("type(OnKeyDown)"), "nil");
    scene = nullptr;
}

// Time runs out: the score and hints return to their values at the start of the level,
// a new set of ten is saved, and the game-over dialog opens once.
struct ShortSceneTest : SceneFixture {
    int LevelTime() const override { return 20000; }
};

TEST_F(ShortSceneTest, LosingOnTimeRestoresTheLevelStartOnce) {
    Scores()->SetTotalScore(1000);
    Saved()->SetScore(1000);
    Reveal();
    // The hurry-up message comes at once (less than a minute left) and holds the clock;
    // hints and clicks wait while it is up.
    Frame();
    EXPECT_TRUE(scene->GetHurryUpBox().IsActive());
    Run("SendGameMessage('hint')");
    Click(At(0));
    EXPECT_EQ(Scores()->GetHintCount(), 3);
    EXPECT_EQ(Scores()->GetTotalScore(), 1000);
    const int left = scene->GetClock().GetTimeLeft();
    Frames(20);
    EXPECT_EQ(scene->GetClock().GetTimeLeft(), left);
    Frames(50);
    EXPECT_FALSE(scene->IsHurryUpPending());
    EXPECT_FALSE(scene->GetHurryUpBox().IsActive());
    Run("SendGameMessage('hint')");
    Click(At(0));
    EXPECT_EQ(Scores()->GetHintCount(), 2);
    EXPECT_GT(Scores()->GetTotalScore(), 1000);

    const int* before = scene->GetLevel().GetListedIndexes();
    std::vector<int> oldChoice(before, before + 10);
    int frames = 0;
    while (!scene->IsOutOfTimeHandled() && frames < 1000) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(scene->IsOutOfTimeHandled());
    EXPECT_TRUE(scene->GetGameOverWindow().IsActive());
    // Long frames do not carry the dialog's zoom past its end: it stops half way, at full
    // size, where the dialog opens.
    Frames(3, 2000);
    EXPECT_TRUE(scene->GetGameOverWindow().IsActive());
    EXPECT_EQ(scene->GetGameOverWindow().GetElapsed(), 250);
    EXPECT_EQ(Scores()->GetTotalScore(), 1000);
    EXPECT_EQ(Scores()->GetHintCount(), 3);
    EXPECT_EQ(Saved()->GetLevelScore(), 0);
    EXPECT_EQ(Saved()->GetLevelHint(), 0);
    for (int slot = 0; slot < 10; ++slot) EXPECT_FALSE(Saved()->GetHiddenObjectStatus(slot));
    const std::string gameOvers = "select(2, string.gsub(opened, 'gameover.lua', ''))";
    Frames(20);  // the dialog zoom opens the game-over script once
    EXPECT_EQ(Eval(gameOvers), "1");
    Frames(40);  // the zoom is over, the clock still shows no time: the branch stays done
    EXPECT_EQ(Eval(gameOvers), "1");
    EXPECT_FALSE(scene->GetGameOverWindow().IsActive());
    (void)oldChoice;
}

// A level without a time limit: no time-save bonus, no hurry-up, no loss on time.
struct UnlimitedSceneTest : SceneFixture {
    int LevelTime() const override { return 0; }
};

TEST_F(UnlimitedSceneTest, NoTimeLimitMeansNoBonusHurryOrLoss) {
    Reveal();
    Frames(200);
    EXPECT_FALSE(scene->GetHurryUpBox().IsActive());
    EXPECT_FALSE(scene->IsOutOfTimeHandled());
    for (int slot = 0; slot < 10; ++slot) {
        now += 2000;
        Click(At(slot));
        SettleZoom();
    }
    Frames(60);
    EXPECT_TRUE(scene->IsStatisticsPending() || scene->GetStatistics().IsShown());
    EXPECT_EQ(Saved()->GetLevelTimeSaveBonus(), 0);
}

// The untimed mode: penalties cost points while the score allows, the clock never runs.
struct UntimedSceneTest : SceneFixture {
    bool Timeless() const override { return true; }
};

TEST_F(UntimedSceneTest, PenaltiesCostPointsOnlyWhileTheScoreAllows) {
    Reveal();
    EXPECT_TRUE(Enabled("reset"));
    auto threeMisses = [&] {
        for (int i = 0; i < 3; ++i) {
            now += 100;
            Click(Nowhere());
        }
    };
    threeMisses();  // score 0, below 50: only the miss sound
    EXPECT_FALSE(scene->IsPenaltyEffectActive());
    EXPECT_FALSE(scene->GetPenaltyHelpWindow().IsActive());
    Scores()->SetTotalScore(70);
    threeMisses();
    EXPECT_EQ(Scores()->GetTotalScore(), 20);
    EXPECT_EQ(Saved()->GetPenality(), 50);
    EXPECT_TRUE(scene->GetPenaltyHelpWindow().IsActive());
    threeMisses();  // 20 < 50: skipped, never negative
    EXPECT_EQ(Scores()->GetTotalScore(), 20);
    Frames(100);
    EXPECT_EQ(scene->GetClock().GetElapsedTime(), 0);  // the clock never runs
    EXPECT_FALSE(scene->GetHurryUpBox().IsActive());
    EXPECT_FALSE(scene->IsOutOfTimeHandled());
}

// A level that cannot be played is refused (here two objects to find share a name, as a
// damaged Level.xml is refused for what it lacks).
struct RefusedSceneTest : SceneFixture {
    std::string LevelText() const override {
        std::vector<scenetest::FixtureObject> objects = scenetest::Candidates(12);
        objects[4].name = "obj9";
        return scenetest::LevelXml(objects, 300000);
    }
    // The stored record of the current player, byte for byte.
    std::string StoredGame() {
        TSettings* settings = TSettings::GetInstance();
        uint8_t bytes[SavableGameData::kRecordSize] = {};
        settings->GetPrefs()->GetBinary("SavableGameData", bytes, sizeof bytes, settings->GetCurrentUser());
        return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
    }
};

// Its room is skipped as soon as it opens, as a screen whose script fails: the next screen
// comes at once, and the saved game moves on with it (the room cannot be played, so holding
// the save there would lose all that is played after it), without the room's finds.
TEST_F(RefusedSceneTest, ARoomThatCannotBePlayedIsSkippedAndTheSavedGameMovesOn) {
    EXPECT_TRUE(scene->GetLevel().IsRefused());
    EXPECT_TRUE(log.Contains("two objects to find named \"obj9\""));
    // A game saved in this room with two finds, continued as the main menu does it.
    const int index[10] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
    const bool found[10] = {true, true};
    Saved()->SetHiddenObjects(index, found);
    Saved()->SetLevelScore(40);
    Scores()->SetTotalScore(240);
    Saved()->SaveGame();
    const std::string saved = StoredGame();
    ASSERT_TRUE(Saved()->LoadGame());
    Run("swapped = ''");
    scene = MakeScene();
    Frame();
    EXPECT_EQ(Eval("swapped"), "next.lua;");
    EXPECT_TRUE(log.Contains("the screen 0 of the game flow (HiddenObject/Script/hiddenobjectgame.lua) cannot be "
                             "shown (its level cannot be played)"))
        << log.Joined();
    Frames(3);
    EXPECT_EQ(Eval("swapped"), "next.lua;");  // asked once
    // What this run saves from now on is the next screen's, with nothing of the room.
    scene->SendGameMessage("quit");
    Saved()->SaveGame();
    EXPECT_NE(StoredGame(), saved);
    ASSERT_TRUE(Saved()->LoadGame());
    EXPECT_EQ(Saved()->GetLevel(), 1);
    EXPECT_EQ(Saved()->GetLevelScore(), 0);
    for (int slot = 0; slot < 10; ++slot) EXPECT_FALSE(Saved()->GetHiddenObjectStatus(slot)) << slot;
    EXPECT_EQ(nextCount, 0);
}

// A refused scene opened outside the game flow has no next screen to skip to: the player
// leaves it with a click.
TEST_F(RefusedSceneTest, OutsideTheFlowTheNextClickLeaves) {
    LevelSelector::GetInstance()->Reset();
    Reveal();
    Click(At(0));
    EXPECT_EQ(scene->GetFadeCount(), 2);
    Frames(12);
    EXPECT_EQ(nextCount, 1);
}

}  // namespace

namespace {

// A level with scenery at index 12, for saved choices that point at it.
struct ResumeSceneTest : SceneFixture {
    std::string LevelText() const override {
        std::vector<scenetest::FixtureObject> objects = scenetest::Candidates(12);
        objects.push_back({"bench", false, 700, 500, "", 0});
        return scenetest::LevelXml(objects, 300000);
    }
    // Saves a choice as the player's record and loads it back as the pending game.
    bool SaveChoice(std::vector<int> index, std::vector<bool> found, int elapsed = 0) {
        int idx[10];
        bool fnd[10];
        for (int i = 0; i < 10; ++i) {
            idx[i] = index[i];
            fnd[i] = found[i];
        }
        Saved()->SetHiddenObjects(idx, fnd);
        Scores()->SetTotalTime(elapsed);
        Saved()->SaveGame();
        return Saved()->LoadGame();
    }
};

TEST_F(ResumeSceneTest, ASavedChoiceResumesWithItsFoundObjectsGone) {
    ASSERT_TRUE(SaveChoice({11, 10, 9, 8, 7, 6, 5, 4, 3, 2}, {true, false, true, false, false, false, false, false,
                                                            false, false},
                           42000));
    scene = MakeScene();
    Level& level = scene->GetLevel();
    ASSERT_TRUE(level.IsResuming());
    EXPECT_EQ(level.GetListedIndexes()[0], 11);
    EXPECT_TRUE(level.GetObjects()[11].IsInactive());  // found: gone at once
    EXPECT_FALSE(level.IsVisible(11));
    EXPECT_TRUE(level.IsVisible(10));
    EXPECT_EQ(level.GetNameCount(), 10u);                 // a resumed list names all ten
    EXPECT_EQ(scene->GetHud().GetFoundNames().size(), 2u);  // and strikes the found ones
    EXPECT_EQ(scene->GetClock().GetElapsedTime(), 42000);
    EXPECT_EQ(Saved()->GetLevelScore(), 21 + 19);          // the points of the two found
}

// A game closed on "Room complete!" holds all ten found. Continue shows its load screen;
// the click there reveals the room, the statistics follow and "ok" moves on, with the
// room's points (and its time-save bonus) in the score once. Closed before the bonus was
// given, the bonus comes on the resumed screen; closed after it, it is not given again.
TEST_F(ResumeSceneTest, ARoomSavedCompleteLeadsOnWithItsScoreCountedOnce) {
    for (const bool bonusGiven : {false, true}) {
        SCOPED_TRACE(bonusGiven ? "closed after the bonus" : "closed before the bonus");
        LevelSelector::GetInstance()->SetLevel(-1);  // a fresh game, screen 0
        Scores()->ResetToDefault();
        scene = MakeScene();
        Reveal();
        const int points = FindAllSlowly();
        ASSERT_TRUE(scene->GetLevel().AllFound());
        if (bonusGiven)
            for (int i = 0; i < 200 && !scene->IsStatisticsPending(); ++i) Frame();
        const int closedWith = points + (bonusGiven ? 500 : 0);
        ASSERT_EQ(Scores()->GetTotalScore(), closedWith);
        Saved()->SaveGame();  // the close

        // Continue, as the main menu does it.
        ASSERT_TRUE(Saved()->LoadGame());
        Scores()->SetTotalTime(Saved()->GetElapsedTime());
        Scores()->SetTotalScore(Saved()->GetScore());
        scene = MakeScene();
        ASSERT_TRUE(scene->GetLevel().IsResuming());
        Reveal();
        EXPECT_EQ(scene->GetFadeCount(), 1);
        int frames = 0;
        while (!scene->GetStatistics().IsShown() && frames < 300) {
            Frame();
            ++frames;
        }
        ASSERT_TRUE(scene->GetStatistics().IsShown());
        Frames(4);
        EXPECT_TRUE(Enabled("ok"));
        EXPECT_EQ(Scores()->GetTotalScore(), points + 500);
        EXPECT_EQ(Saved()->GetLevelScore(), points);
        const int before = nextCount;
        Run("SendGameMessage('next')");
        Frames(12);
        EXPECT_EQ(nextCount, before + 1);
    }
}

TEST_F(ResumeSceneTest, ASavedChoiceThatDoesNotFitIsChosenAfresh) {
    const struct {
        const char* what;
        std::vector<int> index;
        const char* reason;  // null: the saved game itself refuses the record
    } cases[] = {
        {"out of range", {50, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "out of range"},
        {"scenery", {12, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "not one to find"},
        {"twice", {1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr},
    };
    for (const auto& c : cases) {
        log.Clear();
        SaveChoice(c.index, std::vector<bool>(10, false));
        HiddenObjectGame* fresh = MakeScene();
        ASSERT_NE(fresh, nullptr);
        Level& level = fresh->GetLevel();
        EXPECT_FALSE(level.IsResuming()) << c.what;
        std::set<int> chosen(level.GetListedIndexes(), level.GetListedIndexes() + 10);
        EXPECT_EQ(chosen.size(), 10u) << c.what;
        EXPECT_LT(*chosen.rbegin(), 12) << c.what;
        EXPECT_EQ(level.GetNameCount(), 10u) << c.what;
        if (c.reason) { EXPECT_TRUE(log.Contains(c.reason)) << c.what << ": " << log.Joined(); }
    }
}

}  // namespace

namespace {

// Two scenes in a row, driven through the window manager's idle events: the fade that
// completes inside the first scene's frame swaps the second one in; the first goes only
// after its frame, and the globals and music stay with the second.
struct SceneFlowTest : SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        WriteFlow({{"HiddenObject/Script/hiddenobjectgame.lua", "levels/one/Level.xml"},
                   {"HiddenObject/Script/hiddenobjectgame.lua", "levels/one/Level.xml"}});
        LevelSelector::ResetInstance();
        LevelSelector::GetInstance()->LoadGameFlow();
        LevelSelector::GetInstance()->SetLevel(-1);
        ScreenFader::SetNextAction([] { LevelSelector::GetInstance()->ChangeToNextLevel(); });  // for real
        Run("function SwapToModal(file) ClearModalChildren() ReadFile(file) end");
    }
    void Idle(uint32_t ms = 50) {
        timer.Advance(ms);
        TEvent e(TEvent::kIdle);
        platform->GetWindowManager()->HandleEvent(&e);
    }
};

TEST_F(SceneFlowTest, TheNextScreenReplacesTheSceneAfterItsFrame) {
    scene->SetClockSource(nullptr);  // the modal window's clock
    for (int i = 0; i < 40; ++i) Idle();
    ASSERT_TRUE(scene->GetLoadScreen().IsLoadCompleted());
    scene->OnMouseDown(TPoint(1, 1));
    for (int i = 0; i < 40; ++i) Idle();
    ASSERT_TRUE(ScreenFader::GetInstance()->IsIdle());
    HiddenObjectGame* first = scene;
    Run("SendGameMessage('next')");
    for (int i = 0; i < 30; ++i) Idle();
    EXPECT_EQ(LevelSelector::GetInstance()->GetCurrentLevel(), 1);
    TModalWindow* top = platform->GetWindowManager()->GetTopModalWindow();
    ASSERT_NE(top, nullptr);
    auto* second = TWindow::GetCast<HiddenObjectGame>(top->GetChildWindow("game", -1));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(TWindow::Exists(first));
    EXPECT_EQ(HiddenObjectGame::GetBoundScene(), second);
    EXPECT_EQ(second->GetFadeCount(), 0);  // a fresh scene, loading
    scene = second;
}

}  // namespace

namespace {

TEST_F(SceneTest, DeveloperKeysWorkOnlyInDeveloperMode) {
    Reveal();
    LevelSelector* flow = LevelSelector::GetInstance();
    std::vector<int> before(scene->GetLevel().GetListedIndexes(), scene->GetLevel().GetListedIndexes() + 10);
    for (char key : {'2', '3', '6'}) scene->OnKeyDown(key, 0);
    EXPECT_FALSE(flow->IsMarkedObjects());
    EXPECT_FALSE(flow->IsFreeHints());
    EXPECT_EQ(std::vector<int>(scene->GetLevel().GetListedIndexes(), scene->GetLevel().GetListedIndexes() + 10), before);

    flow->SetDeveloperMode(true);
    scene->OnKeyDown('2', 0);
    scene->OnKeyDown('3', 0);
    EXPECT_TRUE(flow->IsMarkedObjects());
    EXPECT_TRUE(flow->IsFreeHints());
    scene->OnKeyDown('7', 0);  // candidates 10 and on: only two left, so the last ten
    const int* index = scene->GetLevel().GetListedIndexes();
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(index[slot], 2 + slot);
    EXPECT_EQ(scene->GetHud().GetDisplayed().size(), 10u);
    EXPECT_EQ(scene->GetObjectNames().size(), 10u);

    // Free hints: a hint with none left, and the count stays at 0.
    Scores()->SetHintCount(0);
    Run("SendGameMessage('hint')");
    EXPECT_TRUE(scene->IsHintActive());
    EXPECT_EQ(Scores()->GetHintCount(), 0);
}

}  // namespace

namespace {

TEST_F(SceneTest, TheHintButtonGivesAHintThroughTheWindowManager) {
    Reveal();
    scene->GetHintButton().SetHitTest([](QvButton::EState, const TPoint& p) { return p.x >= 680 && p.y >= 530; });
    TWindowManager* wm = platform->GetWindowManager();
    for (TEvent e : {TEvent(TEvent::kMouseMove, 0, 740, 567), TEvent(TEvent::kMouseDown, 0, 740, 567),
                     TEvent(TEvent::kMouseUp, 0, 740, 567)})
        wm->HandleEvent(&e);
    EXPECT_TRUE(scene->IsHintActive()) << log.Joined();
    EXPECT_EQ(Scores()->GetHintCount(), 2);
    EXPECT_FALSE(scene->IsPenaltyEffectActive());
}

}  // namespace

namespace {

TEST_F(UntimedSceneTest, ResetGivesBackTheLevelsPointsAndHints) {
    Scores()->SetTotalScore(400);
    Saved()->SetScore(400);
    Reveal();
    Run("SendGameMessage('hint')");
    Click(At(0));
    now += 500;
    Click(At(1));  // a quick find: the bonus too
    SettleZoom();
    for (int i = 0; i < 3; ++i) {  // a penalty of 50 points
        now += 100;
        Click(Nowhere());
    }
    ASSERT_EQ(Saved()->GetPenality(), 50);
    ASSERT_EQ(Scores()->GetTotalScore(), 400 + PointsOf(0) + PointsOf(1) + 100 - 50);
    ASSERT_EQ(Scores()->GetHintCount(), 2);

    Run("SendGameMessage('resetgame_trigger')");  // the help zooms are still up: nothing
    EXPECT_FALSE(scene->GetResetWindow().IsActive());
    Frames(20);
    Run("SendGameMessage('resetgame_trigger')");
    EXPECT_TRUE(scene->GetResetWindow().IsActive());
    Run("SendGameMessage('resetgame')");
    // The level's finds and bonus go; the penalty is given back with them.
    EXPECT_EQ(Scores()->GetTotalScore(), 400);
    EXPECT_EQ(Scores()->GetHintCount(), 3);
    EXPECT_EQ(Saved()->GetPenality(), 0);
    EXPECT_EQ(Saved()->GetLevelScore(), 0);
    EXPECT_EQ(Saved()->GetLevelQuickFindBonus(), 0);
    for (int slot = 0; slot < 10; ++slot) EXPECT_FALSE(scene->GetLevel().GetFoundObjectFlagArray()[slot]);
    std::set<int> chosen(scene->GetLevel().GetListedIndexes(), scene->GetLevel().GetListedIndexes() + 10);
    EXPECT_EQ(chosen.size(), 10u);
}

}  // namespace

namespace {

// The scene with the game's own hint effect, so that its sparks can be counted.
struct HintRingSceneTest : SceneFixture {
    void WriteMoreAssets() override {
        WriteAsset("common.xml",
                   "<common><HiddenObject><HintPfx>ParticleEffectsLibrary/hint.lua</HintPfx></HiddenObject></common>");
        WriteAsset("ParticleEffectsLibrary/hint.lua", scenetest::SourceFile("assets/ParticleEffectsLibrary/hint.lua"));
    }
    int Sparks() { return scene->GetHintEffect().GetParticles()->GetCount(); }
};

// The ring ends with its time or with the find of its object, and its sparks then fade
// away instead of standing still on the scene.
TEST_F(HintRingSceneTest, TheRingGoesAwayWhenItsTimeIsUpOrItsObjectIsFound) {
    Reveal();
    const uint32_t lifetime = scene->GetHintLifetime();
    ASSERT_GT(lifetime, 1000u) << log.Joined();

    Run("SendGameMessage('hint')");
    Frames(10);
    EXPECT_GT(Sparks(), 0);
    Frames(static_cast<int>(lifetime / 50) + 2);
    EXPECT_FALSE(scene->IsHintActive());
    Frames(20);  // a second after the end
    EXPECT_EQ(Sparks(), 0);

    Run("SendGameMessage('hint')");
    Frames(10);
    ASSERT_TRUE(scene->IsHintActive());
    const int slot = scene->GetLevel().GetHintSlot();
    ASSERT_GE(slot, 0);
    Click(At(slot));
    Frame();
    EXPECT_FALSE(scene->IsHintActive());
    Frames(20);
    EXPECT_EQ(Sparks(), 0);
    // Another find leaves a running hint alone.
    SettleZoom();
    Run("SendGameMessage('hint')");
    Frame();
    const int hinted = scene->GetLevel().GetHintSlot();
    int other = 0;
    while (other == hinted || scene->GetLevel().GetFoundObjectFlagArray()[other]) ++other;
    Click(At(other));
    ASSERT_TRUE(scene->GetLevel().GetFoundObjectFlagArray()[other]);
    Frame();
    EXPECT_TRUE(scene->IsHintActive());
}

}  // namespace

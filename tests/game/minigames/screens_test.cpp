// The three mini-game screens made by their scripts in a real window system (no display):
// bad or missing data, the frame's messages and the ways out.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/foundation/stringtable.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/platform/prefs.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/minigames/concentration.h"
#include "game/minigames/mastermind.h"
#include "game/minigames/simon.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"
#include "game/shell/windowtypes.h"
#include "minigamescreen_fixture.h"

namespace {

using kxtest::Std;

struct Screens : minigametest::MiniGameScreenFixture {
    // The retry box's texts, a heading for each outcome.
    void WriteRetryTexts() {
        WriteAsset("messagestrings.xml",
                   "<statistics><messages><retrysuccesstext>Once more?</retrysuccesstext>"
                   "<retrysuccessheader>Solved!</retrysuccessheader><retryheader>Try again?</retryheader>"
                   "<retryfailuretext>Not this time.</retryfailuretext></messages></statistics>");
    }
    // Opens the screen of that type as the first screen of a game flow whose entry has
    // that Information, with the frame's buttons beside it (shown, but for "ok" and the
    // greyed stand-ins).
    template <class T>
    T* Open(const char* type, const char* information) {
        help = std::string(type) == "SimonWindow" ? "simonhint" : "hint";
        std::string buttons;
        for (const std::string& name : FrameButtons())
            buttons += " Button { name = '" + name + "', x = 0, y = 0, w = 10, h = 10 },";
        WriteAsset("screen.lua", std::string("MakeDialog { name = '") + type + "', " + type +
                                     " { name = 'game', x = 0, y = 0, w = 800, h = 600 }," + buttons +
                                     " function() EnableWindow('ok', false) EnableWindow('pause_Disabled', false)"
                                     " EnableWindow('skip_Disabled', false) EnableWindow('" + help +
                                     "_Disabled', false) end }");
        OpenFlow("screen.lua", information);
        return TWindow::GetCast<T>(wm->GetTopModalWindow()->GetChildWindow("game", -1));
    }
    // Frames of the screen's animation, `ms` apart.
    void Frames(int n, uint32_t ms) {
        for (int i = 0; i < n; ++i) Pass(ms);
    }
    // The frame's buttons, the help button under its screen's name ("hint" or "simonhint").
    std::vector<std::string> FrameButtons() const {
        return {"ok", "pause", "skip", help, "pause_Disabled", "skip_Disabled", help + "_Disabled", "go", "reveal"};
    }
    std::string help = "hint";
    bool Shown(const char* name) {
        TWindow* button = wm->GetTopModalWindow()->GetChildWindow(name, -1);
        return button && (button->GetFlags() & TWindow::kWindowEnabled);
    }
    bool OkShown() { return Shown("ok"); }
    // Which of the frame's buttons are shown, as "pause skip ..." in the order above.
    std::string ShownButtons() {
        std::string shown;
        for (const std::string& name : FrameButtons())
            if (name != "ok" && Shown(name.c_str())) shown += (shown.empty() ? "" : " ") + name;
        return shown;
    }
};

TEST_F(Screens, ConcentrationWithEmptySettingsAndNoPicturesStillPlaysItsFrame) {
    WriteAsset("settings.xml", "");
    Concentration* game = Open<Concentration>("ConcentrationWindow", "nolevel.xml");
    ASSERT_NE(game, nullptr) << log.Joined();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game->GetTimeSlots()[i], 0);
        EXPECT_EQ(game->GetSlotHints()[i], 0);
    }
    EXPECT_TRUE(log.Contains("settings.xml is empty"));
    EXPECT_TRUE(log.Contains("has no images"));
    EXPECT_TRUE(log.Contains("card backs are missing"));

    EXPECT_TRUE(game->RebusCells().empty()) << "the rebus stays hidden while every card lies on the board";
    // No card back: its size is 0 and a click on the board turns nothing.
    Click(230, 110);
    EXPECT_EQ(game->GetBoard().firstCard, -1);
    Frames(3, 40);

    // The frame's messages through the script function, and Escape.
    EXPECT_EQ(Eval("IsWindowActive()"), "true");
    EXPECT_FALSE(OkShown());
    Run("SendGameMessage('rebus')");
    EXPECT_TRUE(game->GetPanel().IsActive());
    EXPECT_FALSE(game->IsRunning());
    EXPECT_EQ(Eval("IsWindowActive()"), "false");
    EXPECT_FALSE(game->OnKeyDown(TEvent::kEscape, 0));
    Run("SendGameMessage('pause')");  // ignored while the panel shows
    Frames(2, 150);
    EXPECT_TRUE(OkShown()) << "ok appears once the panel has grown";
    // The first Concentration of the game, with the first slot's hints (0 here): moving on.
    Run("SendGameMessage('ok')");
    Frames(30, 40);
    EXPECT_EQ(leaves, 1);
}

// The words beside the result icons are keys of the string table: the table's text is
// shown, or English where the table lacks it; never the key itself.
TEST_F(Screens, ConcentrationShowsItsMatchWordsFromTheStringTable) {
    Concentration* plain = Open<Concentration>("ConcentrationWindow", "");
    ASSERT_NE(plain, nullptr) << log.Joined();
    EXPECT_EQ(Std(plain->GetMatchWord()), "Match!");
    EXPECT_EQ(Std(plain->GetMismatchWord()), "No match");

    const char* table = "<Workbook><Worksheet><Table>"
                        "<Row><Cell><Data>MATCH</Data></Cell><Cell><Data>Paire !</Data></Cell></Row>"
                        "<Row><Cell><Data>NOMATCH</Data></Cell><Cell><Data>Pas de paire</Data></Cell></Row>"
                        "</Table></Worksheet></Workbook>";
    platform->GetStringTable()->MergeText(table, strlen(table));
    Concentration* local = Open<Concentration>("ConcentrationWindow", "");
    ASSERT_NE(local, nullptr) << log.Joined();
    EXPECT_EQ(Std(local->GetMatchWord()), "Paire !");
    EXPECT_EQ(Std(local->GetMismatchWord()), "Pas de paire");
}

// Memory Cards offers its retry only once every pair is found: it is headed as a win.
TEST_F(Screens, ConcentrationRetryIsHeadedAsAWin) {
    WriteRetryTexts();
    Concentration* game = Open<Concentration>("ConcentrationWindow", "");
    ASSERT_NE(game, nullptr) << log.Joined();
    EXPECT_EQ(Std(game->GetRetry().GetHeader()), "Solved!");
}

TEST_F(Screens, ConcentrationSettingsAndAFirstFrameThatDoesNotJump) {
    WriteAsset("settings.xml", "<settings><Concentration><TimeSlot1>60000</TimeSlot1><TimeSlot2>90000</TimeSlot2>"
                               "<TimeSlot3>120000</TimeSlot3><HintsAwardedSlot1>3</HintsAwardedSlot1>"
                               "<HintsAwardedSlot2>2</HintsAwardedSlot2></Concentration></settings>");
    Concentration* game = Open<Concentration>("ConcentrationWindow", "");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetTimeSlots()[1], 90000);
    EXPECT_EQ(game->GetSlotHints()[0], 3);
    EXPECT_EQ(game->GetSlotHints()[2], 0) << "a missing element reads as 0";
    EXPECT_EQ(game->GetPanel().goalTime, 60000) << "the panel states the first slot as its goal";
    timer.Advance(5000);
    Pass(0);
    Pass(100);
    EXPECT_EQ(ScreenFader::GetInstance()->GetState(), ScreenFader::kFadingIn)
        << "the first frame must not count the time before it";
    EXPECT_LT(ScreenFader::GetInstance()->GetElapsed(), 200);
}

// The result panel's goal time is the time within which a finish earns the most hints: a
// finish at the goal it states pays the first slot, a second more pays less.
TEST_F(Screens, ConcentrationStatesTheGoalThatPaysTheMostHints) {
    WriteAsset("settings.xml", "<settings><Concentration><TimeSlot1>95000</TimeSlot1><TimeSlot2>150000</TimeSlot2>"
                               "<TimeSlot3>240000</TimeSlot3><HintsAwardedSlot1>3</HintsAwardedSlot1>"
                               "<HintsAwardedSlot2>2</HintsAwardedSlot2><HintsAwardedSlot3>1</HintsAwardedSlot3>"
                               "</Concentration></settings>");
    WriteAsset("messagestrings.xml", "<statistics><concentration><goaltime>Goal time</goaltime></concentration></statistics>");
    Concentration* game = Open<Concentration>("ConcentrationWindow", "");
    ASSERT_NE(game, nullptr) << log.Joined();
    Run("SendGameMessage('rebus')");
    Frames(3, 150);
    ASSERT_TRUE(game->GetPanel().ShowsText());
    const std::vector<PanelLine> lines = game->GetPanel().Lines(0, false);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Std(lines[1].text), "Goal time");
    EXPECT_EQ(Std(lines[3].text), "01:35");
    const int* slots = game->GetTimeSlots();
    const int* hints = game->GetSlotHints();
    EXPECT_EQ(ConcentrationBoard::HintsForTime(95000, slots, hints, false), 3);
    EXPECT_EQ(ConcentrationBoard::HintsForTime(96000, slots, hints, false), 2);
}

TEST_F(Screens, MastermindWithAnImpossibleColourCountLosesAndRetries) {
    WriteAsset("settings.xml", "<settings><Mastermind><colors3><noOfAttempts1>2</noOfAttempts1></colors3>"
                               "</Mastermind></settings>");
    WriteRetryTexts();
    Mastermind::SetRandomForTests(MakeSeededRandom(4));
    Mastermind* game = Open<Mastermind>("MastermindWindow", "");  // empty: 0 colours
    ASSERT_NE(game, nullptr) << log.Joined();
    EXPECT_EQ(game->GetBoard().colours, 3);
    EXPECT_TRUE(log.Contains("cannot make a code"));
    EXPECT_EQ(Eval("WindowActive()"), "true");

    Run("SendGameMessage('go')");  // an empty row: nothing
    EXPECT_EQ(game->GetBoard().row, 9);
    EXPECT_EQ(ShownButtons(), "pause skip hint go reveal");
    Run("SendGameMessage('reveal')");
    Frames(10, 20);
    EXPECT_TRUE(log.Contains("lost, the code is revealed"));
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(Eval("WindowActive()"), "false") << "the retry message is open";
    EXPECT_EQ(Std(game->GetRetry().GetHeader()), "Try again?");
    EXPECT_EQ(ShownButtons(), "pause_Disabled skip_Disabled hint_Disabled")
        << "nothing left to pause, skip, explain, mark or reveal";
    Run("SendGameMessage('retry')");
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_FALSE(game->IsEnded());
    EXPECT_EQ(ShownButtons(), "pause skip hint go reveal") << "a new round";
    Run("SendGameMessage('retryNo')");
    Frames(30, 40);
    EXPECT_EQ(leaves, 1);
}

TEST_F(Screens, MastermindMissingRewardsPayOneHintAndTheBigTextIsNotWhite) {
    WriteAsset("settings.xml", "<settings><Mastermind/></settings>");
    Mastermind* game = Open<Mastermind>("MastermindWindow", "5");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.Contains("no rewards for 5 colours"));
    const TColor c = Mastermind::BigTextColour();
    EXPECT_NEAR(c.r, 173 / 255.0, 1e-6);
    EXPECT_NEAR(c.g, 193 / 255.0, 1e-6);
    EXPECT_NEAR(c.b, 161 / 255.0, 1e-6);
}

// Pegs go in by a drag let go over a hole of the current row, or by two clicks; a drag
// let go anywhere else leaves nothing in hand.
TEST_F(Screens, MastermindPegsAreDraggedOrClickedIntoTheirHoles) {
    WriteAsset("settings.xml", "<settings><Mastermind/></settings>");
    Mastermind::SetRandomForTests(MakeSeededRandom(4));
    Mastermind* game = Open<Mastermind>("MastermindWindow", "3");
    ASSERT_NE(game, nullptr) << log.Joined();
    const int row = game->GetBoard().row;
    const int y = 100 + 44 * row;  // the current row's holes, at x 250 + 79 * column
    auto drag = [this, game](int fromX, int fromY, int toX, int toY) {
        Event(TEvent(TEvent::kMouseDown, 0, fromX, fromY));
        Event(TEvent(TEvent::kMouseMove, 0, (fromX + toX) / 2, (fromY + toY) / 2));
        Event(TEvent(TEvent::kMouseMove, 0, toX, toY));
        EXPECT_EQ(game->GetDragPoint().x, toX) << "the peg follows the pointer";
        EXPECT_EQ(game->GetDragPoint().y, toY);
        Event(TEvent(TEvent::kMouseUp, 0, toX, toY));
    };
    drag(655, 265, 250, y);  // the second colour into the first hole
    EXPECT_EQ(game->GetBoard().board[row][0], 1);
    EXPECT_EQ(game->GetDragged(), -1) << "the peg stays in its hole, not on the cursor";
    drag(655, 215, 330, y - 44);  // over the row above: not a hole to fill
    EXPECT_EQ(game->GetBoard().board[row][1], -1);
    EXPECT_EQ(game->GetBoard().board[row - 1][1], -1);
    EXPECT_EQ(game->GetDragged(), -1);
    drag(655, 215, 150, y);  // left of the holes
    EXPECT_EQ(game->GetBoard().board[row][0], 1);
    EXPECT_EQ(game->GetDragged(), -1);

    Click(655, 315);  // the third colour in hand
    EXPECT_EQ(game->GetDragged(), 2);
    Click(330, y);
    Click(409, y);
    EXPECT_EQ(game->GetBoard().board[row][1], 2);
    EXPECT_EQ(game->GetBoard().board[row][2], 2);
    EXPECT_EQ(game->GetDragged(), 2) << "after a click the colour stays in hand";
}

// A machine drawing fewer than two frames a second still reaches the result: a long frame
// counts as 500 ms, not as nothing.
TEST_F(Screens, MastermindSolvedOnASlowMachineStillShowsItsResult) {
    WriteAsset("settings.xml", "<settings><Mastermind/></settings>");
    WriteRetryTexts();
    Mastermind::SetRandomForTests(MakeSeededRandom(4));
    Mastermind* game = Open<Mastermind>("MastermindWindow", "3");
    ASSERT_NE(game, nullptr) << log.Joined();
    const int row = game->GetBoard().row;
    for (int column = 0; column < 5; ++column) {
        Click(655, 215 + 50 * game->GetBoard().secret[column]);
        Click(250 + 79 * column, 100 + 44 * row);
    }
    Run("SendGameMessage('go')");
    Frames(30, 700);
    EXPECT_TRUE(log.Contains("code solved in 1 attempts")) << log.Joined();
    EXPECT_TRUE(log.Contains("hints awarded")) << log.Joined();
    EXPECT_EQ(Std(game->GetRetry().GetHeader()), "Solved!") << "a retry after the win is headed as one";
    Run("SendGameMessage('retry')");
    EXPECT_EQ(Std(game->GetRetry().GetHeader()), "Try again?") << "a new round starts with the plain heading";
}

// The greyed stand-ins of "pause" and "skip" lie exactly where their buttons lie, so a
// button that is switched off does not jump.
TEST_F(Screens, TheDisabledStandInsCoverTheirButtons) {
    std::ifstream in(std::string(KX_SOURCE_DIR) + "/assets/HiddenObject/script/minigameframe.lua");
    std::stringstream frame;
    frame << in.rdbuf();
    WriteAsset("frame.lua", frame.str());
    WriteAsset("frametest.lua", "ReadFile('frame.lua') MakeDialog { name = 'framed', "
                                "MiniGameFrameButtons('hint', 'help.lua', 652, 70) }");
    ASSERT_TRUE(script->RunScript("frametest.lua")) << log.Joined();
    TModalWindow* top = wm->GetTopModalWindow();
    for (const char* name : {"pause", "skip", "hint"}) {
        TWindow* button = top->GetChildWindow(name, -1);
        TWindow* standIn = top->GetChildWindow((std::string(name) + "_Disabled").c_str(), -1);
        ASSERT_TRUE(button && standIn) << name << log.Joined();
        TRect a, b;
        button->GetWindowRect(&a);
        standIn->GetWindowRect(&b);
        EXPECT_EQ(a.left, b.left) << name;
        EXPECT_EQ(a.top, b.top) << name;
    }
}

TEST_F(Screens, SimonWithoutButtonsWaitsAndCanBeSkipped) {
    WriteAsset("settings.xml", "<settings><Simon/></settings>");
    WriteAsset("common.xml", "<common><Simon><HintMilestone>3</HintMilestone><HintMilestoneOffset>2"
                             "</HintMilestoneOffset></Simon></common>");
    Simon* game = Open<Simon>("SimonWindow", "");
    ASSERT_NE(game, nullptr) << log.Joined();
    EXPECT_EQ(game->GetButtonCount(), 0u);
    EXPECT_EQ(game->GetMilestone(), 3);
    EXPECT_TRUE(game->GetSequence().sequence.empty());
    Frames(20, 200);  // past the introduction: nothing to play, and no fault
    EXPECT_EQ(game->GetTurn(), Simon::kIntroduction);
    EXPECT_EQ(Eval("GetInstanceCount()"), "1");
    Run("SendGameMessage('skip')");
    Frames(30, 40);
    EXPECT_EQ(leaves, 1);
}

TEST_F(Screens, SimonWrongNoteStartsAgainAndTheMilestonePaysAndShowsThePanel) {
    WriteAsset("settings.xml", "<settings><Simon><b><x>100</x></b><b><x>200</x></b><b><x>300</x></b></Simon></settings>");
    WriteAsset("common.xml", "<common><Simon><HintMilestone>2</HintMilestone></Simon></common>");
    // The failure dialog answers at once.
    WriteAsset("Simon/Script/simonfailuremessage.lua",
               "MakeDialog { function() SendGameMessage('continue') CloseWindow() end }");
    Simon::SetRandomForTests([] { return 0.5; });  // always button 1
    Simon* game = Open<Simon>("SimonWindow", "");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetButtonCount(), 3u);
    auto waitFor = [&](int turn) {
        for (int i = 0; i < 200 && game->GetTurn() != turn; ++i) Pass(50);
        ASSERT_EQ(game->GetTurn(), turn) << log.Joined();
    };
    waitFor(Simon::kPlayer);
    game->OnMusicalButtonClick(0);  // wrong
    EXPECT_TRUE(log.Contains("a wrong note"));
    EXPECT_EQ(game->GetSequence().sequence.size(), 1u);
    Run("SendGameMessage('continue')");
    waitFor(Simon::kPlayer);
    game->OnMusicalButtonClick(1);
    waitFor(Simon::kComputer);  // feedback, then the next turn
    waitFor(Simon::kPlayer);
    game->OnMusicalButtonClick(1);
    game->OnMusicalButtonClick(1);
    game->OnMusicalButtonClick(1);  // after the whole sequence: ignored
    const int hintsBefore = ScoreManager::GetScoreMgr()->GetHintCount();
    for (int i = 0; i < 200 && !game->GetPanel().IsActive(); ++i) Pass(50);
    ASSERT_TRUE(game->GetPanel().IsActive()) << log.Joined();
    EXPECT_EQ(game->GetPanel().roundsCompleted, 2);
    EXPECT_EQ(game->GetPanel().hintsEarned, 1);
    EXPECT_EQ(ShownButtons(), "pause_Disabled skip_Disabled simonhint_Disabled go reveal") << "under the result panel";
    EXPECT_EQ(ScoreManager::GetScoreMgr()->GetHintCount(), hintsBefore + 1);
    Frames(3, 100);
    EXPECT_EQ(Eval("IsWindowActive()"), "false");
    Run("SendGameMessage('ok')");
    Frames(30, 40);
    EXPECT_EQ(leaves, 1);
}

// A mini-game opens afresh when a game is resumed: quitting it saves the hints the player
// held when it opened, so that hints it paid are not paid a second time on the replay.
TEST_F(Screens, QuittingAMiniGameSavesTheHintsHeldWhenItOpened) {
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "a2VzdHJlbAAA");
    WriteAsset("settings.xml", "<settings><HintCount>4</HintCount></settings>");
    const char* const types[] = {"ConcentrationWindow", "MastermindWindow", "SimonWindow"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        TSettings::CreateSettings()->CreateNewUser(type);
        ScoreManager* scores = ScoreManager::GetScoreMgr();
        scores->SetHintCount(4);
        TWindow* game = Open<TWindow>(type, "");
        ASSERT_NE(game, nullptr);
        scores->SetHintCount(7);  // the screen paid three hints
        Run("SendGameMessage('quit')");
        TSettings* settings = TSettings::GetInstance();
        uint8_t bytes[SavableGameData::kRecordSize];
        ASSERT_EQ(settings->GetPrefs()->GetBinary("SavableGameData", bytes, sizeof bytes, settings->GetCurrentUser()), 0);
        SavableGameData::Record stored;
        ASSERT_TRUE(stored.Decode(bytes, sizeof bytes));
        EXPECT_EQ(stored.level, 0);
        EXPECT_EQ(stored.hintCount, 4);
        wm->GetTopModalWindow()->DestroyAllChildren();
        LevelSelector::ResetInstance();
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/hiscoreswindow.h"
#include "menu_fixture.h"

using kxtest::Std;

namespace {
struct HiscoresTest : menutest::MenuFixture {
    // The table's font from the game's assets, so that texts have their real widths.
    void UseGameFont() {
        std::ifstream font(std::string(KX_SOURCE_DIR) + "/assets/" + HiscoresWindow::kFont, std::ios::binary);
        dir.Write(std::string("res/assets/") + HiscoresWindow::kFont,
                  std::vector<uint8_t>(std::istreambuf_iterator<char>(font), {}));
        TFile::ScanForResources();
    }
    bool Drawn(HiscoresWindow* window, const std::string& text, float* middle = nullptr) {
        for (const HiscoresWindow::Placed& p : window->GetPlaced())
            if (Std(p.text) == text) {
                if (middle) *middle = p.x + p.width / 2;
                return true;
            }
        return false;
    }
    // Rows "rank name score", and the player's rank.
    std::string Table(const char* current) {
        int rank = 0;
        std::string out;
        for (const auto& row : HiscoresWindow::Ranked(current, &rank))
            out += std::to_string(row.rank) + " " + Std(row.name) + " " + std::to_string(row.score) + "; ";
        return out + "player " + std::to_string(rank);
    }
};
}  // namespace

TEST_F(HiscoresTest, RanksShareEqualScoresWithoutGaps) {
    HighScoreManager* table = HighScoreManager::GetInstance();
    table->LogScoreFor("Ann", 900);
    table->LogScoreFor("Bob", 900);
    table->LogScoreFor("Cy", 800);
    table->LogScoreFor("Di", 700);
    EXPECT_EQ(Table("Bob"), "1 Ann 900; 1 Bob 900; 2 Cy 800; 3 Di 700; player 1");
    EXPECT_EQ(Table("Cy"), "1 Ann 900; 1 Bob 900; 2 Cy 800; 3 Di 700; player 2");
    EXPECT_EQ(Table("Zed"), "1 Ann 900; 1 Bob 900; 2 Cy 800; 3 Di 700; player -1");
}

TEST_F(HiscoresTest, AnEmptyTableHasNoRowsAndTheListStopsAtTheFirstEmptyName) {
    EXPECT_EQ(Table(""), "player -1");
    // A gap in the middle (a damaged file): the rows after it are not shown.
    uint8_t bytes[HighScoreManager::kFileSize] = {};
    memcpy(bytes, "Ann", 3);
    memcpy(bytes + 2 * HighScoreManager::kNameField, "Cy", 2);
    bytes[152] = 50;
    bytes[160] = 40;
    HighScoreManager::GetInstance()->Decode(bytes, sizeof bytes);
    EXPECT_EQ(Table("Cy"), "1 Ann 50; player -1");
}

TEST_F(HiscoresTest, APlayerWithALongNameFindsTheirCutRow) {
    MakeSettings({"Bartholomew Longname"});
    HighScoreManager::GetInstance()->LogScore(300);
    EXPECT_EQ(Table("Bartholomew Longname"), "1 Bartholomew Lo 300; player 1");
}

#include <fstream>
#include <iterator>

namespace {
// The page as a player reads it: a long name stays clear of its score, and the rank
// stands centred under its heading in the page's colours.
TEST_F(HiscoresTest, ALongNameStaysClearOfItsScoreAndTheRankIsCentredInColour) {
    UseGameFont();
    MakeSettings({"WWWWWWWWWWWWWW"});
    HighScoreManager::GetInstance()->LogScore(1200);
    auto* window = Make(wm->GetTopModalWindow(), new HiscoresWindow(),
                        "{ SubHeadingColor = { 0.45, 0.16, 0.08, 1 }, TextColor = { 0.29, 0.16, 0.08, 1 } }");
    window->Draw();
    auto placed = [&](const std::string& text) {
        for (const HiscoresWindow::Placed& p : window->GetPlaced())
            if (Std(p.text) == text) return p;
        ADD_FAILURE() << "not drawn: " << text;
        return HiscoresWindow::Placed{};
    };
    const HiscoresWindow::Placed name = placed("1. WWWWWWWWWWWWWW");
    EXPECT_LT(name.scale, 1.0f);
    EXPECT_LE(name.x + name.width, HiscoresWindow::kNameRight + 0.5f);
    const HiscoresWindow::Placed heading = placed("Your rank"), youAre = placed("You are"), rank = placed("1");
    // The three headings read as one line of one size.
    for (const char* other : {"Player", "Score"}) {
        const HiscoresWindow::Placed p = placed(other);
        EXPECT_EQ(p.lineHeight, heading.lineHeight) << other;
        EXPECT_FLOAT_EQ(p.y, heading.y) << other;
        EXPECT_FLOAT_EQ(p.scale, heading.scale) << other;
    }
    const float middle = heading.x + heading.width / 2;
    EXPECT_NEAR(youAre.x + youAre.width / 2, middle, 1.0f);
    EXPECT_NEAR(rank.x + rank.width / 2, middle, 1.0f);
    EXPECT_FLOAT_EQ(window->GetRankColour().r, 0.45f);
    EXPECT_FLOAT_EQ(window->GetRankColour().g, 0.16f);
}

// An empty table says so where its rows would stand, and only while it is empty.
TEST_F(HiscoresTest, AnEmptyTableSaysItIsEmpty) {
    UseGameFont();
    MakeSettings({"Ann"});
    auto* window = Make(wm->GetTopModalWindow(), new HiscoresWindow(), "{}");
    window->Draw();
    float middle = 0;
    EXPECT_TRUE(Drawn(window, "No scores yet.", &middle));
    EXPECT_NEAR(middle, HiscoresWindow::kEmptyMiddle, 1.0f);
    EXPECT_TRUE(Drawn(window, "Not in the"));
    HighScoreManager::GetInstance()->LogScore(300);
    window->Draw();
    EXPECT_FALSE(Drawn(window, "No scores yet."));
    EXPECT_TRUE(Drawn(window, "1. Ann"));
}
}  // namespace

// The scores another copy of the game writes come into the open window: it asks for the file
// again every second, the table's thread reads it, and the rows come with the main loop's
// next pass.
TEST_F(HiscoresTest, TheOpenWindowAsksForTheFileAgainEverySecond) {
    HighScoreManager* table = HighScoreManager::GetInstance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    auto rowsBy = [&](const std::string& wanted) {
        while (Table("") != wanted && std::chrono::steady_clock::now() < until) {
            table->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Table("");
    };
    // Until the rows of the one job asked for come.
    auto jobDone = [&] {
        while (!table->Update() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    table->StartWorker();
    table->Init();
    jobDone();
    auto* window = Make(wm->GetTopModalWindow(), new HiscoresWindow());
    jobDone();
    // The file holds no scores yet; then another copy writes one.
    ASSERT_TRUE(std::filesystem::exists(dir / "common/highscores.txt"));
    EXPECT_EQ(Table(""), "player -1");
    HighScoreManager other;
    other.Init();
    other.LogScoreFor("Bob", 230);
    other.Save();
    timer.Advance(HiscoresWindow::kAskEveryMs);
    window->OnTaskAnimate();
    EXPECT_EQ(rowsBy("1 Bob 230; player -1"), "1 Bob 230; player -1");
    table->Save();
}

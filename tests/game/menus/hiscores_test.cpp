#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/hiscoreswindow.h"
#include "menu_fixture.h"

using kxtest::Std;

namespace {
struct HiscoresTest : menutest::MenuFixture {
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

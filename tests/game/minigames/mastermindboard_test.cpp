#include <gtest/gtest.h>

#include <set>

#include "core/platform/file.h"
#include "game/minigames/mastermindboard.h"
#include "support/test_support.h"

namespace {

TEST(MastermindCode, EveryColourOccursAndTheFixedSlotsHold) {
    for (int n : {3, 4, 5}) {
        std::set<std::vector<int>> codes;
        for (unsigned seed = 1; seed <= 200; ++seed) {
            MastermindBoard b;
            b.Reset(MakeSeededRandom(seed), n);
            ASSERT_EQ(b.colours, n);
            std::vector<int> code(b.secret, b.secret + 5);
            codes.insert(code);
            std::set<int> used(code.begin(), code.end());
            EXPECT_EQ(static_cast<int>(used.size()), n) << "n " << n << " seed " << seed;
            for (int c : code) ASSERT_TRUE(c >= 0 && c < n);
            if (n == 3) {
                // Slots 3 and 4 hold the fill: the colour in neither of the two placed slots.
                EXPECT_EQ(code[3], code[4]);
                std::set<int> placed;
                for (int i = 0; i < 3; ++i)
                    if (code[i] != code[3]) placed.insert(code[i]);
                EXPECT_EQ(placed.size(), 2u);
            }
            if (n == 4) { EXPECT_EQ(std::count(code.begin(), code.end(), code[4]), 2); }
            if (n == 5) { EXPECT_EQ(code[0], 0); }
        }
        EXPECT_GT(codes.size(), 3u) << "codes vary with the seed, n " << n;
    }
}

TEST(MastermindCode, ColourCountsOutsideThreeToFiveArePlayable) {
    kxtest::DbgCapture log;
    for (int n : {0, -2, 1, 2, 6, 40}) {
        MastermindBoard b;
        b.Reset(MakeSeededRandom(9), n);  // used to loop for ever
        EXPECT_EQ(b.colours, n < 3 ? 3 : 5) << n;
    }
    EXPECT_TRUE(log.Contains("cannot make a code"));
}

TEST(MastermindPlay, PlacingMarkingAndTheLastRow) {
    MastermindBoard b;
    b.Reset(MakeSeededRandom(5), 5);
    // Another row places nothing; the current row's state is refreshed anyway.
    EXPECT_FALSE(b.Place(0, 8, 1));
    EXPECT_EQ(b.board[8][0], -1);
    EXPECT_FALSE(b.Place(5, 9, 1));   // off the board
    EXPECT_FALSE(b.Place(0, 9, 5));   // not a colour of this game
    EXPECT_FALSE(b.Go()) << "an incomplete row is not marked";
    EXPECT_EQ(b.row, 9);

    // A guess with exactly the slots 0 and 2 right.
    int guess[5];
    for (int i = 0; i < 5; ++i) guess[i] = (i == 0 || i == 2) ? b.secret[i] : (b.secret[i] + 1) % 5;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(b.Place(i, 9, guess[i]));
    EXPECT_TRUE(b.rowComplete);
    EXPECT_TRUE(b.Go());
    EXPECT_EQ(b.row, 8);
    EXPECT_EQ(b.exactCount, 2);
    const int want[5] = {1, 2, 1, 2, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.marks[9][i], want[i]) << i;
    EXPECT_FALSE(b.IsSolved());

    // The code itself in row 8: solved at the second attempt.
    for (int i = 0; i < 5; ++i) b.Place(i, 8, b.secret[i]);
    EXPECT_TRUE(b.Go());
    EXPECT_TRUE(b.IsSolved());
    EXPECT_EQ(b.Attempts(), 2);

    // Row 1 evaluated moves to row 0, which is never played.
    MastermindBoard c;
    c.Reset(MakeSeededRandom(5), 3);
    for (int r = 9; r >= 1; --r) {
        for (int i = 0; i < 5; ++i) c.Place(i, r, (c.secret[i] + 1) % 3);
        ASSERT_TRUE(c.Go());
    }
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.Attempts(), 9);
}

TEST(MastermindPlay, CellsUnderThePointer) {
    struct Case {
        int x, y, column, row;
    } cases[] = {{250, 100, 0, 0}, {250 + 79 * 4, 100 + 44 * 9, 4, 9}, {309, 124, 1, 1}, {200, 100, 0, 0}};
    for (const Case& c : cases) {
        int column, row;
        MastermindBoard::CellAt(c.x, c.y, &column, &row);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.y;
    }
}

TEST(MastermindPlay, AwardByAttempts) {
    struct Case {
        int attempts, hints;
    } cases[] = {{1, 5}, {3, 5}, {4, 3}, {6, 3}, {7, 1}, {9, 1}};
    for (const Case& c : cases) EXPECT_EQ(MastermindBoard::Award(c.attempts, 3, 6, 5, 3), c.hints) << c.attempts;
    EXPECT_EQ(MastermindBoard::Award(1, 0, 0, 5, 3), 1) << "no reward settings: one hint";
}

}  // namespace

namespace {

// The mark positions file: rows past ten and marks past five are skipped, not written.
TEST(MastermindHintPositions, ExtraRowsAndMarksAreIgnored) {
    std::string xml = "<HintPositions><Results>";
    for (int r = 0; r < 12; ++r) {
        xml += "<Result>";
        for (int k = 0; k < 7; ++k)
            xml += "<Hint x=\"" + std::to_string(100 * r + k) + ".7\"><y>" + std::to_string(r) + "</y></Hint>";
        xml += "</Result>";
    }
    xml += "</Results></HintPositions>";
    TFile::AddMemoryFile("hints.xml", xml.data(), xml.size());
    kxtest::DbgCapture log;
    // Guard cells around the table catch a write past it.
    struct {
        int before[4] = {-1, -1, -1, -1};
        int table[MastermindBoard::kRows][MastermindBoard::kPegs][2] = {};
        int after[4] = {-1, -1, -1, -1};
    } guarded;
    EXPECT_EQ(MastermindBoard::LoadHintPositions("hints.xml", guarded.table), 50);
    EXPECT_EQ(guarded.table[9][4][0], 904) << "x truncated";
    EXPECT_EQ(guarded.table[9][4][1], 9);
    EXPECT_EQ(guarded.table[0][0][0], 0);
    for (int g : guarded.after) EXPECT_EQ(g, -1);
    EXPECT_TRUE(log.Contains("more than 10 rows of 5 marks"));

    // A file without the grid: nothing read, a debug line.
    EXPECT_EQ(MastermindBoard::LoadHintPositions("missing.xml", guarded.table), 0);
    EXPECT_TRUE(log.Contains("has no HintPositions/Results"));
    TFile::AddMemoryFile("hints.xml", nullptr, 0);
    TFile::ShutDownFileSystem();
}

}  // namespace

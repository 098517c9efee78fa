#pragma once
// MastermindBoard: the rules of the code-breaking game apart from its screen. A secret
// code of five pegs uses every one of N colours (N = 3, 4 or 5) at least once. The player
// fills the current row (9 counting down to 1; row 0 is never played) and asks for marks:
// one per position, exact (1) or not (2). Since every colour of the palette occurs in the
// code, a peg that is not exact is always a right colour in a wrong place.

#include "game/minigames/minigamerandom.h"

class MastermindBoard {
public:
    static constexpr int kRows = 10;
    static constexpr int kPegs = 5;
    static constexpr int kFirstRow = 9;
    static constexpr int kMinColours = 3;
    static constexpr int kMaxColours = 5;

    enum Mark { kNoMark = 0, kExact = 1, kNotExact = 2 };

    // A colour count the code can be made of: N itself when it is 3, 4 or 5, else the
    // nearest of those (with a debug line); the drawing of the code needs one of the three.
    static int ValidColourCount(int n);
    // A new game: empty board and marks, row 9, and a new code of ValidColourCount(n) colours.
    void Reset(const MiniGameRandom& random, int n);
    // Draws the secret code (see the class comment); stores the colour count.
    void CreateSecretPegs(const MiniGameRandom& random, int n);

    // The board cell under a point (column, row), truncating towards zero; Place checks
    // the range.
    static void CellAt(int x, int y, int* column, int* row);
    // Puts a colour into a cell of the current row; false (nothing placed) for another row,
    // a column off the board or no colour. The row's completeness and the guess are
    // refreshed in every case.
    bool Place(int column, int row, int colour);
    // "go": marks the current row when it is complete and moves up; false otherwise.
    bool Go();
    // The code has been found (five exact marks in the last evaluation).
    bool IsSolved() const { return exactCount == kPegs; }
    // Attempts made so far: 1 for a code found at the first "go".
    int Attempts() const { return kFirstRow - row; }
    // The hints a solved code pays: slot 1's within attempts1, slot 2's within attempts2,
    // else one.
    static int Award(int attempts, int attempts1, int attempts2, int hints1, int hints2);

    // Reads the mark positions of "HintPositions/Results": the k-th Result is row k, its
    // Hint children (x, y) positions 0, 1, ... Rows past 10 and hints past 5 are skipped
    // with a debug line. Returns the number of positions read.
    static int LoadHintPositions(const char* file, int positions[kRows][kPegs][2]);

    int board[kRows][kPegs];
    int marks[kRows][kPegs];
    int secret[kPegs] = {};
    int guess[kPegs] = {};
    int row = kFirstRow;
    int colours = kMinColours;
    int exactCount = 0;
    bool rowComplete = false;

private:
    void RefreshRow();
    void GenerateHints();
};

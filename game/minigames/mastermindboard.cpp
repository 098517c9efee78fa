/*
 * Deals the secret code, takes the player's pegs and marks finished rows. Reset has to run first,
 * because it empties the cells and sets the row; after that Place refreshes rowComplete and guess,
 * and Go compares guess with secret only while rowComplete holds. Award and LoadHintPositions use
 * no board state.
 */
#include "game/minigames/mastermindboard.h"

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"

int MastermindBoard::ValidColourCount(int n) {
    if (n >= kMinColours && n <= kMaxColours) return n;
    int fixed = n < kMinColours ? kMinColours : kMaxColours;
    WriteDbg("Mastermind: %d colours cannot make a code; playing with %d", n, fixed);
    return fixed;
}

void MastermindBoard::Reset(const MiniGameRandom& random, int n) {
    for (auto& cells : board)
        for (int& cell : cells) cell = -1;
    for (auto& cells : marks)
        for (int& mark : cells) mark = kNoMark;
    for (int& g : guess) g = -1;
    row = kFirstRow;
    exactCount = 0;
    rowComplete = false;
    CreateSecretPegs(random, n);
}

void MastermindBoard::CreateSecretPegs(const MiniGameRandom& random, int n) {
    // With two colours, fixed would already hold both and the draw for the fill could never end.
    n = ValidColourCount(n);
    const bool five = n == 5;
    // The colours that must appear: a and b always; c with four colours; with five, colour
    // 0 sits in slot 0 and c and d are the others. The fill is the one colour left.
    int fixed[4] = {};
    int count = 0;
    if (five) fixed[count++] = 0;
    fixed[count] = DrawExcluding(random, n, fixed, count);
    ++count;
    fixed[count] = DrawExcluding(random, n, fixed, count);
    ++count;
    if (n == 4) {
        fixed[count] = DrawExcluding(random, 4, fixed, count);
        ++count;
    } else if (five) {
        fixed[count] = DrawExcluding(random, 5, fixed, count);
        ++count;
    }
    // The fill keeps every slot not overwritten below: three pegs with three colours, two with
    // four, one with five.
    const int fill = DrawExcluding(random, n, fixed, count);
    for (int& s : secret) s = fill;

    // Positions are drawn from 0..n-1: with three colours slots 3 and 4 keep the fill.
    int used[4] = {};
    int placed = 0;
    if (five) {
        secret[0] = 0;
        used[placed++] = 0;
    }
    for (int i = five ? 1 : 0; i < count; ++i) {
        // Excluding used slots keeps one fixed colour from overwriting another, which would drop
        // it from the code.
        int p = DrawExcluding(random, n, used, placed);
        used[placed++] = p;
        secret[p] = fixed[i];
    }
    colours = n;
}

// For example, x 309 and y 476 give column (309 - 230) / 79 = 1 and row (476 - 80) / 44 = 9.
void MastermindBoard::CellAt(int x, int y, int* column, int* r) {
    *column = (x - 230) / 79;
    *r = (y - 80) / 44;
}

bool MastermindBoard::Place(int column, int r, int colour) {
    bool placed = r == row && column >= 0 && column < kPegs && colour >= 0 && colour < colours;
    if (placed) board[row][column] = colour;
    RefreshRow();
    return placed;
}

void MastermindBoard::RefreshRow() {
    rowComplete = true;
    for (int c = 0; c < kPegs; ++c) {
        // The guess entry of an empty cell keeps its older value; Go refuses an unfinished row, so
        // no mark is computed from it.
        if (board[row][c] == -1)
            rowComplete = false;
        else
            guess[c] = board[row][c];
    }
}

void MastermindBoard::GenerateHints() {
    exactCount = 0;
    for (int i = 0; i < kPegs; ++i) {
        const bool exact = secret[i] == guess[i];
        marks[row][i] = exact ? kExact : kNotExact;
        if (exact) ++exactCount;
    }
}

bool MastermindBoard::Go() {
    if (!rowComplete) return false;
    // The marks belong to the row just played, so they are written before row moves. The ninth go
    // takes row from 1 to 0, and stopping there keeps the index inside the board.
    GenerateHints();
    if (row != 0) --row;
    rowComplete = false;
    return true;
}

int MastermindBoard::Award(int attempts, int attempts1, int attempts2, int hints1, int hints2) {
    // The first limit wins where both hold: with limits 3 and 6, three attempts pay hints1, five
    // pay hints2 and seven pay 1.
    if (attempts <= attempts1) return hints1;
    if (attempts <= attempts2) return hints2;
    return 1;
}

namespace {
// A coordinate given as an attribute or as a child element.
float Coordinate(TXmlNode* node, const char* name) {
    str text = node->GetAttribute(name);
    if (text.empty()) text = node->GetChildContent(name);
    return text.to_float();
}
}  // namespace

int MastermindBoard::LoadHintPositions(const char* file, int positions[kRows][kPegs][2]) {
    TXmlNode doc;
    doc.ParseFile(file);
    TXmlNode* top = doc.GetChild("HintPositions");
    TXmlNode* results = top ? top->GetChild("Results") : nullptr;
    if (!results) {
        WriteDbg("Mastermind: %s has no HintPositions/Results", file);
        return 0;
    }
    int read = 0, row = 0;
    bool skipped = false;
    str name;
    TXmlNode* result = nullptr;
    results->ResetChildren();
    while (results->GetNextChild(&name, &result)) {
        if (name != "Result") continue;
        int k = 0;
        str hintName;
        TXmlNode* hint = nullptr;
        result->ResetChildren();
        while (result->GetNextChild(&hintName, &hint)) {
            if (hintName != "Hint") continue;
            if (row < kRows && k < kPegs) {
                positions[row][k][0] = static_cast<int>(Coordinate(hint, "x"));
                positions[row][k][1] = static_cast<int>(Coordinate(hint, "y"));
                ++read;
            } else {
                skipped = true;
            }
            ++k;
        }
        // A Result without any Hint still uses up a row, and its positions keep the values the
        // caller passed in.
        ++row;
    }
    if (skipped) WriteDbg("Mastermind: %s holds more than %d rows of %d marks; the rest is ignored", file, kRows, kPegs);
    return read;
}

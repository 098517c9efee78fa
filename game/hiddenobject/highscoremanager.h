#pragma once
// HighScoreManager: the ten best scores of the installation, at most one row per player,
// kept in "common:highscores.txt" (the folder all users share).
//
// The file is one 192-byte record, little-endian, no header:
//   0   10 name fields of 15 bytes (the name, at most 14 bytes, then a zero byte)
//   150 2 bytes padding (kept as read)
//   152 10 signed 32-bit scores
// Rows are in descending order of score; an empty row has an empty name and score 0. A
// name is stored cut to 14 bytes on a UTF-8 character boundary, and players are matched
// by their cut name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/str.h"

class HighScoreManager {
public:
    static constexpr int kRows = 10;
    static constexpr size_t kNameField = 15;
    static constexpr size_t kMaxNameBytes = 14;
    static constexpr size_t kFileSize = 192;
    static const char* const kFileName;  // "common:highscores.txt"
    static constexpr const char* kDamagedSuffix = ".damaged";

    // Built on first use with ten empty rows.
    static HighScoreManager* GetInstance();
    // Deletes the instance (tests); the next GetInstance builds an empty table.
    static void ResetInstance();

    // Loads the table from the file, or writes the (empty) table when there is none. A
    // damaged file (wrong size, empty, rows that are not names with a score) gives a debug
    // line and only its sound rows, and is kept as it was found as "highscores.txt.damaged"
    // before the table is written again; a file that is there but cannot be read is left
    // alone.
    void Init();
    // Writes the table (temporary file, flushed, renamed over the old one), unless a file is
    // there that this table was never read from.
    void Save();
    // Save() when the table changed since it was last read or written.
    void SaveIfChanged();

    // Enters a score for the current player (TSettings::GetCurrentUserName); nothing
    // without a settings object or a named player.
    void LogScore(int score);
    // Enters a score for a player name (cut as stored).
    void LogScoreFor(str name, int score);
    // Row 0 to 9; any other row leaves the out-parameters unchanged.
    void GetHighScore(int row, str& name, int& score) const;
    // True when a row holds the name, ignoring case (the name cut as stored first).
    bool IsNameInUse(str name) const;
    // The current player's row (if any) gets the new name; its score stays.
    void ChangeUserName(str newName);
    // The first row under `oldName` (exact) gets `newName` (both cut); none: nothing happens.
    void ChangeUserName(str oldName, str newName);

    // The name as stored: at most 14 bytes, never ending inside a UTF-8 character.
    static str CutName(str name);
    // The name without a character cut off at its end (a lead byte without all of the bytes
    // that should follow it); otherwise unchanged.
    static str WithoutCutCharacter(str name);
    // Whether n bytes are a name's text: whole UTF-8 characters and no control character.
    static bool IsReadableName(const char* p, size_t n);

    // The most a whole game can score: Decode takes a higher score for damage. 0: no limit.
    void SetScoreLimit(int limit) { mScoreLimit = limit; }
    // Twice what the flow's hidden-object screens can award at most (every object at the
    // level's best points, every find a quick find, every level's time-save bonus), from the
    // scoring constants of the settings file; 0 when the flow has no such screen.
    static int ReachableScore(const std::vector<str>& scripts, const std::vector<str>& levels);

    // The table as the file's bytes, and back. Decode starts from an empty table and reads
    // the rows whose bytes are all in the input (at most the first kFileSize bytes); a row
    // whose name is not clean UTF-8 text, or whose score does not fit its name (a name with
    // a score of 0 or less, an empty name with a score, a score above the limit), stays empty.
    // Returns the number of such damaged rows.
    void Encode(uint8_t out[kFileSize]) const;
    int Decode(const uint8_t* data, size_t size);

private:
    // The most of a damaged file that is kept aside.
    static constexpr long kLargestKept = 1L << 20;

    HighScoreManager() = default;
    // Keeps the file as found beside it, for the player (or whoever mends it) to recover.
    void KeepAside(const std::string& found);

    str mNames[kRows];
    int32_t mScores[kRows] = {};
    uint8_t mPadding[2] = {};
    bool mHoldsFile = false;  // the file was read (or written) by this table
    bool mChanged = false;    // rows changed since the file was last read or written
    int mScoreLimit = 0;
};

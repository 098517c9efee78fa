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
//
// Several copies of the game may share the file (two accounts of one computer, each with
// its own player folder). So a table never writes what it holds as such: every write takes
// the lock "common:highscores.txt.lock", reads the file as it is now, enters the scores and
// renames this table made since its last write (a player keeps the best score; a row per
// player, the ten best rows), writes the result and releases the lock. The lock is waited
// for a bounded time: when another program holds it longer, the game goes on without the
// shared file (said once in the log) and the changes wait for the next save. Until the lock
// is had again, the saves and reads during play try it once without waiting; the save at
// quit waits the whole time.
//
// The game's table does none of this on the frame thread: once StartWorker was called, a
// worker thread (HighScoreWorker) reads and writes the file with a table of its own, which
// waits for the lock the whole time at every read and save. This table keeps the rows
// shown: it hands each change to the worker as it is made, asks for the reads and saves,
// and takes the worker's rows when they come (Update), with its own changes the worker has
// not had yet entered again. Only the save at quit waits for the worker, a bounded time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/str.h"
#include "core/platform/filelock.h"

class HighScoreWorker;

class HighScoreManager {
public:
    static constexpr int kRows = 10;
    static constexpr size_t kNameField = 15;
    static constexpr size_t kMaxNameBytes = 14;
    static constexpr size_t kFileSize = 192;
    static const char* const kFileName;  // "common:highscores.txt"
    static constexpr const char* kDamagedSuffix = ".damaged";
    static constexpr const char* kLockSuffix = ".lock";
    // The name of a row whose name held nothing but control and format characters or blanks.
    static constexpr const char* kNoName = "?";

    // A table of ten empty rows. The game uses the one of GetInstance; another one stands
    // for another copy of the game on the same file (tests).
    HighScoreManager();
    // Stops the worker (a wait for the lock gives up) and joins it.
    ~HighScoreManager();
    HighScoreManager(const HighScoreManager&) = delete;
    HighScoreManager& operator=(const HighScoreManager&) = delete;

    // Built on first use with ten empty rows.
    static HighScoreManager* GetInstance();
    // Deletes the instance (tests); the next GetInstance builds an empty table.
    static void ResetInstance();

    // Loads the table from the file, or writes the (empty) table when there is none. A
    // damaged file (wrong size, empty, rows that are not names with a score) gives a debug
    // line and only its sound rows laid out as the game writes a row (no padding: nothing
    // else of a file the game may never have written reaches the table), and is renamed to
    // "highscores.txt.damaged", whole and as it was found (never copied), before its sound
    // rows are written back; a file that is there but cannot be read is left alone. While another program holds the lock the table starts empty and the file
    // is read at the first save. A failed write here is only logged: no score is lost yet.
    void Init();
    // From now on a worker thread reads and writes the file (call it before Init, on the
    // frame thread, once the score limit and the lock's wait are set): Init, SaveIfChanged
    // and Refresh ask the worker and return at once, the rows change at Update, and Save is
    // the last save, waited for at most the lock's wait, after which the worker is stopped
    // and no later ask is done.
    void StartWorker();
    // Takes what the worker read or wrote since the last call: the rows become the worker's,
    // with the changes made here since it last had them entered again; a save the worker could
    // not write is told to the player (SaveFailure::ReportSharedScores). The main loop calls
    // it every pass. False when nothing came.
    bool Update();
    // Under the lock: the file as it is now with this table's changes since its last write
    // entered again, written whole (temporary file, flushed, renamed over the old one); the
    // table then holds what was written. Nothing is written when a file is there that
    // cannot be read, or that this table was never read from, or while another program
    // holds the lock (the changes stay for the next save). A failed write is told to the
    // player as the shared table's (SaveFailure::ReportSharedScores). This is the save at
    // quit: it waits the whole time for the lock (with the worker: for the worker).
    void Save();
    // The save during play: as Save() when the table changed since it was last read or
    // written, but while the lock was found busy it is tried once without waiting.
    void SaveIfChanged();
    // Under the lock: the file as it is now (another copy of the game may have written it),
    // with this table's changes since its last write entered again, nothing written. The
    // high-score window shows this. A missing or unreadable file, or one this table was
    // never read from, leaves the table as it is. While the lock was found busy it is tried
    // once without waiting.
    void Refresh();

    // Enters a score for the current player (TSettings::GetCurrentUserName); nothing
    // without a settings object or a named player.
    void LogScore(int score);
    // Enters a score for a player name (cut as stored); a score above the limit never
    // enters (see SetScoreLimit).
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

    // How long a read or write waits for the lock another program holds (ms).
    void SetLockWait(int ms) { mLockWaitMs = ms; }

    // The most a whole game can score: Decode takes a higher score for damage. 0: no limit.
    void SetScoreLimit(int limit) { mScoreLimit = limit; }
    // Twice what the flow's hidden-object screens can award at most (PlayLimits::MostScore);
    // 0 when the flow has no such screen.
    static int ReachableScore(const std::vector<str>& scripts, const std::vector<str>& levels);

    // The table as the file's bytes, and back. Decode starts from an empty table and reads
    // the rows whose bytes are all in the input (at most the first kFileSize bytes); a row
    // whose name is not well-formed UTF-8, or whose score does not fit its name (a name with
    // a score of 0 or less, an empty name with a score, a score above the limit), stays empty.
    // Control and format characters (which could turn the window's lines round or hide a
    // name) are dropped from a name, with a debug line; a name with nothing else but blanks
    // is shown as kNoName. The row's score stays either way.
    // Returns the number of such damaged rows.
    void Encode(uint8_t out[kFileSize]) const;
    int Decode(const uint8_t* data, size_t size);

private:

    friend class HighScoreWorker;

    enum class EFile { kMissing, kUnreadable, kRead, kDamaged };
    // A change this table made, entered again into the file's rows at a write: a score
    // (newName empty) or a renamed player. Changes are numbered as they are made.
    struct Change {
        str name;
        int score = 0;
        str newName;
        unsigned long number = 0;
    };

    // Where the file, its lock and its damaged copy are on the disk (TFile::TranslateResource,
    // which is the main thread's): found at every read or save, but by the worker's table
    // once, when the worker is made.
    void FindFiles();
    TFileLock TakeLock(int waitMs) const;
    // Reads the file into the rows (they stay as they are when it is missing or cannot be
    // read); a damaged file gets its debug lines and is kept aside.
    EFile Load();
    // Enters the changes since the last write into the rows as read.
    void EnterChangesAgain();
    // Writes the rows; the changes are then in the file. A failure is told to the player when
    // there are scores to save.
    void Write(bool scoresToSave);
    // A save that failed with scores in it: told to the player, or by the worker's table kept
    // for the frame thread to tell.
    void TellFailure(const str& reason);
    // True when another program held the lock for the whole wait (said in the log once a run).
    bool LockBusy(const TFileLock& lock);
    // The wait for the lock during play: none while it was found busy, but the worker's table
    // (whose waits hold up no frame) waits the whole time.
    int PlayLockWait() const { return mLockBusy && !mOnWorker ? 0 : mLockWaitMs; }
    void SaveWaiting(int waitMs);
    // The n bytes of a well-formed name field without control and format characters (kNoName
    // when nothing but blanks is left), counted in mCleanedNames with a debug line.
    str ShownName(const char* field, size_t n, int row);
    // As Decode; with asWritten, a row is taken only when it is also laid out as the table's
    // writer lays it out (the name, then zero bytes to its field's end), and the padding is
    // not taken.
    int DecodeRows(const uint8_t* data, size_t size, bool asWritten);
    // Whether row `row` of the data is whole in it and a row the table holds (see DecodeRows).
    bool IsSoundRow(const uint8_t* data, size_t size, int row, bool asWritten) const;
    // Renames the damaged file Load found to "highscores.txt.damaged", for the player (or
    // whoever mends it) to recover, just before the table is written in its place.
    void KeepAside();
    // The rows' rules, on names already cut: a player's better score enters at its place
    // (true when the rows changed); a player's row takes a new name, and when the new name
    // has a row too the better of the two stays (true when a row was renamed).
    bool Enter(const str& name, int score);
    // False, with a debug line, for a score above the limit.
    bool IsReachable(int score) const;
    bool Rename(const str& from, const str& to);
    void Remember(Change change);

    str mNames[kRows];
    int32_t mScores[kRows] = {};
    uint8_t mPadding[2] = {};
    bool mHoldsFile = false;  // the file was read (or written) by this table
    bool mChanged = false;    // rows changed since the file was last read or written
    bool mReadLater = false;  // the lock was busy at Init: the file is read at the next save
    bool mFoundDamaged = false;  // the last Load found a damaged file, not kept aside yet
    bool mToldBusy = false;   // the busy lock was said in the log
    bool mLockBusy = false;   // the last try found the lock busy
    int mCleanedNames = 0;    // names the last Decode dropped characters from
    int mLockWaitMs = TFileLock::kDefaultWaitMs;
    std::vector<Change> mChanges;  // since the last write, in order
    int mScoreLimit = 0;
    unsigned long mLastNumber = 0;  // of the changes

    str mFileAt, mLockAt, mDamagedAt;  // on the disk
    bool mOnWorker = false;            // the worker's own table
    const std::atomic<bool>* mGiveUp = nullptr;  // the worker stops: a wait for the lock ends
    str mUntold;                       // a failed save the frame thread has yet to tell
    std::unique_ptr<HighScoreWorker> mWorker;
};

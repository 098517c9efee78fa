#pragma once
// SavableGameData: the current player's one saved game per mode (timed and untimed):
// where the player is in the game flow, the ten objects the current scene asks for and
// which of them are found, the clock, the score and its parts, and the hints.
//
// The record is 88 bytes, little-endian, stored in the player's slot of the preference
// store under "SavableGameData" (untimed mode: "SavableGameData_timeless"):
//   0  int32[10] object indexes      40 uint8[10] found flags   50 2 bytes padding
//   52 int32 elapsed ms              56 int32 score             60 int32 level score
//   64 int32 level hints             68 int32 level time-save bonus
//   72 int32 level quick-find bonus  76 int32 hint count (<= 999)
//   80 int32 level (game-flow index, -1 none)                  84 int32 penalty
// It is written and read field by field; a stored value of any other size, a level
// outside the game flow, or repeated or negative object indexes count as no saved game.
// Beside it, "SavableGameDataCheck" (untimed: "SavableGameDataCheck_timeless") holds the
// CRC-32 of the 88 bytes, little-endian: a record that does not match it is damaged, is not
// continued, and the player is told so once. A record without one (saved before the check
// was kept) is damaged as well when it holds what no play writes: a value beyond the game's
// PlayLimits, or a found flag other than 0 or 1; and a record missing where "newUser" says
// the player saved one is lost. Object indexes past the room's objects (the room changed
// since, or a flipped bit) cost only the choice of objects, checked or not: the room
// chooses ten afresh and the level and score are kept.

#include <cstddef>
#include <cstdint>

#include "core/foundation/str.h"

class PlayLimits;
class TPrefs;

class SavableGameData {
public:
    static constexpr int kObjectCount = 10;
    static constexpr size_t kRecordSize = 88;
    static constexpr int kMaxHints = 999;
    // The name of the record's check value, before the mode's suffix.
    static constexpr const char* kCheckBase = "SavableGameDataCheck";

    // The fields of the stored record.
    struct Record {
        int32_t index[kObjectCount] = {};
        bool found[kObjectCount] = {};
        uint8_t padding[2] = {};
        int32_t elapsedTime = 0;
        int32_t score = 0;
        int32_t levelScore = 0;
        int32_t levelHints = 0;
        int32_t levelTimeSaveBonus = 0;
        int32_t levelQuickFindBonus = 0;
        int32_t hintCount = 0;
        int32_t level = -1;
        int32_t penalty = 0;

        void Encode(uint8_t out[kRecordSize]) const;
        // Reads exactly kRecordSize bytes; false (record unchanged) for any other size.
        bool Decode(const uint8_t* data, size_t size);
        // Checks what can be checked without the level file: a level in 0..levelCount-1,
        // ten distinct non-negative indexes (or none chosen yet), a hint count 0..999, no
        // negative time or score. On failure `why` (when given) says what is wrong.
        bool Plausible(int levelCount, const char** why = nullptr) const;
        // Checks that play can have reached every value on the record's screen (call it on a
        // Plausible record): score, penalty and the level's points, its clock and its hints
        // within `limits`. On failure `why` (when given) says what is wrong.
        bool Reachable(const PlayLimits& limits, const char** why = nullptr) const;
        // No objects are chosen yet: a game saved on a screen before the first room has ten
        // indexes of 0 and nothing found. (A room given such a game chooses its own objects.)
        bool NoObjectsChosen() const;
    };

    // What the game makes of a player's stored record of one mode.
    struct Examination {
        enum EKind {
            kNone,     // nothing is stored: a new game
            kGood,     // continued
            kDamaged,  // refused as damaged: the player is told, the file kept aside
            kUnfit,    // as it was saved, but not in the game's data (a shorter game flow)
        };
        EKind kind = kNone;
        Record record;    // as stored, when it has the record's size
        str why;          // kDamaged, kUnfit: what is wrong
    };
    // Reads and checks a player's record (its size, its check value, its fields against the
    // game flow's limits) as LoadGame does, and changes nothing.
    static Examination Examine(const TPrefs& prefs, int user, bool timeless, const PlayLimits& limits);
    // base + "_timeless" in the untimed mode, base otherwise.
    static str PreferenceName(str base, bool timeless) { return timeless ? base + "_timeless" : base; }

    // Built on first use; registers the Lua global "IsNewUser" bound to the instance.
    static SavableGameData* GetInstance();
    // Deletes the instance (tests); the next GetInstance builds a fresh one.
    static void ResetInstance();

    ~SavableGameData();
    SavableGameData(const SavableGameData&) = delete;
    SavableGameData& operator=(const SavableGameData&) = delete;

    void SetHiddenObjects(const int* index, const bool* found);
    void GetHiddenObjects(int* index, bool* found) const;
    int GetHiddenObjectIndex(int slot) const;
    bool GetHiddenObjectStatus(int slot) const;
    void ResetHiddenObjectStatus();
    // Checks the saved indexes against the level's object count (the level calls this
    // before it resumes a record); out of range clears the valid flag. Returns IsValid().
    bool CheckHiddenObjects(int objectCount);

    void SetElapsedTime(int ms) { mRecord.elapsedTime = ms; }
    int GetElapsedTime() const { return mRecord.elapsedTime; }
    void SetScore(int score) { mRecord.score = score; }
    int GetScore() const { return mRecord.score; }
    void SetLevelScore(int score) { mRecord.levelScore = score; }
    int GetLevelScore() const { return mRecord.levelScore; }
    void SetLevelHint(int hints) { mRecord.levelHints = hints; }
    int GetLevelHint() const { return mRecord.levelHints; }
    void SetLevelTimeSaveBonus(int bonus) { mRecord.levelTimeSaveBonus = bonus; }
    int GetLevelTimeSaveBonus() const { return mRecord.levelTimeSaveBonus; }
    void SetLevelQuickFindBonus(int bonus) { mRecord.levelQuickFindBonus = bonus; }
    int GetLevelQuickFindBonus() const { return mRecord.levelQuickFindBonus; }
    // 1000 or more is stored as 999.
    void SetHintCount(int count);
    int GetHintCount() const { return mRecord.hintCount; }
    void SetLevel(int level) { mRecord.level = level; }
    int GetLevel() const { return mRecord.level; }
    void SetPenality(int penalty) { mRecord.penalty = penalty; }
    int GetPenality() const { return mRecord.penalty; }

    void SetCurrentUserID(unsigned user) { mUserId = user; }
    // The game in memory belongs to no player or mode any more (another player became
    // current, or the other mode was chosen): nothing is saved until a game is loaded or the
    // flow sets a level.
    void ForgetGame() {
        mRecord.level = -1;
        mValid = false;
    }
    unsigned GetCurrentUserID() const { return mUserId; }
    // A change of mode forgets the game in memory, which is the other mode's.
    void ToggleTimelessMode() { SetTimelessMode(!mTimeless); }
    void SetTimelessMode(bool on) {
        if (on != mTimeless) ForgetGame();
        mTimeless = on;
    }
    bool GetTimelessMode() const { return mTimeless; }
    // A record was loaded and has not been saved over since.
    bool IsValid() const { return mValid; }
    // base + "_timeless" in the untimed mode, base otherwise.
    str GetPreferenceName(str base) const;

    // Loads the current mode's record of the user; returns the valid flag.
    bool LoadGame();
    // Stores the record with the score manager's time, hints and score, "newUser" = 0
    // and "timelessmode", in one rewrite of the preference file. Nothing without a
    // settings object, with level -1, or when the user is not a stored player.
    void SaveGame();
    // No saved game in the current mode: "newUser" is 1, or it is missing and so is the record.
    bool IsNewUser();
    // The game was played to its end: nothing is left to continue. The mode's "newUser"
    // is 1 again (the menu offers no Continue, as to a player who never saved), and the
    // game in memory is forgotten, so no later save (the one at exit) writes it back. The
    // record stays in the store, unread, until a new game saves over it.
    void EndGame();
    bool UpdateTimelessMode();
    void SaveTimelessMode();

    const Record& GetRecord() const { return mRecord; }

private:
    SavableGameData();

    Record mRecord;
    unsigned mUserId = 0;
    bool mTimeless = false;
    bool mValid = false;
};

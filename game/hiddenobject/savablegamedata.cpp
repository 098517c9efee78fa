/*
 * Holds one player's game in mRecord and moves it to and from the preferences as a fixed-layout
 * byte record with a CRC-32 beside it. SaveGame collects time, hints and score from the score
 * manager, encodes the record and writes it with its check value. LoadGame goes through Examine,
 * which tests presence, size, check value and contents in that order, and replaces mRecord only
 * when the verdict is good. mValid marks a loaded game, and CheckHiddenObjects withdraws it when
 * the level has too few objects. The user id and the timeless flag choose which stored values are
 * meant.
 */
#include "game/hiddenobject/savablegamedata.h"


#include <zlib.h>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/platform/prefs.h"
#include "core/script/lpcd.h"
#include "game/hiddenobject/playlimits.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/playernotice.h"
#include "game/shell/settings.h"

namespace {
// Built by the first GetInstance and deleted by ResetInstance; pointers taken before a reset
// dangle after it.
SavableGameData* gSavableGameData = nullptr;

// Writes the lowest byte first whatever the machine's own order, so 0x01020304 becomes 04 03 02
// 01. The shifts work on an unsigned copy, which keeps negative values well defined.
void StoreLE32(uint8_t* p, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
int32_t ReadLE32(const uint8_t* p) { return static_cast<int32_t>(LoadLE32(p)); }

// The check value stored beside a record: the CRC-32 of its bytes.
uint32_t RecordCheck(const uint8_t* bytes) {
    // The inner call with Z_NULL yields zlib's starting value. The sum covers the whole record,
    // padding included, so a change to the byte layout makes stored check values fail.
    return static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), bytes, SavableGameData::kRecordSize));
}

// A saved game that cannot be continued: said in the log and, once, on screen; the
// preference file as found is kept aside before the new game is saved over it.
void Refuse(TPrefs* prefs, int user, const char* why) {
    WriteDbg("SavableGameData: the saved game of player %d is damaged: %s; it is not continued", user, why);
    prefs->KeepAside(str::getFormatted("the saved game of player %d: %s", user, why));
    PlayerNotice::Post(PlayerNotice::kSavedGameDamaged, "Your saved game was damaged and could not be continued");
}

// Offsets of the stored record.
enum : size_t {
    // The offsets are the stored format: ten 4-byte indexes fill 0 to 39, ten one-byte flags 40 to
    // 49, and two padding bytes bring the next 4-byte field to 52. Moving a field would make
    // existing saved games unreadable.
    kIndexAt = 0,
    kFoundAt = 40,
    kPaddingAt = 50,
    kElapsedAt = 52,
    kScoreAt = 56,
    kLevelScoreAt = 60,
    kLevelHintsAt = 64,
    kTimeSaveAt = 68,
    kQuickFindAt = 72,
    kHintCountAt = 76,
    kLevelAt = 80,
    kPenaltyAt = 84,
};
}  // namespace

void SavableGameData::Record::Encode(uint8_t out[kRecordSize]) const {
    for (int i = 0; i < kObjectCount; ++i) {
        StoreLE32(out + kIndexAt + 4 * i, index[i]);
        out[kFoundAt + i] = found[i] ? 1 : 0;
    }
    // Padding is written as it is held, not as zeros, so that a decoded record encodes to the same
    // padding bytes.
    out[kPaddingAt] = padding[0];
    out[kPaddingAt + 1] = padding[1];
    StoreLE32(out + kElapsedAt, elapsedTime);
    StoreLE32(out + kScoreAt, score);
    StoreLE32(out + kLevelScoreAt, levelScore);
    StoreLE32(out + kLevelHintsAt, levelHints);
    StoreLE32(out + kTimeSaveAt, levelTimeSaveBonus);
    StoreLE32(out + kQuickFindAt, levelQuickFindBonus);
    StoreLE32(out + kHintCountAt, hintCount);
    StoreLE32(out + kLevelAt, level);
    StoreLE32(out + kPenaltyAt, penalty);
}

// Accepts only the exact record size and leaves the fields untouched otherwise. It checks no
// values; that is the work of Plausible and Reachable.
bool SavableGameData::Record::Decode(const uint8_t* data, size_t size) {
    if (!data || size != kRecordSize) return false;
    for (int i = 0; i < kObjectCount; ++i) {
        index[i] = ReadLE32(data + kIndexAt + 4 * i);
        // Any non-zero byte becomes true, so a damaged flag can no longer be seen in the decoded
        // record; Examine looks at the raw bytes for that.
        found[i] = data[kFoundAt + i] != 0;
    }
    padding[0] = data[kPaddingAt];
    padding[1] = data[kPaddingAt + 1];
    elapsedTime = ReadLE32(data + kElapsedAt);
    score = ReadLE32(data + kScoreAt);
    levelScore = ReadLE32(data + kLevelScoreAt);
    levelHints = ReadLE32(data + kLevelHintsAt);
    levelTimeSaveBonus = ReadLE32(data + kTimeSaveAt);
    levelQuickFindBonus = ReadLE32(data + kQuickFindAt);
    hintCount = ReadLE32(data + kHintCountAt);
    level = ReadLE32(data + kLevelAt);
    penalty = ReadLE32(data + kPenaltyAt);
    return true;
}

// True for the all-zero state, in which Plausible must not take the ten equal indexes for repeats.
bool SavableGameData::Record::NoObjectsChosen() const {
    for (int i = 0; i < kObjectCount; ++i)
        if (index[i] != 0 || found[i]) return false;
    return true;
}

// Checks what must hold whatever the rooms are worth: level, hints, signs and distinct objects.
// The first fault found is kept, and `why`, if given, is set to it or to null when there is none.
bool SavableGameData::Record::Plausible(int levelCount, const char** why) const {
    const char* fault = nullptr;
    if (level < 0 || level >= levelCount) fault = "its level is not in the game flow";
    else if (hintCount < 0 || hintCount > kMaxHints) fault = "its hint count is out of range";
    else if (elapsedTime < 0 || score < 0) fault = "its time or score is negative";
    for (int i = 0; !fault && !NoObjectsChosen() && i < kObjectCount; ++i) {
        if (index[i] < 0) fault = "an object index is negative";
        // Compares each index with those before it: for 3, 7, 3 the third slot meets the first and
        // the record is refused.
        for (int j = 0; !fault && j < i; ++j)
            if (index[j] == index[i]) fault = "an object index is repeated";
    }
    if (why) *why = fault;
    return fault == nullptr;
}

// Compares the record with the most that play can give up to its level. With rooms worth 600 on
// screen 0 and 500 on screen 2, a score of 700 is refused at level 1 but accepted at level 2.
// Examine calls Plausible first, so the level is known to be in the flow by then.
bool SavableGameData::Record::Reachable(const PlayLimits& limits, const char** why) const {
    // Also refuses negative values, which matters when a flow without rooms makes the upper limits
    // INT_MAX.
    auto within = [](int32_t value, int most) { return value >= 0 && value <= most; };
    const int mostLevel = limits.MostLevelPoints(level);
    const char* fault = nullptr;
    if (!within(score, limits.MostScoreThrough(level))) fault = "its score is more than the game can give so far";
    else if (!within(penalty, limits.MostScoreThrough(level))) fault = "its penalty is more than the game can take";
    else if (!within(levelScore, mostLevel) || !within(levelQuickFindBonus, mostLevel) ||
             !within(levelTimeSaveBonus, mostLevel))
        fault = "its level points are more than a level can give";
    else if (!within(elapsedTime, limits.LongestTime(level))) fault = "its time is past the level's time limit";
    else if (!within(levelHints, kMaxHints)) fault = "its count of hints used is out of range";
    if (why) *why = fault;
    return fault == nullptr;
}

SavableGameData* SavableGameData::GetInstance() {
    if (!gSavableGameData) gSavableGameData = new SavableGameData();
    return gSavableGameData;
}

void SavableGameData::ResetInstance() {
    delete gSavableGameData;
    gSavableGameData = nullptr;
}

SavableGameData::SavableGameData() {
    // The script function is registered only if a script state exists when the instance is built.
    if (lua_State* L = TSettings::ScriptState()) LPCD::Register(L, "IsNewUser", this, &SavableGameData::IsNewUser);
}

// The registered function is bound to this object, so the global must go before the object does;
// otherwise a script could call into a deleted instance.
SavableGameData::~SavableGameData() { TSettings::UnbindGlobal("IsNewUser"); }

// Either array may be null, and that half of the record then stays as it is; the same goes for
// GetHiddenObjects. An array that is given must have kObjectCount entries.
void SavableGameData::SetHiddenObjects(const int* index, const bool* found) {
    for (int i = 0; i < kObjectCount; ++i) {
        if (index) mRecord.index[i] = index[i];
        if (found) mRecord.found[i] = found[i];
    }
}

void SavableGameData::GetHiddenObjects(int* index, bool* found) const {
    for (int i = 0; i < kObjectCount; ++i) {
        if (index) index[i] = mRecord.index[i];
        if (found) found[i] = mRecord.found[i];
    }
}

int SavableGameData::GetHiddenObjectIndex(int slot) const {
    // -1 stands for a slot out of range, as 0 is a valid object index.
    return slot >= 0 && slot < kObjectCount ? mRecord.index[slot] : -1;
}

bool SavableGameData::GetHiddenObjectStatus(int slot) const {
    return slot >= 0 && slot < kObjectCount && mRecord.found[slot];
}

void SavableGameData::ResetHiddenObjectStatus() {
    for (bool& f : mRecord.found) f = false;
}

// Call it after LoadGame, once the level's object count is known, since Examine cannot tell how
// many objects the level holds. In a level of 40 objects index 39 passes and 40 does not. A
// failure clears mValid but leaves the record's contents in place.
bool SavableGameData::CheckHiddenObjects(int objectCount) {
    if (!mValid) return false;
    for (int i = 0; i < kObjectCount; ++i) {
        if (mRecord.index[i] < 0 || mRecord.index[i] >= objectCount) {
            WriteDbg("SavableGameData: saved object index %d is not in a level of %d objects; the level starts afresh",
                     mRecord.index[i], objectCount);
            mValid = false;
            return false;
        }
    }
    return true;
}

// The cap is the same kMaxHints that Plausible tests; a larger count stored here would make the
// game's own saved record be refused on loading.
void SavableGameData::SetHintCount(int count) { mRecord.hintCount = count >= kMaxHints + 1 ? kMaxHints : count; }

str SavableGameData::GetPreferenceName(str base) const { return PreferenceName(base, mTimeless); }

// Judges the stored record without changing the preferences or this class's instance, so the
// caller decides what a verdict leads to. The order of tests matters: the bytes are decoded only
// once their size is right, and the level is checked before it is used to look up limits.
SavableGameData::Examination SavableGameData::Examine(const TPrefs& prefs, int user, bool timeless,
                                                      const PlayLimits& limits) {
    Examination result;
    str name = PreferenceName("SavableGameData", timeless);
    str checkName = PreferenceName(kCheckBase, timeless);
    uint8_t bytes[kRecordSize];
    int got = prefs.GetBinary(name, bytes, kRecordSize, user);
    // Saved games written before the check value was kept have none, and are read as before.
    uint8_t check[4];
    int checked = prefs.GetBinary(checkName, check, sizeof check, user);
    // Fills in the shared result and returns it, so that each refusal is a single statement. After
    // decoding, a refused result still carries the record, so callers must look at the kind first.
    auto refused = [&result](Examination::EKind kind, str why) {
        result.kind = kind;
        result.why = why;
        return result;
    };
    if (got == -1) {
        if (checked != -1) return refused(Examination::kDamaged, "it is missing beside its check value");
        // The game writes "newUser" 0 together with the record, and never takes the record
        // away: an older game's file, which has no check value, tells a lost record by it.
        if (prefs.GetInt(PreferenceName("newUser", timeless), 1, user) == 0)
            return refused(Examination::kDamaged, "it is missing, though the player has saved a game");
        // No record, no check value and no sign of an earlier save: the result goes back as it was
        // built, with no reason given.
        return result;
    }
    // GetBinary copies a shorter value too; ask for its exact size.
    int size = prefs.GetBinary(name, nullptr, 0, user);
    if (got != 0 || size != static_cast<int>(kRecordSize))
        return refused(Examination::kDamaged, str::getFormatted("it is %d bytes, not %zu", got != 0 ? got : size, kRecordSize));
    result.record.Decode(bytes, kRecordSize);
    // The check value must be readable, exactly 4 bytes long and equal to the CRC of the bytes
    // just read. If it is absent, `intact` is false but the record is not refused here; it goes on
    // to the stricter tests below. If it is present and fails, the record is refused.
    bool intact = checked == 0 && prefs.GetBinary(checkName, nullptr, 0, user) == 4 && LoadLE32(check) == RecordCheck(bytes);
    if (checked != -1 && !intact) return refused(Examination::kDamaged, "it does not match its check value");
    const char* why = nullptr;
    // A record that matches its check value is as it was saved: what it does not fit is the
    // game's data.
    if (!result.record.Plausible(limits.ScreenCount(), &why))
        return refused(intact ? Examination::kUnfit : Examination::kDamaged, why);
    // Without the check value only play's own limits tell a flipped bit from a saved value.
    // (A record that matches its check value was written by play, under the game's data of
    // its day; a clock left running under the time-up dialog may pass the level's limit.)
    if (!intact) {
        // Encode writes only 0 or 1, so another value in the raw bytes means damage.
        for (int i = 0; i < kObjectCount; ++i)
            if (bytes[kFoundAt + i] > 1) return refused(Examination::kDamaged, "a found flag is neither 0 nor 1");
        if (!result.record.Reachable(limits, &why)) return refused(Examination::kDamaged, why);
    }
    result.kind = Examination::kGood;
    return result;
}

// mValid is cleared before the verdict is acted on, so a failed load never leaves an earlier game
// marked as loaded. mRecord itself changes only on success. A damaged game is logged, kept aside
// and told to the player, while an unfit one is only logged.
bool SavableGameData::LoadGame() {
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return false;
    TPrefs* prefs = settings->GetPrefs();
    int user = static_cast<int>(mUserId);
    Examination found = Examine(*prefs, user, mTimeless, PlayLimits::FromGameFlow());
    mValid = false;
    switch (found.kind) {
        case Examination::kNone:
            return false;
        case Examination::kDamaged:
            Refuse(prefs, user, found.why.c_str());
            return false;
        case Examination::kUnfit:
            WriteDbg("SavableGameData: the saved game of player %d does not fit the game's data (%s); it is not continued",
                     user, found.why.c_str());
            return false;
        case Examination::kGood:
            break;
    }
    mRecord = found.record;
    mValid = true;
    return true;
}

void SavableGameData::SaveGame() {
    TSettings* settings = TSettings::GetInstance();
    // Level -1 means that no screen has been reached, so there is nothing to save.
    if (!settings || mRecord.level == -1) return;
    TPrefs* prefs = settings->GetPrefs();
    // A record for a player who does not exist would create empty player slots.
    if (mUserId >= prefs->GetNumUsers()) return;
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    // Time, hints and score are taken from the score manager at this moment; the other fields are
    // saved as they stand in mRecord and must be set beforehand.
    mRecord.elapsedTime = scores->GetTotalTime();
    SetHintCount(scores->GetHintCount());
    mRecord.score = scores->GetTotalScore();
    uint8_t bytes[kRecordSize];
    mRecord.Encode(bytes);
    int user = static_cast<int>(mUserId);
    // The three values go to the disk in one rewrite of the file.
    prefs->SetBinary(GetPreferenceName("SavableGameData"), bytes, kRecordSize, user, false);
    uint8_t check[4];
    // Stored lowest byte first, as Examine reads it back with LoadLE32.
    for (int i = 0; i < 4; ++i) check[i] = static_cast<uint8_t>(RecordCheck(bytes) >> (8 * i));
    prefs->SetBinary(GetPreferenceName(kCheckBase), check, sizeof check, user, false);
    prefs->SetInt(GetPreferenceName("newUser"), 0, user, false);
    // The calls before this one pass false and this one passes true, so it must stay last for the
    // values to reach the disk together. The key is the same in both modes, because it is what
    // UpdateTimelessMode reads to learn the mode.
    prefs->SetInt("timelessmode", mTimeless ? 1 : 0, user, true);
    // From here CheckHiddenObjects answers false until a game is marked as loaded again.
    mValid = false;
}

// The in-memory game is forgotten even when there are no settings or the player has no slot; only
// the stored mark depends on them. Setting "newUser" to 1 makes IsNewUser answer true, so the
// finished game is not offered again.
void SavableGameData::EndGame() {
    ForgetGame();
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return;
    TPrefs* prefs = settings->GetPrefs();
    if (mUserId >= prefs->GetNumUsers()) return;
    prefs->SetInt(GetPreferenceName("newUser"), 1, static_cast<int>(mUserId), true);
}

// Without settings the player counts as new. A stored "newUser" decides by its value, 1 for new
// and 0 for a game to continue; if it is missing, the player is new only when the record is
// missing too.
bool SavableGameData::IsNewUser() {
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return true;
    const TPrefs* prefs = settings->GetPrefs();
    int user = static_cast<int>(mUserId);
    // A "newUser" lost to damage (or cut off an older game's file, whose record comes first)
    // must not hide a saved game that is whole.
    if (prefs->GetBinary(GetPreferenceName("newUser"), nullptr, 0, user) < 0)
        return prefs->GetBinary(GetPreferenceName("SavableGameData"), nullptr, 0, user) < 0;
    return prefs->GetInt(GetPreferenceName("newUser"), 1, user) == 1;
}

bool SavableGameData::UpdateTimelessMode() {
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return mTimeless;
    // A player with no stored mode gets 0, the timed game.
    SetTimelessMode(settings->GetPrefs()->GetInt("timelessmode", 0, settings->GetCurrentUser()) == 1);
    return mTimeless;
}

void SavableGameData::SaveTimelessMode() {
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return;
    // Writing for a player beyond the existing ones would create empty slots, as in SaveGame.
    if (mUserId >= settings->GetPrefs()->GetNumUsers()) return;
    settings->GetPrefs()->SetInt("timelessmode", mTimeless ? 1 : 0, static_cast<int>(mUserId), true);
}

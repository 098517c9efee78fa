#include "game/hiddenobject/highscoremanager.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/platform/file.h"
#include "core/platform/filelock.h"
#include "game/hiddenobject/highscoreworker.h"
#include "game/hiddenobject/playlimits.h"
#include "game/shell/savefailure.h"
#include "game/shell/settings.h"

const char* const HighScoreManager::kFileName = "common:highscores.txt";

namespace {
HighScoreManager* gHighScores = nullptr;

constexpr size_t kPaddingAt = 150;
constexpr size_t kScoresAt = 152;

str Lower(str s) {
    s.downcase();
    return s;
}

// Whether the file is on the disk now (the file system's own answer may be older).
bool IsOnDisk(const str& path) { return !path.empty() && access(path.c_str(), F_OK) == 0; }

// Whether n bytes are well-formed UTF-8 (no overlong forms, no surrogates, no cut
// character); with noControls, also without control characters, as the name dialog makes
// a name.
bool IsWellFormed(const char* p, size_t n, bool noControls) {
    for (size_t i = 0; i < n;) {
        uint32_t code = 0;
        const size_t length = Utf8Character(p + i, n - i, &code);
        if (length == 0 || (noControls && (code < 0x20 || (code >= 0x7F && code < 0xA0)))) return false;
        i += length;
    }
    return true;
}

// The length of the name in a name field (15 bytes). A field without its zero byte is read
// to its end, never beyond. A full field that ends inside a character was cut there by an
// older table: the name is read as its whole characters (in a shorter name a broken one is
// damage).
size_t NameLength(const char* field) {
    const size_t n = strnlen(field, HighScoreManager::kNameField);
    return n == HighScoreManager::kMaxNameBytes ? HighScoreManager::WithoutCutCharacter(str(field, n)).length() : n;
}
}  // namespace

HighScoreManager::HighScoreManager() = default;
HighScoreManager::~HighScoreManager() = default;

HighScoreManager* HighScoreManager::GetInstance() {
    if (!gHighScores) gHighScores = new HighScoreManager();
    return gHighScores;
}

void HighScoreManager::ResetInstance() {
    delete gHighScores;
    gHighScores = nullptr;
}

str HighScoreManager::CutName(str name) {
    const char* p = name.c_str();
    size_t n = strnlen(p, kMaxNameBytes + 1);
    if (n <= kMaxNameBytes) return name;
    // Cut before the character that byte 14 belongs to when it continues one.
    n = kMaxNameBytes;
    while (n > 0 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) --n;
    return str(p, n);
}

bool HighScoreManager::IsReadableName(const char* p, size_t n) { return IsWellFormed(p, n, true); }

str HighScoreManager::WithoutCutCharacter(str name) {
    const char* p = name.c_str();
    size_t n = strlen(p);
    size_t start = n;
    while (start > 0 && n - start < 3 && (static_cast<unsigned char>(p[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return name;
    unsigned lead = static_cast<unsigned char>(p[start - 1]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return lead >= 0xC0 && n - (start - 1) < length ? str(p, start - 1) : name;
}

void HighScoreManager::Encode(uint8_t out[kFileSize]) const {
    memset(out, 0, kFileSize);
    for (int r = 0; r < kRows; ++r) {
        str name = CutName(mNames[r]);
        memcpy(out + kNameField * r, name.c_str(), name.length());
        uint32_t v = static_cast<uint32_t>(mScores[r]);
        for (int i = 0; i < 4; ++i) out[kScoresAt + 4 * r + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    out[kPaddingAt] = mPadding[0];
    out[kPaddingAt + 1] = mPadding[1];
}

bool HighScoreManager::IsSoundRow(const uint8_t* data, size_t size, int row, bool asWritten) const {
    // A row is read only when its score is in the data (the names come first).
    if (!data || size < kScoresAt + 4 * (row + 1)) return false;
    const char* field = reinterpret_cast<const char*>(data + kNameField * row);
    // The table's writer ends every name with a zero byte and fills the field with them.
    const size_t written = strnlen(field, kNameField);
    if (asWritten && (written == kNameField ||
                      std::any_of(field + written, field + kNameField, [](char c) { return c != 0; })))
        return false;
    const size_t n = NameLength(field);
    int32_t score = static_cast<int32_t>(LoadLE32(data + kScoresAt + 4 * row));
    // The table only ever holds named rows with a score above 0, and empty rows.
    return n == 0 ? score == 0
                  : score > 0 && (mScoreLimit <= 0 || score <= mScoreLimit) && IsWellFormed(field, n, false);
}

int HighScoreManager::Decode(const uint8_t* data, size_t size) { return DecodeRows(data, size, false); }

int HighScoreManager::DecodeRows(const uint8_t* data, size_t size, bool asWritten) {
    if (!data) size = 0;
    int damaged = 0;
    mCleanedNames = 0;
    for (int r = 0; r < kRows; ++r) {
        mNames[r] = str();
        mScores[r] = 0;
        if (size < kScoresAt + 4 * (r + 1)) continue;
        if (!IsSoundRow(data, size, r, asWritten)) {
            ++damaged;
            continue;
        }
        const char* field = reinterpret_cast<const char*>(data + kNameField * r);
        const size_t n = NameLength(field);
        if (n == 0) continue;
        mNames[r] = CutName(ShownName(field, n, r));
        mScores[r] = static_cast<int32_t>(LoadLE32(data + kScoresAt + 4 * r));
    }
    const bool padding = !asWritten && size >= kScoresAt;
    mPadding[0] = padding ? data[kPaddingAt] : 0;
    mPadding[1] = padding ? data[kPaddingAt + 1] : 0;
    return damaged;
}

str HighScoreManager::ShownName(const char* field, size_t n, int row) {
    std::string shown;
    bool printable = false;
    for (size_t i = 0; i < n;) {
        uint32_t code = 0;
        const size_t length = Utf8Character(field + i, n - i, &code);
        if (length == 0) return str(field, n);  // not reached: the field is well-formed
        if (!IsControlOrFormat(code)) {
            shown.append(field + i, length);
            printable = printable || code != ' ';
        }
        i += length;
    }
    if (shown.size() == n) return str(field, n);
    // A new string: assigning over `shown` makes GCC 12 see overlapping copies (-Wrestrict).
    const std::string result = printable ? shown : std::string(kNoName);
    ++mCleanedNames;
    WriteDbg("HighScoreManager: the name in row %d of %s holds control or format characters (\"%s\"); it is "
             "shown as \"%s\" and its score is kept",
             row + 1, kFileName, LoggableName(std::string(field, n)).c_str(), LoggableName(result).c_str());
    return str(result.data(), static_cast<unsigned long>(result.size()));
}

void HighScoreManager::FindFiles() {
    if (mOnWorker) return;
    // Copies of their own: the worker's table takes them to its thread.
    mFileAt = HighScoreWorker::Own(TFile::TranslateResource(kFileName, false));
    mLockAt = HighScoreWorker::Own(TFile::TranslateResource(str(kFileName) + kLockSuffix, false));
    mDamagedAt = HighScoreWorker::Own(TFile::TranslateResource(str(kFileName) + kDamagedSuffix, false));
}

TFileLock HighScoreManager::TakeLock(int waitMs) const {
    return TFileLock(str(kFileName) + kLockSuffix, mLockAt, waitMs, mGiveUp);
}

bool HighScoreManager::LockBusy(const TFileLock& lock) {
    mLockBusy = lock.Busy();
    if (!mLockBusy) return false;
    // Said once a run: another program may hold the lock as long as it likes, and every save
    // would say it again.
    if (!mToldBusy)
        WriteDbg("HighScoreManager: %s%s has been held by another program for %d ms; the game goes on without the "
                 "shared table for now and writes its scores at the next save (at the latest when it quits)",
                 kFileName, kLockSuffix, mLockWaitMs);
    mToldBusy = true;
    return true;
}

void HighScoreManager::StartWorker() {
    if (!mWorker) mWorker = std::make_unique<HighScoreWorker>(*this);
}

bool HighScoreManager::Update() {
    HighScoreWorker::Rows rows;
    if (!mWorker || !mWorker->Take(&rows)) return false;
    for (int r = 0; r < kRows; ++r) {
        mNames[r] = rows.names[r];
        mScores[r] = rows.scores[r];
    }
    memcpy(mPadding, rows.padding, sizeof mPadding);
    // The changes the worker had are in its rows; the later ones are entered again.
    std::erase_if(mChanges, [&](const Change& c) { return c.number <= rows.lastChange; });
    EnterChangesAgain();
    if (!rows.untold.empty()) SaveFailure::ReportSharedScores(rows.untold);
    return true;
}

void HighScoreManager::Init() {
    if (mWorker) {
        mWorker->Ask(HighScoreWorker::kRead);
        return;
    }
    FindFiles();
    TFileLock lock = TakeLock(mLockWaitMs);
    // The table is read at the first save instead, under the lock.
    mReadLater = LockBusy(lock);
    if (mReadLater) return;
    switch (Load()) {
        case EFile::kUnreadable:
            WriteDbg("HighScoreManager: %s cannot be read; the table starts empty and the file is left alone",
                     kFileName);
            return;
        case EFile::kRead:
            // What the game writes for a table without scores: a first start, not damage.
            if (mNames[0].empty()) WriteDbg("HighScoreManager: %s holds no scores yet", kFileName);
            // Names shown without characters they held are written so, for every reader.
            if (mCleanedNames > 0) Write(false);
            return;
        case EFile::kMissing:
        case EFile::kDamaged:
            // A damaged file is kept aside and its sound rows are written back whole. No
            // player's score is in them yet: a failure is the debug log's alone.
            KeepAside();
            Write(false);
            return;
    }
}

HighScoreManager::EFile HighScoreManager::Load() {
    mFoundDamaged = false;
    // The file as found, up to a byte more than a table: enough to tell a larger file. Every
    // account may write in the folder: what has the table's name is read only when it is a
    // plain file of one name, never through a link.
    std::string found;
    switch (int err = TFile::ReadSharedFileAt(mFileAt, &found, kFileSize + 1)) {
        case 0:
            break;
        case ENOENT:
            return EFile::kMissing;
        case ELOOP:
        case EINVAL:
            // Nobody's table: the next write puts the table in its place. Every read meets it
            // again until then, so it is said once.
            WriteDbgOnce("HighScoreManager: %s is %s, not a table the game wrote; it is not read, and the table is "
                         "written in its place",
                         kFileName, err == ELOOP ? "a link" : "not a plain file of one name");
            mHoldsFile = true;
            return EFile::kMissing;
        default:
            WriteDbg("HighScoreManager: %s cannot be read: %s", kFileName, strerror(err));
            return EFile::kUnreadable;
    }
    mHoldsFile = true;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(found.data());
    size_t got = found.size();
    // A file that is not a whole, sound table may be any file at all: one the game never
    // wrote, such as a second name planted for a file of the player's whose own name has gone
    // since (a save renames a new file over it), which is then a plain file of one name like
    // the table. Of such a file only what the table's writer could have made is taken: rows
    // laid out as it lays out a row, and no padding. Nothing else of it reaches the table,
    // and it is kept aside by a rename, never copied.
    bool whole = got == kFileSize;
    for (int r = 0; whole && r < kRows; ++r) whole = IsSoundRow(bytes, got, r, false);
    int damaged = DecodeRows(bytes, got, !whole);
    if (got != kFileSize) {
        int rows = 0;
        for (int r = 0; r < kRows; ++r) rows += !mNames[r].empty();
        WriteDbg("HighScoreManager: %s holds %s%zu bytes, not %zu: it is damaged; %d rows of it are kept "
                 "and the table is written whole",
                 kFileName, got > kFileSize ? "more than " : "", got > kFileSize ? kFileSize : got, kFileSize, rows);
    }
    if (damaged > 0)
        WriteDbg("HighScoreManager: %s has %d damaged rows (a name that is no text or not laid out as the game "
                 "writes one, or a score no game can reach: more than %d); they are left out of the table",
                 kFileName, damaged, mScoreLimit);
    if (whole) return EFile::kRead;
    mFoundDamaged = true;
    return EFile::kDamaged;
}

void HighScoreManager::KeepAside() {
    if (!mFoundDamaged) return;
    mFoundDamaged = false;
    // Renamed, not copied: the file keeps its owner and permissions (nobody can read more of
    // it than before), all of it is kept, and nothing of it is written anew.
    str copy = str(kFileName) + kDamagedSuffix;
    if (int err = TFile::RenameAt(mFileAt, mDamagedAt))
        WriteDbgOnce("HighScoreManager: the damaged %s could not be kept aside as %s: %s; only its sound rows "
                     "are kept, in the table",
                     kFileName, copy.c_str(), strerror(err));
    else
        WriteDbg("HighScoreManager: the damaged %s as it was found is kept as %s", kFileName, copy.c_str());
}

int HighScoreManager::ReachableScore(const std::vector<str>& scripts, const std::vector<str>& levels) {
    PlayLimits limits = PlayLimits::FromFlow(scripts, levels);
    return limits.HasRooms() ? static_cast<int>(std::min<long>(2L * limits.MostScore(), INT32_MAX)) : 0;
}

void HighScoreManager::Save() {
    if (!mWorker) {
        SaveWaiting(mLockWaitMs);
        return;
    }
    mWorker->Finish(mLockWaitMs);
    Update();
}

void HighScoreManager::SaveWaiting(int waitMs) {
    FindFiles();
    TFileLock lock = TakeLock(waitMs);
    // The changes stay to be written at the next save.
    if (LockBusy(lock)) return;
    // A file that is there but was never read holds a table this one does not know.
    if (!mHoldsFile && !mReadLater && IsOnDisk(mFileAt)) {
        WriteDbg("HighScoreManager: %s was not read, so it is not written over", kFileName);
        return;
    }
    // Another copy of the game may have written the file since: its rows are the start, and
    // this table's changes are entered into them again. A missing file starts from this
    // table's own rows, which hold the changes already.
    switch (Load()) {
        case EFile::kUnreadable:
            WriteDbg("HighScoreManager: %s cannot be read now, so it is not written over", kFileName);
            return;
        case EFile::kMissing:
            break;
        case EFile::kRead:
        case EFile::kDamaged:
            EnterChangesAgain();
            break;
    }
    // Nothing changed (a save at quit): a failure loses no score, and is only logged.
    KeepAside();
    Write(mChanged);
}

void HighScoreManager::Refresh() {
    if (mWorker) {
        mWorker->Ask(HighScoreWorker::kRefresh);
        return;
    }
    FindFiles();
    TFileLock lock = TakeLock(PlayLockWait());
    if (LockBusy(lock) || (!mHoldsFile && !mReadLater && IsOnDisk(mFileAt))) return;
    // A missing or unreadable file leaves the rows as they are; one read gives its rows, and
    // this table's changes not yet written are entered into them (they stay to be written).
    EFile read = Load();
    if (read == EFile::kRead || read == EFile::kDamaged) EnterChangesAgain();
}

void HighScoreManager::EnterChangesAgain() {
    for (const Change& change : mChanges)
        change.newName.empty() ? Enter(change.name, change.score) : Rename(change.name, change.newName);
}

void HighScoreManager::Write(bool scoresToSave) {
    uint8_t bytes[kFileSize];
    Encode(bytes);
    str reason;
    if (TFile::ReplaceContentsAt(mFileAt, bytes, kFileSize, &reason)) {
        mHoldsFile = true;
        mReadLater = false;
        mChanged = false;
        mChanges.clear();
    } else if (scoresToSave) {
        WriteDbg("HighScoreManager: %s could not be written: %s", kFileName, reason.c_str());
        TellFailure(reason);
    } else {
        WriteDbg("HighScoreManager: %s could not be written: %s; no score is lost, the table is written with the "
                 "first score",
                 kFileName, reason.c_str());
    }
}

void HighScoreManager::TellFailure(const str& reason) {
    if (!mOnWorker) SaveFailure::ReportSharedScores(reason);
    else if (mUntold.empty()) mUntold = reason;
}

void HighScoreManager::SaveIfChanged() {
    // The worker's table knows what it has yet to write.
    if (mWorker) mWorker->Ask(HighScoreWorker::kSave);
    else if (mChanged) SaveWaiting(PlayLockWait());
}

void HighScoreManager::LogScore(int score) {
    TSettings* settings = TSettings::GetInstance();
    if (!settings || settings->GetCurrentUser() < 0) return;
    str name = settings->GetCurrentUserName();
    if (name.empty()) return;
    LogScoreFor(name, score);
}

// A score beyond what a whole game can give came from damage (a saved game read wrong), not
// from play: as a row it would be taken for damage by every reader of the table.
bool HighScoreManager::IsReachable(int score) const {
    if (mScoreLimit <= 0 || score <= mScoreLimit) return true;
    WriteDbg("HighScoreManager: a score of %d is more than a whole game can give (%d); it is not entered", score,
             mScoreLimit);
    return false;
}

void HighScoreManager::LogScoreFor(str name, int score) {
    if (!IsReachable(score)) return;
    name = CutName(name);
    if (!Enter(name, score)) return;
    mChanged = true;
    Remember({name, score, str()});
}

void HighScoreManager::Remember(Change change) {
    change.number = ++mLastNumber;
    if (mWorker) mWorker->Hand(change);
    // Every find logs the running score: a player's scores since the last rename are one
    // change, the best of them.
    if (change.newName.empty()) {
        for (auto c = mChanges.rbegin(); c != mChanges.rend() && c->newName.empty(); ++c) {
            if (c->name == change.name) {
                c->score = std::max(c->score, change.score);
                c->number = change.number;
                return;
            }
        }
    }
    mChanges.push_back(std::move(change));
}

bool HighScoreManager::Enter(const str& name, int score) {
    int place = 0;
    while (place < kRows && mScores[place] >= score) ++place;
    if (place == kRows) return false;
    for (int r = 0; r < place; ++r)
        if (mNames[r] == name) return false;
    if (mNames[place] == name) {
        mScores[place] = score;
        return true;
    }
    int old = -1;
    for (int r = place + 1; r < kRows; ++r)
        if (mNames[r] == name) old = r;
    // Rows place..old-1 move down over the player's old row, or place..8 over row 9.
    int last = old >= 0 ? old : kRows - 1;
    for (int r = last; r > place; --r) {
        mNames[r] = mNames[r - 1];
        mScores[r] = mScores[r - 1];
    }
    mNames[place] = name;
    mScores[place] = score;
    return true;
}

bool HighScoreManager::Rename(const str& from, const str& to) {
    if (to.empty() || to == from) return false;
    int row = -1, other = -1;
    for (int r = kRows - 1; r >= 0; --r) {
        if (mNames[r] == from) row = r;
        if (mNames[r] == to) other = r;
    }
    if (row < 0) return false;
    if (other < 0) {
        mNames[row] = to;
        return true;
    }
    // Both names have a row: the upper (better) one stays, under the new name.
    mNames[std::min(row, other)] = to;
    for (int r = std::max(row, other); r + 1 < kRows; ++r) {
        mNames[r] = mNames[r + 1];
        mScores[r] = mScores[r + 1];
    }
    mNames[kRows - 1] = str();
    mScores[kRows - 1] = 0;
    return true;
}

void HighScoreManager::GetHighScore(int row, str& name, int& score) const {
    if (row < 0 || row >= kRows) return;
    name = mNames[row];
    score = mScores[row];
}

bool HighScoreManager::IsNameInUse(str name) const {
    str wanted = Lower(CutName(name));
    for (int r = 0; r < kRows; ++r)
        if (Lower(mNames[r]) == wanted) return true;
    return false;
}

void HighScoreManager::ChangeUserName(str newName) {
    TSettings* settings = TSettings::GetInstance();
    if (!settings || settings->GetCurrentUser() < 0) return;
    ChangeUserName(settings->GetCurrentUserName(), newName);
}

void HighScoreManager::ChangeUserName(str oldName, str newName) {
    str current = CutName(oldName);
    if (current.empty()) return;
    str renamed = CutName(newName);
    if (!Rename(current, renamed)) return;
    mChanged = true;
    Remember({current, 0, renamed});
}

#include "game/hiddenobject/highscoremanager.h"

#include <cstring>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/platform/file.h"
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
}  // namespace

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

void HighScoreManager::Decode(const uint8_t* data, size_t size) {
    uint8_t bytes[kFileSize];
    Encode(bytes);
    if (data) memcpy(bytes, data, size < kFileSize ? size : kFileSize);
    for (int r = 0; r < kRows; ++r) {
        const char* field = reinterpret_cast<const char*>(bytes + kNameField * r);
        // A field without its zero byte is read to its end, never beyond.
        mNames[r] = CutName(str(field, strnlen(field, kNameField)));
        mScores[r] = static_cast<int32_t>(LoadLE32(bytes + kScoresAt + 4 * r));
    }
    mPadding[0] = bytes[kPaddingAt];
    mPadding[1] = bytes[kPaddingAt + 1];
}

void HighScoreManager::Init() {
    TFile file;
    if (file.Open(kFileName, kFileRead)) {
        uint8_t bytes[kFileSize];
        unsigned long got = file.Read(bytes, kFileSize);
        file.Close();
        if (got != kFileSize)
            WriteDbg("HighScoreManager: %s holds %lu bytes, not %zu; the rest of the table is kept", kFileName, got,
                     kFileSize);
        Decode(bytes, got);
        return;
    }
    Save();
}

void HighScoreManager::Save() {
    uint8_t bytes[kFileSize];
    Encode(bytes);
    if (!TFile::ReplaceContents(kFileName, bytes, kFileSize))
        WriteDbg("HighScoreManager: %s could not be written", kFileName);
}

void HighScoreManager::LogScore(int score) {
    TSettings* settings = TSettings::GetInstance();
    if (!settings || settings->GetCurrentUser() < 0) return;
    str name = settings->GetCurrentUserName();
    if (name.empty()) return;
    LogScoreFor(name, score);
}

void HighScoreManager::LogScoreFor(str name, int score) {
    name = CutName(name);
    int place = 0;
    while (place < kRows && mScores[place] >= score) ++place;
    if (place == kRows) return;
    for (int r = 0; r < place; ++r)
        if (mNames[r] == name) return;
    if (mNames[place] == name) {
        mScores[place] = score;
        return;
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
    str current = CutName(settings->GetCurrentUserName());
    if (current.empty()) return;
    for (int r = 0; r < kRows; ++r) {
        if (mNames[r] == current) {
            mNames[r] = CutName(newName);
            return;
        }
    }
}

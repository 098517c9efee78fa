// The high-score file on any bytes, read the way the game starts, then scores logged for
// names taken from the same bytes. The table must keep its stored-name rule and write back
// what it reads.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "game/hiddenobject/highscoremanager.h"

namespace {
// Whole UTF-8 characters only (no check of over-long forms).
bool ValidUtf8(const char* p, size_t n) {
    for (size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(p[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// Every row holds a stored name: at most 14 bytes, and cutting it again changes nothing.
void Check(const HighScoreManager& h) {
    for (int r = 0; r < HighScoreManager::kRows; ++r) {
        str name;
        int score = 0;
        h.GetHighScore(r, name, score);
        if (name.length() > HighScoreManager::kMaxNameBytes) abort();
        if (HighScoreManager::CutName(name) != name) abort();
    }
}

// A whole-character name is cut to a whole-character prefix, losing less than a character.
void CheckCut(const str& name) {
    str cut = HighScoreManager::CutName(name);
    if (strncmp(cut.c_str(), name.c_str(), cut.length()) != 0) abort();
    if (!ValidUtf8(name.c_str(), name.length())) return;
    if (!ValidUtf8(cut.c_str(), cut.length())) abort();
    if (name.length() > HighScoreManager::kMaxNameBytes && cut.length() + 3 < HighScoreManager::kMaxNameBytes) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    TFile::ShutDownFileSystem();
    TFile::AddMemoryFile(HighScoreManager::kFileName, size ? data : reinterpret_cast<const uint8_t*>(""), size);
    HighScoreManager::ResetInstance();
    HighScoreManager* h = HighScoreManager::GetInstance();
    h->Init();
    Check(*h);

    // What was read encodes and decodes to itself.
    uint8_t first[HighScoreManager::kFileSize];
    uint8_t second[HighScoreManager::kFileSize];
    h->Encode(first);
    h->Decode(first, sizeof first);
    h->Encode(second);
    if (memcmp(first, second, sizeof first) != 0) abort();

    // Bytes past the file's record become a run of log calls: a length, a name, a score.
    size_t at = size < HighScoreManager::kFileSize ? size : HighScoreManager::kFileSize;
    while (at + 5 <= size) {
        size_t n = data[at] % 24;
        if (at + 5 + n > size) break;
        str name(reinterpret_cast<const char*>(data + at + 1), static_cast<unsigned long>(n));
        int32_t score;
        memcpy(&score, data + at + 1 + n, 4);
        CheckCut(name);
        h->LogScoreFor(name, score);
        h->IsNameInUse(name);
        Check(*h);
        at += 5 + n;
    }
    TFile::AddMemoryFile(HighScoreManager::kFileName, nullptr, 0);
    HighScoreManager::ResetInstance();
    return 0;
}

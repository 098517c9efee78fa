/*
 * Makes the members of pack files readable as ordinary files. The scan calls InitFlatFiles, which
 * lists a folder's packs and has ReadFlatFile enter each member in the resource map as a location
 * made of pack index, offset and length. Open later turns such a location back into a window on
 * the reopened pack, and Read, Seek and Unget move within that window. The two halves share
 * mFlatFiles, whose order must not change once locations have been handed out.
 */
#include "core/platform/flatfile.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/platform/directorysearch.h"
#include "core/platform/filelocation.h"

std::vector<str> TFlatFile::mFlatFiles;

namespace {
bool ReadInt32(TFile& file, int32_t* value) {
    unsigned char b[4];
    if (file.Read(b, 4) != 4) return false;
    *value = static_cast<int32_t>(LoadLE32(b));
    return true;
}
}  // namespace

void TFlatFile::InitFlatFiles(str folder, std::map<str, str>& resourceMap) {
    std::vector<str> packs;
    TDirectorySearch search(folder.c_str());
    str name;
    while (search.GetNextFile(&name, nullptr))
        if (strstr(name.c_str(), ".kxp")) packs.push_back(name);
    // Sorting makes the outcome independent of the directory's order. Later packs replace equal
    // names, so a member in "b.kxp" wins over the same member in "a.kxp".
    std::sort(packs.begin(), packs.end(), [](const str& a, const str& b) { return strcmp(a.c_str(), b.c_str()) < 0; });
    for (const str& pack : packs) ReadFlatFile(resourceMap, str("::") + folder + "/" + pack);
}

void TFlatFile::ReadFlatFile(std::map<str, str>& resourceMap, str packPath) {
    // The index is the position the pack will get at push_back: with two packs listed it is 2.
    // Nothing may be added to the list in between.
    int index = static_cast<int>(mFlatFiles.size());
    TFile pack;
    if (!pack.Open(packPath, kFileRead)) return;
    char magic[4];
    if (pack.Read(magic, 4) != 4 || memcmp(magic, "KXPK", 4) != 0) return;
    // The pack is reopened later by where it lies, not by name: a member may carry the
    // pack's own name and would otherwise stand in for it.
    str where = TFile::TranslateResource(packPath, true);
    if (where.empty() || where.c_str()[0] == '@') return;
    // Each scan of the folders meets the pack again: its members are in the map already
    // (and its damage told once).
    if (std::find(mFlatFiles.begin(), mFlatFiles.end(), where) != mFlatFiles.end()) return;
    mFlatFiles.push_back(where);
    // Names from the pack and the disk go to the log one line each, control bytes as "?".
    std::string shownPack = LoggableName(packPath.c_str());
    int32_t count = 0;
    if (!ReadInt32(pack, &count)) return;
    long packSize = pack.Size();
    for (int32_t i = 0; i < count; ++i) {
        unsigned char nameLength = 0;
        char name[256];
        int32_t offset = 0, length = 0;
        // The length is one byte, so at most 255 bytes go into the 256 of name. They are not
        // terminated, which is why the length is passed along below. Members entered before a
        // short table stay in the map.
        if (pack.Read(&nameLength, 1) != 1 || pack.Read(name, nameLength) != nameLength || !ReadInt32(pack, &offset) ||
            !ReadInt32(pack, &length)) {
            WriteDbg("TFlatFile: %s: table ends after %d of %d entries", shownPack.c_str(), i, count);
            return;
        }
        str member = str(name, nameLength).downcase();
        // An entry may end exactly at the end of the pack: in a pack of 100 bytes, offset 90 with
        // length 10 passes and length 11 is skipped. The loop then goes on with the next entry.
        if (offset < 0 || length < 0 || long(offset) + long(length) > packSize) {
            WriteDbg("TFlatFile: %s: entry %s lies outside the pack", shownPack.c_str(),
                     LoggableName(std::string(name, nameLength)).c_str());
            continue;
        }
        if (member.empty()) continue;
        resourceMap[member] = FormatPackLocation(index, static_cast<uintptr_t>(offset), static_cast<uintptr_t>(length));
    }
}

bool TFlatFile::Open(str location, eFileMode mode) {
    Close();
    unsigned long index = 0;
    uintptr_t offset = 0, length = 0;
    if (!ParsePackLocation(location, &index, &offset, &length) || index >= mFlatFiles.size()) return false;
    // The pack is opened with kFileRead whatever the mode, so that offsets count raw bytes; text
    // mode is applied in Read.
    if (!mPack.OpenLocation(mFlatFiles[index], kFileRead)) return false;
    mOffset = offset;
    mLength = length;
    mMode = mode;
    // Close has just set this flag, so a fresh member must clear it.
    mEOF = false;
    mPosition = 0;
    mPack.Seek(static_cast<long>(mOffset), kSeekStart);
    return true;
}

void TFlatFile::Close() {
    mLength = 0;
    mPosition = 0;
    mPack.Close();
    mEOF = true;
}

unsigned long TFlatFile::Read(void* buffer, unsigned long count) {
    if (!mPack.IsOpen()) return 0;
    unsigned long remaining = mLength - mPosition;
    // With 2 bytes left, asking for 5 gives 2 and sets the end flag; asking for exactly 2 leaves
    // it unset until the next read.
    if (count > remaining) {
        count = remaining;
        mEOF = true;
    }
    if (count == 0) return 0;
    char* out = static_cast<char*>(buffer);
    if (mMode != kFileReadText) {
        unsigned long got = mPack.Read(out, count);
        mPosition += got;
        return got;
    }
    // The position advances by the raw bytes taken from the pack, dropped CR bytes included, so it
    // stays in step with the pack's own position.
    return ReadDroppingCR(out, count, mLength - mPosition, [this](char* dst, unsigned long n) {
        unsigned long got = mPack.Read(dst, n);
        mPosition += got;
        return got;
    });
}

void TFlatFile::Seek(long offset, eFileSeek origin) {
    unsigned long target = 0;
    bool beyond = false;
    if (!mPack.IsOpen() || !SeekTarget(mPosition, mLength, offset, origin, &target, &beyond)) return;
    mPosition = target;
    // A seek past the end leaves the end flag as it was; any other successful seek clears it.
    if (!beyond) mEOF = false;
    mPack.Seek(static_cast<long>(mOffset + mPosition), kSeekStart);
}

void TFlatFile::Unget() {
    // At the start of the member there is nothing to step back to; one step further would enter
    // the bytes in front of it.
    if (!mPack.IsOpen() || mPosition == 0) return;
    --mPosition;
    mPack.Seek(static_cast<long>(mOffset + mPosition), kSeekStart);
    mEOF = false;
}

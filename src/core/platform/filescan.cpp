// The scan that fills the resource map, the ignore list and the walk over mapped names.

#include <cstring>
#include <string>

#include "core/platform/directorysearch.h"
#include "core/platform/diskfiledata.h"
#include "core/platform/file.h"
#include "core/platform/flatfile.h"
#include "core/platform/platform.h"

namespace {
// A list of exactly 99999 bytes is still read; one byte more and the whole list is passed over,
// not cut short.
const long kMaxIgnoreListSize = 99999;
// Deep enough for any real asset tree; stops a folder link that points at its parent.
const int kMaxScanDepth = 32;

void ReadIgnoreList() {
    TDiskFileData list;
    if (!list.Open(TFile::mEarlyView ? "earlyview.txt" : "final.txt", kFileRead)) return;
    long size = list.Size();
    if (size > kMaxIgnoreListSize) return;
    std::string text(static_cast<size_t>(size), '\0');
    text.resize(list.Read(text.data(), text.size()));
    TFile::InternalAddFileMask(text.c_str(), true);
}

// Without a prefix the key comes from the folder path: "assets/Gfx" with "Hero.PNG" gives
// "gfx/hero.png". With one, the key grows from the prefix: "user:" and the subfolder "Saves" give
// "user:saves/". The prefix "." adds nothing to the keys but still selects the second way.
void ScanFolder(const str& folder, const str& prefix, int depth) {
    if (depth > kMaxScanDepth) return;
    // Packs first, so that loose files found below replace pack members of the same name.
    TFlatFile::InitFlatFiles(folder, TFile::mResourceMap);

    TDirectorySearch search(folder.c_str());
    str lowFolder = str(folder).downcase();
    str lowPrefix = str(prefix).downcase();
    bool prefixMode = !lowPrefix.empty();
    str keyPrefix = lowPrefix == "." ? str() : lowPrefix;
    str relative;
    if (!prefixMode) {
        relative = strncmp(lowFolder.c_str(), "assets", 6) == 0 ? lowFolder.substr(7) : lowFolder;
        if (!relative.empty()) relative += '/';
    }

    str name;
    bool isFolder = false;
    while (search.GetNextFile(&name, &isFolder)) {
        str lowName = str(name).downcase();
        str key = keyPrefix + relative + lowName;
        // Tested before the folder branch, so an ignored folder key such as "gfx/old" leaves out
        // the whole tree below it.
        if (TFile::mIgnoredFiles.count(key)) continue;
        // The location keeps the spelling found on the disk; only the key is folded.
        str path = folder + "/" + name;
        if (isFolder) {
            if (lowName == ".svn") continue;
            ScanFolder(path, prefixMode ? keyPrefix + lowName + "/" : str(), depth + 1);
        } else {
            TFile::mResourceMap[key] = path;
        }
    }
}

bool IsMaskSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

void TFile::ScanForResources() {
    // Must come first: the scan consults the ignore list while it fills the map, and a later entry
    // removes nothing already mapped.
    ReadIgnoreList();
    ScanFolder("assets", "", 0);
    if (TPlatform::GetConfig("activex", "") == "1") return;
    if (!mUserDir.empty()) ScanFolder(mUserDir, "user:", 0);
    if (!mCommonDir.empty()) ScanFolder(mCommonDir, "common:", 0);
}

void TFile::ScanFolderForResources(str folder, str prefix) { ScanFolder(folder, prefix, 0); }

// Tokens are handled from left to right, so "-*" drops what stood before it: "-* A.txt b.txt" with
// add leaves just "a.txt" and "b.txt". The result tells whether "-*" was met.
bool TFile::InternalAddFileMask(const char* text, bool add) {
    bool clearedAll = false;
    const char* p = text;
    while (p && *p) {
        while (*p && IsMaskSeparator(*p)) ++p;
        const char* start = p;
        while (*p && !IsMaskSeparator(*p)) ++p;
        if (p == start) break;
        str token = str(start, static_cast<unsigned long>(p - start)).downcase();
        if (token == "-*") {
            mIgnoredFiles.clear();
            clearedAll = true;
        } else if (add) {
            mIgnoredFiles.insert(token);
        } else {
            mIgnoredFiles.erase(token);
        }
    }
    return clearedAll;
}

bool TFile::GetNextFile(str folder, str* name, bool recursive) {
    str low = folder.downcase();
    // The caller passes the last name back to get the next one, and upper_bound steps strictly
    // past it. An empty name starts at the folder.
    auto it = mResourceMap.upper_bound(name->empty() ? low : *name);
    for (; it != mResourceMap.end(); ++it) {
        const str& key = it->first;
        if (strncmp(key.c_str(), low.c_str(), low.length()) != 0) return false;
        // For the folder "gfx" the search starts at index 4: "gfx/a.png" has no further slash and
        // is returned, "gfx/ui/b.png" is passed over. The minimum keeps the start inside a shorter
        // key.
        if (!recursive && strchr(key.c_str() + std::min(key.length(), low.length() + 1), '/')) continue;
        *name = key;
        return true;
    }
    return false;
}

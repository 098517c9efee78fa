// Files of the asset tree for a program beside the game (the movie host): it may read the
// game's own content and nothing else, however the name it sends is spelled.

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/platform/file.h"
#include "core/platform/filelocation.h"
#include "core/platform/flatfile.h"
#include "core/platform/movieprotocol.h"

namespace {

// The path of a file with every link followed; empty when it is not there.
std::string RealPath(const char* path) {
    char real[PATH_MAX];
    return realpath(path, real) ? std::string(real) : std::string();
}

bool IsInside(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

bool TFile::ReadAssetTreeFile(const std::string& name, std::string* bytes, std::string* why, unsigned long largest) {
    why->clear();
    if (!IsAssetTreeName(name)) {
        *why = "not a name of the asset tree";
        return false;
    }
    str location = TranslateResource(str(name.c_str()), true);
    if (location.empty()) return false;
    // The tree the scan read: "assets" in the working folder.
    std::string root = RealPath("assets");
    std::string disk;
    unsigned long size = 0;
    if (location.c_str()[0] == '@') {
        unsigned long index = 0;
        uintptr_t offset = 0, length = 0;
        if (!ParsePackLocation(location, &index, &offset, &length) || index >= TFlatFile::mFlatFiles.size()) {
            *why = "not a file of the asset tree";
            return false;
        }
        disk = RealPath(TFlatFile::mFlatFiles[index].c_str());
        size = length;
    } else if (location.c_str()[0] == '&') {
        *why = "not a file of the asset tree";  // a block of the program's own memory
        return false;
    } else {
        disk = RealPath(location.c_str());
        struct stat info;
        if (disk.empty() || stat(disk.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
        size = static_cast<unsigned long>(info.st_size);
    }
    if (disk.empty()) return false;
    if (!IsInside(disk, root)) {
        *why = "it lies outside the asset tree";
        return false;
    }
    if (size > largest) {
        *why = "it is larger than the " + std::to_string(largest >> 20) + " MB that can be sent";
        return false;
    }
    // A loose file is read where its links lead, as checked.
    return ReadAll(location.c_str()[0] == '@' ? str(name.c_str()) : str("::") + disk.c_str(), bytes);
}

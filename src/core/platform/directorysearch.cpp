/*
 * Walks a folder one entry per call. A null stream stands for both a folder that failed to open
 * and a finished listing, so either one makes GetNextFile return false.
 */
#include "core/platform/directorysearch.h"

#include <sys/stat.h>

#include <cstring>

TDirectorySearch::TDirectorySearch(const char* folder) : mDir(opendir(folder)), mFolder(folder) {}

TDirectorySearch::~TDirectorySearch() {
    if (mDir) closedir(mDir);
}

bool TDirectorySearch::GetNextFile(str* name, bool* isFolder) {
    while (mDir) {
        struct dirent* entry = readdir(mDir);
        if (!entry) {
            closedir(mDir);
            mDir = nullptr;
            break;
        }
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
        bool folder = entry->d_type == DT_DIR;
        // Some file systems report no type, and a link does not tell its target's, so stat
        // decides; a dangling link counts as a file.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info;
            std::string path = mFolder + "/" + entry->d_name;
            folder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (folder && !isFolder) continue;
        if (isFolder) *isFolder = folder;
        *name = entry->d_name;
        return true;
    }
    return false;
}

#pragma once
// TDirectorySearch: lists the entries of one folder of the operating system.

#include <dirent.h>

#include <string>

#include "core/foundation/str.h"

class TDirectorySearch {
public:
    explicit TDirectorySearch(const char* folder);
    ~TDirectorySearch();
    TDirectorySearch(const TDirectorySearch&) = delete;
    TDirectorySearch& operator=(const TDirectorySearch&) = delete;

    // The next entry other than "." and "..", spelt as on the disk. With a null folder
    // flag sub-folders are passed over; otherwise the flag tells whether the entry is one.
    // False at the end of the listing (the folder is then closed) and on every later call.
    bool GetNextFile(str* name, bool* isFolder);

private:
    DIR* mDir;
    std::string mFolder;
};

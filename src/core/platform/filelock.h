#pragma once
// TFileLock: an exclusive lock, between processes, on a lock file named like any other file
// ("common:highscores.txt.lock"). It guards a read, change and rewrite of a file that several
// copies of the game share (two accounts of one computer share the common folder): the
// constructor waits for the lock, the destructor releases it, and the system releases it
// when the process ends, however it ends. When the lock file cannot be made or the file
// system has no locks, the holder goes on unlocked, as a writer alone would.

#include "core/foundation/str.h"

class TFileLock {
public:
    explicit TFileLock(str name);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // True while the lock is held (false: going on unlocked).
    bool Held() const { return mFd >= 0; }

    // Waits for an exclusive lock on an open file. 0 when it is held, or when the file system
    // has no locks (the caller goes on as a writer alone); otherwise the error.
    static int LockOpenFile(int fd);

private:
    int mFd = -1;
};

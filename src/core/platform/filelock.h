#pragma once
// TFileLock: an exclusive lock, between processes, on a lock file named like any other file
// ("common:highscores.txt.lock"). It guards a read, change and rewrite of a file that several
// copies of the game share (two accounts of one computer share the common folder): the
// constructor waits for the lock a bounded time, the destructor releases it, and the system
// releases it when the process ends, however it ends.
//
// The lock file may lie in a folder every account can write to, so what is found under its
// name is not trusted: a link is never followed (nor its target created), and anything but
// a plain file of one name is left alone. When the lock file cannot be made or used, or the
// file system has no locks, the holder goes on unlocked, as a writer alone would. When
// another process holds the lock for the whole wait, the holder is told so (Busy) and does
// without the shared file for now: nobody can stop the game by holding it.

#include <atomic>
#include <cstdint>

#include "core/foundation/str.h"

class TFileLock {
public:
    // How long the constructor waits for a lock another process holds.
    static constexpr int kDefaultWaitMs = 2000;

    explicit TFileLock(str name, int waitMs = kDefaultWaitMs);
    // The same for the lock file of that name at the location TFile::TranslateResource gave
    // for it: no virtual name is looked up, so any thread may take the lock. Once `giveUp` is
    // set the wait ends, as when its time is up.
    TFileLock(const str& name, const str& location, int waitMs, const std::atomic<bool>* giveUp = nullptr);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // True while the lock is held.
    bool Held() const { return mFd >= 0; }
    // True when another process held the lock for the whole wait: the guarded file is not
    // to be touched now. Otherwise a holder without the lock goes on unlocked.
    bool Busy() const { return mBusy; }

    // Opens (making it when missing, with `mode` before the umask) a lock file at a disk
    // path without trusting what has its name: no link is followed, nothing that would block
    // (a pipe) is waited on, and only a plain file of one name is taken. The descriptor
    // (read-only when another account's file cannot be written), or -1 after a debug line
    // saying why (each such line once a run: every later try meets the same): the caller goes
    // on unlocked.
    static int OpenLockFile(const str& path, unsigned mode = 0666);

    // The milliseconds the calling thread has spent in the constructors so far, waits
    // included (the game's frame watch tells by it whether a frame waited for a lock).
    static int64_t TakingMsOfThisThread();

    // For tests: called by the constructor with the lock's name and the wait it was given.
    static void (*sWaitHook)(const char* name, int waitMs);

private:
    int mFd = -1;
    bool mBusy = false;
};

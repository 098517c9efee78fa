/*
 * Takes an exclusive flock by asking repeatedly without blocking. The constructor opens the lock
 * file, then polls until it gets the lock, time runs out or the caller gives up. It ends with the
 * descriptor kept (held), with mBusy set, or with neither, which means going on unlocked. The time
 * spent polling is added to a per-thread total.
 */
#include "core/platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/foundation/debug.h"
#include "core/platform/file.h"

void (*TFileLock::sWaitHook)(const char* name, int waitMs) = nullptr;

namespace {
using Clock = std::chrono::steady_clock;
// The time this thread has spent taking locks.
thread_local Clock::duration tTaking{};
}  // namespace

int64_t TFileLock::TakingMsOfThisThread() {
    // The total is kept in clock ticks and cut to milliseconds only here, so many waits shorter
    // than a millisecond still add up.
    return std::chrono::duration_cast<std::chrono::milliseconds>(tTaking).count();
}

int TFileLock::OpenLockFile(const str& path, unsigned mode) {
    // O_NOFOLLOW makes a link fail with ELOOP, O_NONBLOCK keeps the open of a pipe from waiting,
    // and O_CLOEXEC keeps an executed program from inheriting the descriptor and the lock with it.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, static_cast<mode_t>(mode));
    // Saved before the read-only retry, so the messages below report why the first open failed.
    int err = errno;
    // Another account may have made the file: reading it is enough to lock it.
    if (fd < 0 && (err == EACCES || err == EPERM || err == EROFS)) fd = open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        if (err == ELOOP)
            WriteDbgOnce("TFileLock: %s is a link the game did not make; it is left alone and the game goes on unlocked",
                         path.c_str());
        else
            WriteDbgOnce("TFileLock: cannot open %s: %s; going on unlocked", path.c_str(), strerror(err));
        return -1;
    }
    struct stat st = {};
    // Checks the descriptor rather than the path, so the file examined is the one that gets locked
    // even if the name changes meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        WriteDbgOnce("TFileLock: %s is not a plain file of its own (%s); it is left alone and the game goes on unlocked",
                     path.c_str(), S_ISREG(st.st_mode) ? "another name links to it" : "not a plain file");
        close(fd);
        return -1;
    }
    return fd;
}

TFileLock::TFileLock(str name, int waitMs) : TFileLock(name, TFile::TranslateResource(name, false), waitMs) {}

TFileLock::TFileLock(const str& name, const str& path, int waitMs, const std::atomic<bool>* giveUp) {
    if (sWaitHook) sWaitHook(name.c_str(), waitMs);
    if (path.empty() || path.c_str()[0] == '@' || path.c_str()[0] == '&') {
        WriteDbg("TFileLock: %s is not a disk file; going on unlocked", name.c_str());
        return;
    }
    int fd = OpenLockFile(path);
    if (fd < 0) return;
    // Asked without waiting, again and again until the time is up: whoever holds the lock
    // cannot hold this process with it.
    struct Counted {
        const Clock::time_point start = Clock::now();
        // Runs on every way out of the loop, so failed and abandoned waits count too.
        ~Counted() { tTaking += Clock::now() - start; }
    } counted;
    const Clock::time_point until = counted.start + std::chrono::milliseconds(std::max(0, waitMs));
    std::chrono::milliseconds pause(2);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            mFd = fd;
            return;
        }
        int err = errno;
        if (err == EINTR) continue;
        // Errors other than a held lock leave mBusy false, so the caller goes on unlocked.
        if (err != EWOULDBLOCK) {
            // A file system without locks: a writer alone.
            if (err != ENOLCK && err != EOPNOTSUPP && err != ENOSYS)
                WriteDbg("TFileLock: cannot lock %s: %s; going on unlocked", path.c_str(), strerror(err));
            close(fd);
            return;
        }
        Clock::time_point now = Clock::now();
        // Tested only after a try, so a wait of 0 still asks once.
        if (now >= until || (giveUp && giveUp->load())) break;
        // Pauses run 2, 4, 8, 16, 32, then 50 ms; the last is cut short to end at the deadline,
        // where one more try follows.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, until - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    close(fd);
    mBusy = true;
}

TFileLock::~TFileLock() {
    // Closing the file releases the lock.
    if (mFd >= 0) close(mFd);
}

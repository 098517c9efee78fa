#include "core/platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/file.h"

int TFileLock::LockOpenFile(int fd) {
    int locked;
    do {
        locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return 0;
    int err = errno;
    return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS ? 0 : err;
}

TFileLock::TFileLock(str name) {
    str path = TFile::TranslateResource(name, false);
    if (path.empty() || path.c_str()[0] == '@' || path.c_str()[0] == '&') {
        WriteDbg("TFileLock: %s is not a disk file; going on unlocked", name.c_str());
        return;
    }
    // Another account may have made the file: reading it is enough to lock it.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        WriteDbg("TFileLock: cannot open %s: %s; going on unlocked", path.c_str(), strerror(errno));
        return;
    }
    if (int err = LockOpenFile(fd)) {
        WriteDbg("TFileLock: cannot lock %s: %s; going on unlocked", path.c_str(), strerror(err));
        close(fd);
        return;
    }
    mFd = fd;
}

TFileLock::~TFileLock() {
    // Closing the file releases the lock.
    if (mFd >= 0) close(mFd);
}

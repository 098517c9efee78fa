#include "game/shell/instancelock.h"

#include <cerrno>
#include <cstdio>

#include <SDL.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/filelock.h"
#include "core/platform/platform.h"

InstanceLock::~InstanceLock() {
    if (mFd >= 0) close(mFd);
}

InstanceLock::EResult InstanceLock::Acquire(str folder) {
    // Opened as every lock file is: a link at its name is neither followed nor its target
    // made, and anything but a plain file of one name leaves the game without the lock.
    mFd = TFileLock::OpenLockFile(folder + "/fernhollow.lock", 0644);
    if (mFd < 0) return kNoLock;
    while (flock(mFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        bool held = errno == EWOULDBLOCK;
        close(mFd);
        mFd = -1;
        return held ? kHeldElsewhere : kNoLock;
    }
    return kLocked;
}

bool TakeInstanceLock(InstanceLock& lock) {
    str game = TPlatform::GetConfig(TPlatform::kGameName, "Fernhollow");
    str product = game;
    product.downcase();
    str folder = TFile::LocateFolders(product).user;
    switch (lock.Acquire(folder)) {
        case InstanceLock::kLocked:
            return true;
        case InstanceLock::kNoLock:
            fprintf(stderr, "%s: the player folder %s cannot be locked; running without the lock\n", game.c_str(),
                    folder.c_str());
            return true;
        case InstanceLock::kHeldElsewhere:
            break;
    }
    str message = game + " is already running";
    fprintf(stderr, "%s (player folder %s)\n", message.c_str(), folder.c_str());
    fflush(stderr);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, game.c_str(), message.c_str(), nullptr);
    return false;
}

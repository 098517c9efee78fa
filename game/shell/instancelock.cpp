#include "game/shell/instancelock.h"

#include <cerrno>
#include <cstdio>

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"

InstanceLock::~InstanceLock() {
    if (mFd >= 0) close(mFd);
}

InstanceLock::EResult InstanceLock::Acquire(str folder) {
    str path = folder + "/fernhollow.lock";
    mFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (mFd < 0) mFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

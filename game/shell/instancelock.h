#pragma once
// InstanceLock: one running copy of the game per player folder. Two copies on one folder
// would each rewrite "prefs.dat" and "highscores.txt" from their own memory and undo the
// other's saves. The lock is an exclusive lock on "fernhollow.lock" in the user folder; the
// system releases it when the copy that holds it ends, however it ends.

#include "core/foundation/str.h"

class InstanceLock {
public:
    enum EResult { kLocked, kHeldElsewhere, kNoLock };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of that folder. kHeldElsewhere: another copy holds it. kNoLock: the lock
    // file cannot be made or locked (a read-only folder), or what has its name is a link or
    // anything but a plain file of one name (left alone): the game runs without one.
    EResult Acquire(str folder);

private:
    int mFd = -1;
};

// The start-up check of the program: false (after telling the player in a message box and
// on the standard error) when another copy of the game runs on the same player folder.
bool TakeInstanceLock(InstanceLock& lock);

/*
 * Runs tasks in passes from a list that owns them: a task is deleted when its DoTask returns false
 * or when DestroyAll dooms it. While DoAll walks the list, OrphanTask and DestroyAll only note
 * their removals in two pending lists, worked off after the walk. Timed tasks compare 32-bit
 * millisecond times through a signed difference, so a wrap of the counter does not upset their
 * order.
 */
#include "core/foundation/task.h"

#include <algorithm>

#include "core/foundation/clock.h"
#include "core/platform/platform.h"

TTaskList::~TTaskList() { DestroyAll(); }

bool TTaskList::Has(const std::list<TTask*>& l, TTask* t) { return std::find(l.begin(), l.end(), t) != l.end(); }

bool TTaskList::Contains(TTask* task) const { return Has(mTasks, task); }

void TTaskList::AdoptTask(TTask* task) { mTasks.push_back(task); }

int TTaskList::MsUntilReady(int nextFrame, int polling) const {
    int soonest = TTask::kNever;
    for (TTask* t : mTasks) {
        if (Has(mPendingOrphans, t)) continue;
        int ms = t->MsUntilReady();
        // Both marks are negative and would win the minimum, so they are replaced first. With
        // nextFrame 16 and polling 5, tasks giving kNextFrame, 40 and 0 count as 16, 40 and 5: the
        // result is 5.
        if (ms == TTask::kEveryPass || ms == TTask::kNextFrame) ms = nextFrame;
        else if (ms == 0) ms = polling;
        soonest = std::min(soonest, ms);
    }
    return soonest;
}

bool TTaskList::OrphanTask(TTask* task) {
    if (!Has(mTasks, task)) return false;
    if (mInPass) {
        if (!Has(mPendingOrphans, task)) mPendingOrphans.push_back(task);
        // The caller takes it back: it must not be deleted at the end of the pass.
        mPendingDestroys.remove(task);
    } else {
        mTasks.remove(task);
    }
    return true;
}

void TTaskList::DeleteTask(TTask* task) {
    mTasks.remove(task);
    mPendingOrphans.remove(task);
    mPendingDestroys.remove(task);
    delete task;
}

void TTaskList::DestroyAll() {
    if (mInPass) {
        for (TTask* t : mTasks) {
            // A task already orphaned in this pass belongs to whoever took it back.
            if (Has(mPendingOrphans, t)) continue;
            // A pending orphan is passed over for the rest of the pass; the second list has it
            // deleted afterwards.
            mPendingOrphans.push_back(t);
            if (!Has(mPendingDestroys, t)) mPendingDestroys.push_back(t);
        }
        return;
    }
    std::list<TTask*> doomed;
    for (TTask* t : mTasks)
        if (!Has(mPendingOrphans, t)) doomed.push_back(t);
    for (TTask* t : mPendingDestroys)
        if (!Has(doomed, t)) doomed.push_back(t);
    // Emptied before the first delete, so a task's destructor that asks this list finds no dying
    // tasks in it.
    mTasks.clear();
    mPendingOrphans.clear();
    mPendingDestroys.clear();
    for (TTask* t : doomed) delete t;
}

void TTaskList::DoAll(TTask::ETaskContext ctx) {
    mInPass = true;
    for (auto it = mTasks.begin(); it != mTasks.end();) {
        auto next = std::next(it);
        TTask* task = *it;
        if (!Has(mPendingOrphans, task) && task->Ready(ctx) && !task->DoTask()) {
            mTasks.erase(it);
            // The task may have been put in the pending lists while it ran; its pointer must not
            // outlive it there.
            mPendingOrphans.remove(task);
            mPendingDestroys.remove(task);
            delete task;
        }
        it = next;
    }
    mInPass = false;
    if (!mPendingOrphans.empty()) {
        std::list<TTask*> orphans;
        orphans.swap(mPendingOrphans);
        for (TTask* t : orphans) mTasks.remove(t);
    }
    if (!mPendingDestroys.empty()) {
        std::list<TTask*> doomed;
        doomed.swap(mPendingDestroys);
        for (TTask* t : doomed) {
            mTasks.remove(t);
            delete t;
        }
    }
}

// mReadyTime is declared before mClock, so it is set in the body, where Now() can already read
// mClock.
TAnimTask::TAnimTask(TClock* clock) : mClock(clock) { mReadyTime = Now(); }

uint32_t TAnimTask::Now() const { return mClock ? mClock->GetTime() : TPlatform::Timer(); }

void TAnimTask::SetDelay(unsigned ms, bool repeat, bool restartFromNow, bool catchUp) {
    mRestartFromNow = restartFromNow;
    mCatchUp = catchUp;
    // Counting from the old ready time keeps a late call from shifting the rhythm: ready at 1000,
    // called at 1007 with 50, gives 1050.
    if (!restartFromNow && mReadyTime != kStopped)
        mReadyTime += ms;
    else
        mReadyTime = Now() + ms;
    mPeriod = repeat ? ms : 0;
}

int TAnimTask::GetTimeUntilReady() const {
    if (mReadyTime == kStopped) return -1;
    return static_cast<int32_t>(Now() - mReadyTime);
}

void TAnimTask::SetClock(TClock* clock) {
    if (mReadyTime == kStopped) {
        mClock = clock;
        return;
    }
    // The distance to the ready time is carried over: ready at 1200 with the old clock at 1000
    // becomes 250 when the new clock shows 50.
    uint32_t remaining = mReadyTime - Now();
    mClock = clock;
    mReadyTime = Now() + remaining;
}

bool TAnimTask::Ready(ETaskContext ctx) {
    if (ctx == kTaskContextDraw || mReadyTime == kStopped) return false;
    return static_cast<int32_t>(Now() - mReadyTime) >= 0;
}

int TAnimTask::MsUntilReady() const {
    if (mReadyTime == kStopped) return kNever;
    int32_t ahead = static_cast<int32_t>(mReadyTime - Now());
    if (ahead > 0) return ahead;
    return mFramePaced ? kNextFrame : 0;
}

bool TAnimTask::DoTask() {
    uint32_t now = Now();
    // More than a second late: drop the backlog instead of catching up.
    if (static_cast<int32_t>(now - mReadyTime) >= 1001) mReadyTime = now;
    // The next ready time is set before Animate runs, so that a Pause or SetDelay made inside
    // Animate stands.
    if (mRestartFromNow) {
        mReadyTime = now + mPeriod;
        return Animate();
    }
    mReadyTime += mPeriod;
    if (!Animate()) return false;
    // With period 20, ready time 100 and now 150, Animate runs three times and the ready time ends
    // at 160. The conditions are tested anew each round because Animate may have stopped or
    // rescheduled the task.
    while (mCatchUp && mPeriod != 0 && mReadyTime != kStopped && static_cast<int32_t>(now - mReadyTime) > 0) {
        if (mRestartFromNow) {
            mReadyTime = now + mPeriod;
            return Animate();
        }
        mReadyTime += mPeriod;
        if (!Animate()) return false;
    }
    return true;
}

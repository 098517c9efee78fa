#pragma once
// Tasks: small objects run in passes by a task list. A task may adopt, orphan or destroy
// tasks of its own list (itself included) during a pass; the list defers those changes
// to the end of the pass.

#include <climits>
#include <cstdint>
#include <cstddef>
#include <list>

class TClock;

class TTask {
public:
    enum ETaskContext { kTaskContextIdle = 0, kTaskContextDraw = 1 };
    // What MsUntilReady gives for a task ready at every pass, for one that is due and runs
    // with the next frame (an animation, paced to the display), and for one that waits for
    // something other than time.
    static constexpr int kEveryPass = -1;
    static constexpr int kNextFrame = -2;
    static constexpr int kNever = INT_MAX;
    virtual ~TTask() = default;
    virtual bool Ready(ETaskContext) { return true; }
    // Milliseconds until the task is next ready for an idle pass (0: now); the event loop
    // sleeps no longer than that.
    virtual int MsUntilReady() const { return kEveryPass; }
    // false: the task is finished and its list deletes it.
    virtual bool DoTask() = 0;
};

class TTaskList {
public:
    TTaskList() = default;
    ~TTaskList();
    TTaskList(const TTaskList&) = delete;
    TTaskList& operator=(const TTaskList&) = delete;

    void AdoptTask(TTask* task);
    // Takes a task back without deleting it; false when it is not in the list. During a
    // pass the removal happens at the end of the pass (and cancels a pending destruction).
    bool OrphanTask(TTask* task);
    void DestroyAll();
    void DoAll(TTask::ETaskContext ctx);

    bool Contains(TTask* task) const;
    // The soonest MsUntilReady of the tasks (kNever for none); a task ready at every pass
    // or due with the next frame counts as `nextFrame` (the time until the next frame), one
    // due now that is no animation (a script polling for messages) as `polling`.
    int MsUntilReady(int nextFrame, int polling = 0) const;
    size_t Size() const { return mTasks.size(); }
    bool InPass() const { return mInPass; }

private:
    static bool Has(const std::list<TTask*>& l, TTask* t);
    void DeleteTask(TTask* task);

    bool mInPass = false;
    std::list<TTask*> mTasks;
    std::list<TTask*> mPendingOrphans;
    std::list<TTask*> mPendingDestroys;
};

// A task driven by a millisecond clock: ready when the clock reaches its ready time,
// optionally repeating with a period, skipping or catching up missed periods.
class TAnimTask : public TTask {
public:
    static constexpr uint32_t kStopped = 0xFFFFFFFFu;

    explicit TAnimTask(TClock* clock = nullptr);
    // A frame-paced task that is due reports kNextFrame instead of 0: it animates something
    // on screen, so the loop wakes it with the next frame. Without it a due task reports 0,
    // which the loop treats as a script polling for messages (see TPlatformData).
    void SetFramePaced(bool paced) { mFramePaced = paced; }
    bool IsFramePaced() const { return mFramePaced; }
    void SetDelay(unsigned ms, bool repeat = false, bool restartFromNow = false, bool catchUp = false);
    void Pause() { mReadyTime = kStopped; }
    bool IsStopped() const { return mReadyTime == kStopped; }
    // -1 when stopped (see IsStopped: -1 is also "1 ms before ready"); else now - ready time.
    int GetTimeUntilReady() const;
    void SetClock(TClock* clock);
    TClock* GetClock() const { return mClock; }

    bool Ready(ETaskContext ctx) override;
    int MsUntilReady() const override;
    bool DoTask() override;
    virtual bool Animate() = 0;

protected:
    uint32_t Now() const;

    uint32_t mReadyTime;
    uint32_t mPeriod = 0;
    bool mRestartFromNow = false;
    bool mCatchUp = false;
    bool mFramePaced = false;
    TClock* mClock;
};

/*
 * Drives TTaskList and TAnimTask by hand, with a fake timer in place of real time. Probe tasks
 * carry a callback that changes the list in the middle of a pass, and their counters show that a
 * task is deleted exactly once, or not at all after OrphanTask has handed it back. The animation
 * tests move the clock and check when Ready turns true and where DoTask puts the next ready time.
 * TClock is tested last, on the same fake timer.
 */
#include "core/foundation/task.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/foundation/clock.h"
#include "support/test_support.h"

namespace {
// A task that runs a callback and counts its runs and deletions.
struct Probe : TTask {
    std::function<bool()> body;
    // The counters belong to the test and have to outlive the task, because the destructor still
    // writes to one of them.
    int* runs;
    int* deletions;
    Probe(int* r, int* d, std::function<bool()> b = [] { return true; }) : body(b), runs(r), deletions(d) {}
    ~Probe() override { ++*deletions; }
    bool DoTask() override {
        ++*runs;
        return body();
    }
};

struct Steps : TAnimTask {
    int steps = 0;
    using TAnimTask::TAnimTask;
    bool Animate() override {
        ++steps;
        return true;
    }
    uint32_t ReadyTime() const { return mReadyTime; }
};
}  // namespace

TEST(TaskList, FinishedTaskIsDeletedOnce) {
    TTaskList list;
    int runs = 0, dels = 0;
    list.AdoptTask(new Probe(&runs, &dels, [] { return false; }));
    list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dels, 1);
    EXPECT_EQ(list.Size(), 0u);
}

TEST(TaskList, DestroyAllDuringPassDeletesEveryTaskOnce) {
    TTaskList list;
    int runs[3] = {}, dels[3] = {};
    list.AdoptTask(new Probe(&runs[0], &dels[0]));
    // The closure is stored in the running task, so its deletion has to wait until the body has
    // returned; destroying the task at once would free the captures in use.
    list.AdoptTask(new Probe(&runs[1], &dels[1], [&] {
        list.DestroyAll();
        list.DestroyAll();  // twice: still one deletion each
        return false;
    }));
    list.AdoptTask(new Probe(&runs[2], &dels[2]));
    list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(runs[2], 0);  // tasks after the caller are not run
    for (int d : dels) EXPECT_EQ(d, 1);
    EXPECT_EQ(list.Size(), 0u);
}

TEST(TaskList, OrphanDuringPassSurvivesDestroyAll) {
    TTaskList list;
    int runs = 0, dels = 0, oRuns = 0, oDels = 0;
    Probe* kept = new Probe(&oRuns, &oDels);
    list.AdoptTask(new Probe(&runs, &dels, [&] {
        EXPECT_TRUE(list.OrphanTask(kept));
        list.DestroyAll();
        return true;
    }));
    list.AdoptTask(kept);
    list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(dels, 1);
    EXPECT_EQ(oDels, 0);  // its owner took it back
    EXPECT_EQ(oRuns, 0);
    EXPECT_EQ(list.Size(), 0u);
    delete kept;
}

TEST(TaskList, OrphanAfterDestroyAllInPassCancelsDeletion) {
    TTaskList list;
    int runs = 0, dels = 0, oRuns = 0, oDels = 0;
    Probe* kept = new Probe(&oRuns, &oDels);
    list.AdoptTask(new Probe(&runs, &dels, [&] {
        // The reverse order of the test above: the tasks are already condemned, yet OrphanTask has
        // to find this one and take it off the pending deletions.
        list.DestroyAll();
        EXPECT_TRUE(list.OrphanTask(kept));
        return true;
    }));
    list.AdoptTask(kept);
    list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(oDels, 0);
    EXPECT_EQ(dels, 1);
    delete kept;
}

TEST(TaskList, OrphanRunningTaskAndUnknownTask) {
    TTaskList list;
    int runs = 0, dels = 0;
    Probe* self = nullptr;
    self = new Probe(&runs, &dels, [&] {
        EXPECT_TRUE(list.OrphanTask(self));
        return true;
    });
    list.AdoptTask(self);
    list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(dels, 0);
    EXPECT_FALSE(list.Contains(self));
    EXPECT_FALSE(list.OrphanTask(self));
    delete self;
}

TEST(TaskList, AdoptionDuringPass) {
    int runs[4] = {}, dels[4] = {};
    {
        // Adopted by a task that is not the last: runs in the same pass.
        TTaskList list;
        list.AdoptTask(new Probe(&runs[0], &dels[0], [&] {
            // DoTask counts before it calls the body, so the first run sees 1 and later runs adopt
            // nothing more.
            if (runs[0] == 1) list.AdoptTask(new Probe(&runs[1], &dels[1]));
            return true;
        }));
        list.AdoptTask(new Probe(&runs[2], &dels[2]));
        list.DoAll(TTask::kTaskContextIdle);
        EXPECT_EQ(runs[1], 1);
    }
    {
        // Adopted by the last task: first runs in the next pass.
        int r = 0, d = 0;
        TTaskList list;
        list.AdoptTask(new Probe(&r, &d, [&] {
            if (r == 1) list.AdoptTask(new Probe(&runs[3], &dels[3]));
            return true;
        }));
        list.DoAll(TTask::kTaskContextIdle);
        EXPECT_EQ(runs[3], 0);
        list.DoAll(TTask::kTaskContextIdle);
        EXPECT_EQ(runs[3], 1);
    }
    // Both lists are gone here, so this also checks that a list's destructor deletes the tasks it
    // still holds.
    for (int d : dels) EXPECT_EQ(d, 1);
}

TEST(AnimTask, CatchUpAndBacklog) {
    // With a period of 100 and a pass 350 late, catching up runs the steps due at 0, 100, 200 and
    // 300 and leaves the next at 400, 50 ahead. Without it one step runs and the next is due at
    // 100, which is 250 ago. At 1001 late the backlog is dropped and the schedule restarts from
    // now.
    struct Case {
        uint32_t late;
        bool catchUp;
        int steps;
        int32_t dueAfterNow;  // ready time minus now after the pass
    } cases[] = {
        {350, true, 4, 50},
        {350, false, 1, -250},
        {1001, true, 1, 100},
        {0, true, 1, 100},
    };
    for (const auto& c : cases) {
        kxtest::FakeTimer clock(5000);
        Steps t;
        t.SetDelay(100, true, false, c.catchUp);
        clock.now = t.ReadyTime() + c.late;
        ASSERT_TRUE(t.Ready(TTask::kTaskContextIdle));
        EXPECT_TRUE(t.DoTask());
        EXPECT_EQ(t.steps, c.steps) << c.late << " " << c.catchUp;
        EXPECT_EQ(static_cast<int32_t>(t.ReadyTime() - clock.now), c.dueAfterNow) << c.late;
    }
}

TEST(AnimTask, PeriodZeroRunsEveryPass) {
    kxtest::FakeTimer clock;
    TTaskList list;
    Steps* t = new Steps();
    list.AdoptTask(t);
    for (int i = 0; i < 3; ++i) list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(t->steps, 3);
    EXPECT_FALSE(t->Ready(TTask::kTaskContextDraw));
}

TEST(AnimTask, FiresAcrossTheCounterWrap) {
    kxtest::FakeTimer clock(0xFFFFFFF0u);
    Steps t;
    t.SetDelay(32);  // ready time wraps to 0x10
    // A plain comparison would call 0xFFFFFFF0 later than 0x10 and fire at once; taken as a signed
    // difference, now minus ready is -32, so 32 ms remain.
    EXPECT_FALSE(t.Ready(TTask::kTaskContextIdle));
    clock.now = 0x0F;
    EXPECT_FALSE(t.Ready(TTask::kTaskContextIdle));
    clock.now = 0x10;
    EXPECT_TRUE(t.Ready(TTask::kTaskContextIdle));
}

TEST(AnimTask, PauseAndStoppedQuery) {
    kxtest::FakeTimer clock;
    Steps t;
    t.SetDelay(10);
    clock.Advance(9);
    EXPECT_EQ(t.GetTimeUntilReady(), -1);  // 1 ms before ready...
    EXPECT_FALSE(t.IsStopped());           // ...is not stopped
    t.Pause();
    EXPECT_TRUE(t.IsStopped());
    clock.Advance(1000);
    EXPECT_FALSE(t.Ready(TTask::kTaskContextIdle));
    t.SetDelay(0);
    EXPECT_TRUE(t.Ready(TTask::kTaskContextIdle));
}

TEST(AnimTask, SetClockKeepsTheSchedule) {
    kxtest::FakeTimer timer;
    TClock c;
    c.Start();
    timer.Advance(500);
    Steps t;  // on the platform timer
    t.SetDelay(40);
    t.SetClock(&c);
    // The time left is carried over, not the raw ready time, since the two clocks need not read
    // the same.
    EXPECT_EQ(t.GetTimeUntilReady(), -40);
    c.Pause();
    timer.Advance(100);
    EXPECT_FALSE(t.Ready(TTask::kTaskContextIdle));  // the clock is frozen
}

TEST(Clock, PauseResumeReset) {
    kxtest::FakeTimer timer;
    TClock c;
    EXPECT_EQ(c.GetTime(), 0u);
    c.Start();
    timer.Advance(100);
    // Pause tells whether the clock was already paused.
    EXPECT_FALSE(c.Pause());
    EXPECT_TRUE(c.Pause());
    timer.Advance(500);
    c.Start();
    timer.Advance(50);
    // 100 before the pause plus 50 after it; the 500 in between do not count.
    EXPECT_EQ(c.GetTime(), 150u);
    c.Reset();
    EXPECT_EQ(c.GetTime(), 0u);
    // Reset also stops the clock, so time passing before the next Start adds nothing.
    timer.Advance(70);
    EXPECT_EQ(c.GetTime(), 0u);
    c.Start();
    timer.Advance(5);
    EXPECT_EQ(c.GetTime(), 5u);
}

/*
 * Keeps a private high-score table on a background thread and passes work and results across one
 * mutex. Callers queue changes and combine job bits; the thread takes both as one batch, releases
 * the mutex while it works on the table, then publishes a copy of the rows for collection.
 * Stopping sets a flag and joins the thread, which first does a last save that is still pending.
 */
#include "game/hiddenobject/highscoreworker.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <utility>

HighScoreWorker::HighScoreWorker(const HighScoreManager& game) {
    mTable.mScoreLimit = game.mScoreLimit;
    mTable.mLockWaitMs = game.mLockWaitMs;
    // Where the files are is found here, on the calling thread: the virtual names are the
    // main thread's.
    mTable.FindFiles();
    mTable.mOnWorker = true;
    mTable.mGiveUp = &mGiveUp;
    // Started after the table is set up, since from here on the table belongs to the thread.
    mThread = std::thread([this] {
        pthread_setname_np(pthread_self(), "fh-high-scores");
        Run();
    });
}

HighScoreWorker::~HighScoreWorker() { Stop(true); }

void HighScoreWorker::Hand(const HighScoreManager::Change& change) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping) return;
    HighScoreManager::Change own = change;
    own.name = Own(change.name);
    own.newName = Own(change.newName);
    // No wake-up here: the change waits for the next Ask, whose batch takes it along.
    mHanded.push_back(std::move(own));
}

void HighScoreWorker::Ask(unsigned jobs) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping) return;
    mJobs |= jobs;
    mAsked.notify_one();
}

bool HighScoreWorker::Take(Rows* rows) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mFresh) return false;
    *rows = mRows;
    // The assignment above may leave both sides on one buffer, so the names are replaced by own
    // copies while the mutex still keeps the thread away from mRows.
    for (str& name : rows->names) name = Own(name);
    rows->untold = Own(mRows.untold);
    mRows.untold = str();
    mFresh = false;
    return true;
}

bool HighScoreWorker::Finish(int waitMs) {
    const Clock::time_point by = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStopping) return false;
        mLastSaveBy = by;
        mJobs |= kLastSave;
        mAsked.notify_one();
        done = mDone.wait_until(lock, by, [this] { return mLastSaveDone; });
    }
    // A save still waiting for the lock (the last, or one before it) gives up now; the last
    // save is still tried once.
    Stop(!done);
    return done;
}

void HighScoreWorker::Stop(bool giveUp) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        // Without the last save asked for, nothing more is done.
        if (!(mJobs & kLastSave)) mJobs = 0;
        if (giveUp) mGiveUp = true;
        mAsked.notify_one();
    }
    if (mThread.joinable()) mThread.join();
}

void HighScoreWorker::Run() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mAsked.wait(lock, [this] { return mJobs != 0 || mStopping; });
        // Tested instead of mStopping, so that a last save still pending when Stop was called is
        // done before the loop ends.
        if (mJobs == 0) return;
        const unsigned jobs = std::exchange(mJobs, 0u);
        std::vector<HighScoreManager::Change> changes;
        changes.swap(mHanded);
        const Clock::time_point by = mLastSaveBy;
        lock.unlock();
        Do(jobs, changes, by);
        lock.lock();
        for (int r = 0; r < HighScoreManager::kRows; ++r) {
            mRows.names[r] = Own(mTable.mNames[r]);
            mRows.scores[r] = mTable.mScores[r];
        }
        memcpy(mRows.padding, mTable.mPadding, sizeof mRows.padding);
        if (!changes.empty()) mRows.lastChange = changes.back().number;
        if (mRows.untold.empty()) mRows.untold = Own(mTable.mUntold);
        mTable.mUntold = str();
        mFresh = true;
        if (jobs & kLastSave) {
            mLastSaveDone = true;
            mDone.notify_all();
        }
    }
}

void HighScoreWorker::Do(unsigned jobs, const std::vector<HighScoreManager::Change>& changes,
                         Clock::time_point lastSaveBy) {
    for (const HighScoreManager::Change& change : changes) {
        if (change.newName.empty()) mTable.LogScoreFor(change.name, change.score);
        else mTable.ChangeUserName(change.name, change.newName);
    }
    if (jobs & kRead) mTable.Init();
    // One of the three runs, the strongest asked for: kSave with kRefresh (2 | 4 = 6) just saves.
    if (jobs & kLastSave) {
        // The changes and a read have used part of the wait: 500 ms given and 120 spent leave 380,
        // and a passed deadline gives 0.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastSaveBy - Clock::now()).count();
        mTable.SaveWaiting(static_cast<int>(std::max<long long>(0, left)));
    } else if (jobs & kSave) {
        mTable.SaveIfChanged();
    } else if (jobs & kRefresh) {
        mTable.Refresh();
    }
}

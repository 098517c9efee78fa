#pragma once
// HighScoreWorker: the thread that reads and writes the high-score file for the game's table
// (HighScoreManager::StartWorker), so that no frame waits for the common folder: another
// account may hold the table's lock for as long as it likes, and the folder may be slow.
//
// The thread has a table of its own, which no other thread touches: it reads the file into
// it, enters the changes the game's table hands over (a score, a renamed player, in the order
// they were made) and writes it, with the lock, as HighScoreManager always does (a change
// not yet written stays, and is written at the next save). The game's table asks for jobs;
// jobs asked while the thread is busy are done together when it is free, with every change
// handed over by then. After each job the thread leaves its rows for the game's table to take
// (Take), with the number of the last change they hold and a failed save to tell.
//
// The last save (Finish, at quit) is waited for a bounded time; then the thread is told to
// stop, a wait for the lock still going on gives up, and the thread is joined. The
// destructor does the same without a last save.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "game/hiddenobject/highscoremanager.h"

class HighScoreWorker {
public:
    enum EJob : unsigned { kRead = 1, kSave = 2, kRefresh = 4, kLastSave = 8 };

    // The rows of the thread's table after a job.
    struct Rows {
        str names[HighScoreManager::kRows];
        int32_t scores[HighScoreManager::kRows] = {};
        uint8_t padding[2] = {};
        unsigned long lastChange = 0;  // the number of the last change handed over they hold
        str untold;                    // a save that failed, for the player to be told
    };

    // The thread's table takes the game table's score limit and wait for the lock, and the
    // file's locations are found (on the calling thread); the thread starts.
    explicit HighScoreWorker(const HighScoreManager& game);
    ~HighScoreWorker();
    HighScoreWorker(const HighScoreWorker&) = delete;
    HighScoreWorker& operator=(const HighScoreWorker&) = delete;

    // A copy of a text that shares no buffer with it: str counts the sharers of a buffer
    // without atomics, so no str crosses between the threads but as such a copy.
    static str Own(const str& text) { return str(text.c_str(), text.length()); }

    // A change made in the game's table, entered at the start of the next job.
    void Hand(const HighScoreManager::Change& change);
    // Asks for jobs (EJob bits); nothing once the thread was told to stop.
    void Ask(unsigned jobs);
    // The rows after the latest job, once each; false when no job ended since.
    bool Take(Rows* rows);
    // The last save, waiting for the lock at most until `waitMs` have passed since the call;
    // then the thread stops and is joined. True when the save was done in that time.
    bool Finish(int waitMs);

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    // Does the jobs with the changes on the thread's table; under no lock of this object.
    void Do(unsigned jobs, const std::vector<HighScoreManager::Change>& changes, Clock::time_point lastSaveBy);
    void Stop(bool giveUp);

    HighScoreManager mTable;  // the thread's alone
    std::atomic<bool> mGiveUp{false};

    std::mutex mMutex;  // guards what follows
    std::condition_variable mAsked, mDone;
    unsigned mJobs = 0;
    std::vector<HighScoreManager::Change> mHanded;
    bool mStopping = false;
    bool mLastSaveDone = false;
    Clock::time_point mLastSaveBy;
    Rows mRows;
    bool mFresh = false;  // mRows were not taken yet
    std::thread mThread;
};

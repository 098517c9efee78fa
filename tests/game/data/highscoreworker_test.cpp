#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "data_fixture.h"
#include "game/hiddenobject/highscoreworker.h"
#include "game/shell/playernotice.h"

namespace {

using datatest::DiskTable;
using datatest::Rows;
using datatest::Table;

// The game's table with its worker thread, on a file another program may lock.
struct HighScoreWorkerTest : datatest::SharedTableFixture {
    int other = -1;  // another program's hold on the lock

    void TearDown() override {
        FreeLock();
        SharedTableFixture::TearDown();
    }
    void HoldLock() {
        other = open(CommonFile("highscores.txt.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX), 0);
    }
    void FreeLock() {
        if (other >= 0) close(other);
        other = -1;
    }
    // Takes the worker's results, as the main loop does, until `done` holds (five minutes at
    // most: a slow machine makes the test slower, not red).
    bool UpdateUntil(HighScoreManager& table, const std::function<bool()>& done) {
        return Until([&] { return done() || (table.Update(), done()); });
    }
    // Until the worker's rows of a job come (those of the jobs before were taken).
    bool NextRows(HighScoreManager& table) {
        return Until([&] { return table.Update(); });
    }
    static bool Until(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// While another program holds the lock, saves are asked and the calls return with the
// scores shown; the worker waits. Changes made meanwhile are handed over and every one of
// them is written, entered into the file as it is once the lock is free (another copy wrote
// it meanwhile), in one table.
TEST_F(HighScoreWorkerTest, SavesWaitingForTheLockAreMergedIntoTheFileAsItIsThen) {
    Seed({{"Bob", 230}});
    HighScoreManager table;
    table.SetLockWait(60 * 1000);  // the worker waits a minute: no caller could
    table.StartWorker();
    table.Init();
    ASSERT_TRUE(UpdateUntil(table, [&] { return Table(table) == Rows{{"Bob", 230}}; })) << log.Joined();

    HoldLock();
    table.LogScoreFor("Ann", 200);
    table.SaveIfChanged();  // a room's end
    table.LogScoreFor("Ann", 250);
    table.LogScoreFor("Cy", 100);
    table.SaveIfChanged();
    table.Refresh();  // the high-score window
    EXPECT_EQ(Table(table), (Rows{{"Ann", 250}, {"Bob", 230}, {"Cy", 100}})) << "shown at once";
    // Another copy of the game, which held the lock, wrote its score.
    HighScoreManager another;
    another.LogScoreFor("Dee", 300);
    another.LogScoreFor("Bob", 230);
    uint8_t bytes[HighScoreManager::kFileSize];
    another.Encode(bytes);
    dir.Write("common/highscores.txt", std::vector<uint8_t>(bytes, bytes + sizeof bytes));
    EXPECT_EQ(DiskTable(File()), (Rows{{"Dee", 300}, {"Bob", 230}}));
    FreeLock();

    const Rows all{{"Dee", 300}, {"Ann", 250}, {"Bob", 230}, {"Cy", 100}};
    EXPECT_TRUE(UpdateUntil(table, [&] { return DiskTable(File()) == all && Table(table) == all; }))
        << "on the disk: " << ::testing::PrintToString(DiskTable(File())) << log.Joined();
    table.Save();
    EXPECT_EQ(DiskTable(File()), all);
}

// A read asked for (the high-score window) leaves the rows shown as they are until it is
// done; then they are the file's, with the changes not yet written entered again.
TEST_F(HighScoreWorkerTest, TheWindowShowsWhatIsKnownUntilTheReadIsDone) {
    Seed({{"Bob", 230}});
    HighScoreManager table;
    table.StartWorker();
    table.Init();
    EXPECT_EQ(Table(table), Rows{}) << "the start does not wait for the file";
    ASSERT_TRUE(UpdateUntil(table, [&] { return !Table(table).empty(); }));
    table.LogScoreFor("Ann", 100);
    Seed({{"Eve", 500}});
    table.Refresh();
    EXPECT_EQ(Table(table), (Rows{{"Bob", 230}, {"Ann", 100}}));
    EXPECT_TRUE(UpdateUntil(table, [&] { return Table(table) == Rows{{"Eve", 500}, {"Bob", 230}, {"Ann", 100}}; }))
        << ::testing::PrintToString(Table(table));
    table.Save();
    EXPECT_EQ(DiskTable(File()), (Rows{{"Eve", 500}, {"Bob", 230}, {"Ann", 100}}));
}

// Started while another program holds the lock, the game goes on with an empty table; the
// worker reads the file once the lock is free (within its wait) and the rows come, with the
// scores made meanwhile.
TEST_F(HighScoreWorkerTest, AStartUnderAHeldLockShowsTheFileOnceTheLockIsFree) {
    Seed({{"Bob", 230}});
    HoldLock();
    HighScoreManager table;
    table.SetLockWait(60 * 1000);
    table.StartWorker();
    table.Init();
    table.LogScoreFor("Ann", 100);
    table.Refresh();
    EXPECT_EQ(Table(table), (Rows{{"Ann", 100}}));
    FreeLock();
    EXPECT_TRUE(UpdateUntil(table, [&] { return Table(table) == Rows{{"Bob", 230}, {"Ann", 100}}; }))
        << ::testing::PrintToString(Table(table));
    table.Save();
    EXPECT_EQ(DiskTable(File()), (Rows{{"Bob", 230}, {"Ann", 100}}));
}

// The save at quit waits for the lock a bounded time, and a wait of the worker's still going
// on gives up: the game ends. The scores stay in memory; nothing is written under another's
// lock, and no later save is done.
TEST_F(HighScoreWorkerTest, TheSaveAtQuitIsBounded) {
    Seed({{"Bob", 230}});
    const std::string seeded = kxtest::ReadFile(File());
    HoldLock();
    HighScoreManager game;
    game.SetLockWait(60 * 1000);
    HighScoreWorker worker(game);
    worker.Ask(HighScoreWorker::kRead);  // waits the minute for the lock
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(worker.Finish(50));
    // Far less than the minute the read was waiting: the wait gave up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    HighScoreManager table;
    table.SetLockWait(50);
    table.StartWorker();
    table.Init();
    table.LogScoreFor("Ann", 200);
    table.SaveIfChanged();
    table.Save();
    EXPECT_EQ(Table(table), (Rows{{"Ann", 200}})) << "kept in memory";
    FreeLock();
    table.SaveIfChanged();
    table.Refresh();
    EXPECT_FALSE(table.Update());
    EXPECT_EQ(kxtest::ReadFile(File()), seeded);
    int said = 0;
    for (const std::string& line : log.Lines()) said += line.find("held by another program") != std::string::npos;
    EXPECT_EQ(said, 2) << "once for each table" << log.Joined();
}

// A save the worker could not write is told to the player from the frame thread, once; the
// scores are written at the next save that can.
TEST_F(HighScoreWorkerTest, AFailedSaveIsToldOnceFromTheFrameThread) {
    PlayerNotice::Reset();
    HighScoreManager table;
    table.StartWorker();
    table.Init();
    ASSERT_TRUE(UpdateUntil(table, [&] { return std::filesystem::exists(File()); }));
    {
        kxtest::NoFileGrowth full;
        table.LogScoreFor("Ann", 42);
        table.SaveIfChanged();
        EXPECT_TRUE(UpdateUntil(table, [] { return PlayerNotice::Pending(PlayerNotice::kScoresNotSaved); }));
        table.LogScoreFor("Ann", 43);
        table.SaveIfChanged();
        // The worker's rows come when its save is done (the job before was taken).
        EXPECT_TRUE(NextRows(table));
    }
    int failed = 0;
    for (const std::string& line : log.Lines()) failed += line.find("could not be written: File too large") != std::string::npos;
    EXPECT_EQ(failed, 2) << log.Joined();
    str text;
    PlayerNotice::EKind kind;
    int told = 0;
    while (PlayerNotice::Take(&kind, &text)) told += kind == PlayerNotice::kScoresNotSaved;
    EXPECT_EQ(told, 1);
    table.SaveIfChanged();
    EXPECT_TRUE(UpdateUntil(table, [&] { return DiskTable(File()) == Rows{{"Ann", 43}}; })) << log.Joined();
    table.Save();
    PlayerNotice::Reset();
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/shell/instancelock.h"
#include "support/test_support.h"

namespace {

// The player folder is the player's own, but what lies at "fernhollow.lock" is not trusted:
// a link there is neither followed nor its target made, nothing that would block is waited
// on, and a second name of another file is left alone. The game then runs without the lock.
TEST(InstanceLockTest, OnlyAPlainFileOfItsOwnIsLocked) {
    kxtest::TempDir dir;
    const std::string lockFile = dir / "fernhollow.lock";
    const std::string missing = dir / "made-by-the-game";
    const std::string players = dir.Write("notes.txt", "the player's notes");
    struct Case {
        const char* what;
        int (*plant)(const std::string& at, const std::string& missing, const std::string& players);
    };
    const Case cases[] = {
        {"a link to nowhere", [](auto& at, auto& to, auto&) { return symlink(to.c_str(), at.c_str()); }},
        {"a link to the player's file", [](auto& at, auto&, auto& to) { return symlink(to.c_str(), at.c_str()); }},
        {"a second name of the player's file", [](auto& at, auto&, auto& to) { return link(to.c_str(), at.c_str()); }},
        {"a pipe", [](auto& at, auto&, auto&) { return mkfifo(at.c_str(), 0600); }},
        {"a folder", [](auto& at, auto&, auto&) { return mkdir(at.c_str(), 0700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(lockFile);
        ASSERT_EQ(c.plant(lockFile, missing, players), 0) << strerror(errno);
        kxtest::DbgCapture log;
        InstanceLock lock;
        EXPECT_EQ(lock.Acquire(dir.Path().c_str()), InstanceLock::kNoLock);
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_EQ(kxtest::ReadFile(players), "the player's notes");
        EXPECT_TRUE(log.Contains("fernhollow.lock")) << log.Joined();
    }

    // A plain file (made when missing) is locked, and a second copy finds it held.
    std::filesystem::remove_all(lockFile);
    InstanceLock first, second;
    EXPECT_EQ(first.Acquire(dir.Path().c_str()), InstanceLock::kLocked);
    EXPECT_TRUE(std::filesystem::is_regular_file(lockFile));
    EXPECT_EQ(second.Acquire(dir.Path().c_str()), InstanceLock::kHeldElsewhere);
}

}  // namespace

// The game against a movie host that misbehaves (the stand-in host, told by its page what to
// do): it is served the asset tree and nothing else, its flood of requests or of log lines
// stays bounded, and each fault it makes is stopped with one line saying what it did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/platform/file.h"
#include "core/platform/pack_fixture.h"
#include "gtk/moviehost_fixture.h"

namespace {

using kxtest::MovieHostTest;

const char kMemory[] = "MEMORY";

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return std::stol(line.substr(6));
    return 0;
}

// The size the host got for each name it asked for (-1: none), from its log lines.
std::map<int, long> Answers(const kxtest::DbgCapture& log) {
    std::map<int, long> got;
    for (const std::string& line : log.Lines()) {
        int id = 0;
        long size = 0;
        size_t at = line.find("fake host: got ");
        if (at != std::string::npos && sscanf(line.c_str() + at, "fake host: got %d %ld", &id, &size) == 2) got[id] = size;
    }
    return got;
}

int CountLines(const kxtest::DbgCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
}

TEST_F(MovieHostTest, OnlyFilesOfTheAssetTreeAreServedToTheHost) {
    dir.Write("res/assets/Movies/x.swf", "SWF-BYTES");
    dir.Write("res/assets/movies.kxp", kxtest::MakePack({{"packed/p.swf", "PACKED"}}));
    std::string secret = dir.Write("secret/s.txt", "SECRET");
    dir.Write("user/prefs.dat", "PREFS");
    dir.Write("user/u.kxp", kxtest::MakePack({{"userpacked.swf", "USER"}}));
    dir.Write("common/highscores.txt", "HIGH");
    dir.Write("desktop/d.txt", "DESK");
    ASSERT_EQ(symlink(secret.c_str(), (dir.Path() / "res/assets/escape.txt").c_str()), 0);
    ASSERT_EQ(symlink((dir.Path() / "secret").c_str(), (dir.Path() / "res/assets/outside").c_str()), 0);
    // A file too large to be sent (sparse: it takes no room).
    std::filesystem::resize_file(dir.Write("res/assets/huge.swf", ""), (64u << 20) + 1);
    TFile::AddMemoryFile("memory.txt", kMemory, 6);
    TFile::ScanForResources();
    // Each of these is there for the game itself.
    for (const char* name : {"userpacked.swf", "user:prefs.dat", "escape.txt", "outside/s.txt", "memory.txt"})
        ASSERT_TRUE(TFile::Exists(name)) << name;

    const std::vector<std::pair<std::string, long>> cases = {
        {"Movies/x.swf", 9},
        {"packed/p.swf", 6},
        {"MOVIES/X.SWF", 9},
        {"::" + secret, -1},
        {"::/etc/passwd", -1},
        {"user:prefs.dat", -1},
        {"common:highscores.txt", -1},
        {"desktop:d.txt", -1},
        {"assets/::/etc/hostname", -1},
        {"Movies/../../../secret/s.txt", -1},
        {secret, -1},
        {"escape.txt", -1},
        {"outside/s.txt", -1},
        {"userpacked.swf", -1},
        {"memory.txt", -1},
        {"huge.swf", -1},
    };
    std::string page = "ask:";
    for (size_t i = 0; i < cases.size(); ++i) page += (i ? "\n" : "") + cases[i].first;
    auto window = Make();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Init()) << log.Joined();
    window->Show();
    window->LoadHTML(page);
    ASSERT_TRUE(Within([&] {
        window->Location();  // reads what the host says
        return Answers(log).size() == cases.size();
    })) << log.Joined();
    std::map<int, long> got = Answers(log);
    int refused = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[int(i) + 1], cases[i].second) << cases[i].first;
        refused += cases[i].second < 0;
    }
    // One line for each, and the host goes on being served.
    EXPECT_EQ(CountLines(log, "; refused"), refused) << log.Joined();
    EXPECT_TRUE(log.Contains("the movie host asked for huge.swf: it is larger than the 64 MB that can be sent"))
        << log.Joined();
    EXPECT_FALSE(window->IsDead());
}

// A host that asks for a large file again and again and never reads the answers: the queue
// stops at a few MB, the host is stopped with one line, and the game's memory stays put.
TEST_F(MovieHostTest, AHostThatDoesNotReadItsAnswersIsStoppedAndMemoryStaysBounded) {
    dir.Write("res/assets/Movies/big.swf", std::string(658 * 1024, 'b'));
    TFile::ScanForResources();
    auto window = Make();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Init()) << log.Joined();
    window->Show();
    long before = ResidentKb();
    window->LoadHTML("flood:Movies/big.swf:1000");
    ASSERT_TRUE(Within([&] { return window->IsDead(); })) << log.Joined();
    EXPECT_LT(ResidentKb() - before, 200 * 1024) << "kB more resident";
    EXPECT_EQ(CountLines(log, "the movie host did not read what it was sent"), 1) << log.Joined();
    EXPECT_TRUE(log.Contains("it is stopped and this movie is skipped")) << log.Joined();
    // As for a host that died: the next movie has a host again.
    ASSERT_TRUE(window->Init());
    EXPECT_TRUE(Within([&] { return Traced("start") == 2; }));
}

// 3,000 lines of 64 kB: a few dozen short lines reach the log, then one that counts the rest.
TEST_F(MovieHostTest, TheHostsLogLinesAreCutPrefixedAndRateLimited) {
    auto window = Make();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Init()) << log.Joined();
    window->LoadHTML("chatter:3000:65536");
    ASSERT_TRUE(Within([&] { return window->Location() == "kxmovie://host/chatted"; })) << window->Location();
    timer.Advance(1000);
    platform->GetTaskList()->DoAll(TTask::kTaskContextIdle);
    size_t bytes = 0;
    int hostLines = 0;
    for (const std::string& line : log.Lines()) {
        bytes += line.size();
        if (line.find("yyyy") == std::string::npos) continue;
        ++hostLines;
        EXPECT_EQ(line.compare(0, 12, "movie host: "), 0) << line.substr(0, 40);
        EXPECT_LE(line.size(), 12u + 300u + 3u);
    }
    EXPECT_EQ(hostLines, 50);
    EXPECT_LT(bytes, 64u * 1024u);
    EXPECT_TRUE(log.Contains("movie host: 2950 more lines dropped")) << log.Joined().substr(0, 2000);
}

// Faults of the host that the game survives anyway are each named in one line.
TEST_F(MovieHostTest, EachFaultOfTheHostIsNamedInOneLine) {
    const struct {
        const char* page;
        const char* said;
    } cases[] = {
        {"raw:ffffffff67", "the movie host sent a message of 4294967295 bytes, more than the 67108864 the channel takes"},
        {"raw:0100000467", "the movie host sent a message of 67108865 bytes, more than the 67108864 the channel takes"},
        {"raw:00000000", "the movie host sent a message without a kind (length 0)"},
        {"hang", "the movie host has not answered for 10 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        log.Clear();
        auto window = Make();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->Init()) << log.Joined();
        window->Show();
        ASSERT_TRUE(Within([&] {
            window->Location();
            return log.Contains("fake host: shown over window");
        })) << log.Joined();
        window->LoadHTML(c.page);
        ASSERT_TRUE(Within([&] {
            timer.Advance(500);  // the game's clock runs on: a hung host is found out by it
            return window->IsDead();
        })) << log.Joined();
        EXPECT_EQ(CountLines(log, c.said), 1) << log.Joined();
        EXPECT_EQ(CountLines(log, "it is stopped and this movie is skipped"), 1) << log.Joined();
        EXPECT_FALSE(log.Contains("the movie host has ended")) << log.Joined();
    }
}

}  // namespace

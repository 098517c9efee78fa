// The game's side of the movie host, against a stand-in host program that speaks the
// channel (fixtures/fakemoviehost.py), and the channel itself.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "core/platform/file.h"
#include "core/platform/flashhost.h"
#include "core/platform/moviehost.h"
#include "core/platform/movieprotocol.h"
#include "core/window/window_fixture.h"
#include "support/test_support.h"

namespace {

struct MovieHostTest : kxtest::WindowFixture {
    std::string trace;
    void SetUp() override {
        WindowFixture::SetUp();
        trace = (dir.Path() / "trace.txt").string();
        dir.Write("player/ruffle.js", "");
        setenv("KESTRELIX_RUFFLE_DIR", (dir.Path() / "player").c_str(), 1);
        setenv("KESTRELIX_MOVIE_HOST", KX_SOURCE_DIR "/tests/gtk/fixtures/fakemoviehost.py", 1);
        setenv("FAKE_HOST_TRACE", trace.c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"KESTRELIX_RUFFLE_DIR", "KESTRELIX_MOVIE_HOST", "FAKE_HOST_TRACE", "FAKE_HOST_MODE"})
            unsetenv(name);
        WindowFixture::TearDown();
    }
    std::unique_ptr<TFlashWindow> Make() {
        std::string why;
        std::unique_ptr<TFlashWindow> window(NewMovieHostWindow(&why));
        EXPECT_TRUE(window) << why;
        return window;
    }
    // Runs idle passes until the condition holds, for up to ten seconds of real time.
    template <class F>
    bool Within(F condition) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            platform->GetTaskList()->DoAll(TTask::kTaskContextIdle);
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // How many lines of the host's trace begin with `word`.
    int Traced(const std::string& word) {
        std::ifstream in(trace);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line.compare(0, word.size(), word) == 0;
        return n;
    }
};

TEST_F(MovieHostTest, TheHostIsServedItsAssetsAndLeavesAFewSecondsAfterItsLastMovie) {
    dir.Write("res/assets/Movies/x.swf", "SWF-BYTES");
    TFile::ScanForResources();
    auto window = Make();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Init()) << log.Joined();
    window->Show();
    window->LoadHTML("<html></html>");
    // The host asked for the movie by its name, got its nine bytes and said so as its address.
    EXPECT_TRUE(Within([&] { return window->Location() == "kxmovie://host/got/7/9"; })) << window->Location();
    EXPECT_FALSE(window->IsDead());
    EXPECT_TRUE(log.Contains("fake host: shown over window 0")) << log.Joined();
    std::vector<uint32_t> pixels;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(window->Snapshot(pixels, &w, &h));
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF102030u, 0xFF405060u}));

    // A movie following within a few seconds has the same host.
    window->Hide();
    timer.Advance(4000);
    platform->GetTaskList()->DoAll(TTask::kTaskContextIdle);
    ASSERT_TRUE(window->Init());
    window->Show();
    window->Hide();
    EXPECT_EQ(Traced("start"), 1);
    // Five seconds after the last one it leaves; the next movie starts it again.
    timer.Advance(5000);
    EXPECT_TRUE(Within([&] { return Traced("end") == 1; })) << "the host did not leave";
    EXPECT_TRUE(window->IsDead());
    ASSERT_TRUE(window->Init());
    EXPECT_EQ(Traced("start"), 2);
    EXPECT_FALSE(window->IsDead());
}

TEST_F(MovieHostTest, AHostThatEndsEndsItsMovieAndOneThatCannotStartIsSaidOnce) {
    auto window = Make();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Init()) << log.Joined();
    window->Show();
    window->LoadHTML("die");
    EXPECT_TRUE(Within([&] { return window->IsDead(); }));
    EXPECT_TRUE(log.Contains("movie window: the movie host has ended")) << log.Joined();
    // The next movie has a host again.
    ASSERT_TRUE(window->Init());
    EXPECT_FALSE(window->IsDead());
    EXPECT_EQ(Traced("start"), 2);

    setenv("FAKE_HOST_MODE", "fail", 1);
    auto failing = Make();
    ASSERT_TRUE(failing);
    EXPECT_FALSE(failing->Init());
    EXPECT_FALSE(failing->Init());
    EXPECT_EQ(Traced("start"), 3) << "a host that cannot start is not tried again";
    int said = 0;
    for (const std::string& line : log.Lines()) said += line.find("no display for the fake host; movies are skipped") != std::string::npos;
    EXPECT_EQ(said, 1) << log.Joined();
}

// A host slow to start does not keep a game that is asked to close.
TEST_F(MovieHostTest, AGameAskedToCloseDoesNotWaitForItsHost) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    setenv("FAKE_HOST_MODE", "mute", 1);
    auto window = Make();
    ASSERT_TRUE(window);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(window->Init());
    EXPECT_TRUE(log.Contains("the game is closing; this movie is skipped")) << log.Joined();
    EXPECT_EQ(SDL_HasEvent(SDL_QUIT), SDL_TRUE) << "the close request is left for the game";
    window.reset();
    EXPECT_EQ(Traced("end"), 1) << "the host was not told to leave";
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(MovieHostTest, WithoutThePlayersFilesNoHostIsStarted) {
    setenv("KESTRELIX_RUFFLE_DIR", (dir.Path() / "nowhere").c_str(), 1);
    auto window = Make();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->Init());
    EXPECT_TRUE(log.Contains("the movie player's files are missing")) << log.Joined();
    EXPECT_EQ(Traced("start"), 0);
}

// Messages of any size cross whole, however the socket cuts them, and a peer that sends a
// impossible length or goes away closes the channel.
TEST(MovieChannel, MessagesCrossWholeAndABrokenPeerClosesTheChannel) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    movie::TChannel game(ends[0]), host(ends[1]);
    std::string big(3 << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 4099) big[i] = char(i);
    game.Send(movie::kAsset, big);
    game.Send(movie::kShow, "42");
    game.Send(movie::kHide, "");
    std::vector<movie::TMessage> got;
    for (int i = 0; i < 1000 && got.size() < 3; ++i) {
        game.Flush();
        ASSERT_TRUE(host.Receive(&got));
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, movie::kAsset);
    EXPECT_TRUE(got[0].payload == big);
    EXPECT_EQ(got[1].payload, "42");
    EXPECT_EQ(got[2].kind, movie::kHide);
    EXPECT_EQ(got[2].payload, "");

    // A length of zero (no kind) is no message of ours.
    const char bad[] = {0, 0, 0, 0, 'x'};
    ASSERT_EQ(send(game.Fd(), bad, sizeof bad, 0), ssize_t(sizeof bad));
    got.clear();
    EXPECT_FALSE(host.Receive(&got));
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(host.Open());

    // The other end closing: what came before is still handed out.
    int more[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, more), 0);
    movie::TChannel a(more[0]), b(more[1]);
    a.Send(movie::kLog, "last words");
    a.Close();
    got.clear();
    EXPECT_FALSE(b.Receive(&got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, "last words");
    b.Send(movie::kLog, "nobody hears this");  // no signal, no error
    EXPECT_FALSE(b.Open());
}

}  // namespace

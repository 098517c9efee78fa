// The game's side of the movie host, against a stand-in host program that speaks the
// channel (fixtures/fakemoviehost.py), and the channel itself.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

#include "core/platform/file.h"
#include "core/platform/movieprotocol.h"
#include "gtk/moviehost_fixture.h"

namespace {

using kxtest::MovieHostTest;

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
    EXPECT_TRUE(Within([&] { return Traced("start") == 1; }));
    // Five seconds after the last one it leaves; the next movie starts it again.
    timer.Advance(5000);
    EXPECT_TRUE(Within([&] { return Traced("end") == 1; })) << "the host did not leave";
    EXPECT_TRUE(window->IsDead());
    ASSERT_TRUE(window->Init());
    EXPECT_TRUE(Within([&] { return Traced("start") == 2; }));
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
    EXPECT_TRUE(Within([&] { return Traced("start") == 2; }));

    setenv("FAKE_HOST_MODE", "fail", 1);
    auto failing = Make();
    ASSERT_TRUE(failing);
    // The host is started and not waited for; its refusal comes later.
    EXPECT_TRUE(failing->Init());
    EXPECT_TRUE(Within([&] { return failing->IsDead(); }));
    EXPECT_FALSE(failing->Init());
    EXPECT_FALSE(failing->Init());
    EXPECT_TRUE(Within([&] { return Traced("start") == 3; })) << "a host that cannot start is not tried again";
    int said = 0;
    for (const std::string& line : log.Lines()) said += line.find("no display for the fake host; movies are skipped") != std::string::npos;
    EXPECT_EQ(said, 1) << log.Joined();
}

// A host slow to answer is asked for one picture at a time: asked again while busy, it
// would answer every question at once, with pictures too large for the channel together.
TEST_F(MovieHostTest, AHostSlowToAnswerIsAskedForOnePictureAtATime) {
    auto window = Make();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Init()) << log.Joined();
    window->Show();
    window->LoadHTML("stall:8");  // less than the 10 s a host may leave a ping unanswered
    std::vector<uint32_t> pixels;
    unsigned w = 0, h = 0;
    EXPECT_FALSE(window->Snapshot(pixels, &w, &h));  // waits 5 s for its picture
    EXPECT_TRUE(Within([&] { return window->Snapshot(pixels, &w, &h); })) << log.Joined();
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF102030u, 0xFF405060u}));
    EXPECT_EQ(Traced("picture"), 1);
    EXPECT_TRUE(window->Snapshot(pixels, &w, &h));
    EXPECT_EQ(Traced("picture"), 2);
}

// A host that starts and never says it is ready keeps nothing waiting: its movie counts as
// playing (the game draws and takes clicks meanwhile) until the host is given up with one
// line, and movies are skipped from then on. A host silent from the start is given up after
// a few seconds; one that said it started has the time a loaded machine needs for its window.
// KESTRELIX_MOVIE_HOST_WAIT lengthens these waits, never shortens them.
TEST_F(MovieHostTest, AHostThatNeverSaysItIsReadyKeepsNothingWaiting) {
    const struct {
        const char* mode;
        const char* wait;  // KESTRELIX_MOVIE_HOST_WAIT
        int seconds;
        const char* said;
    } cases[] = {
        {"mute", "", 8, "movie window: the movie host did not answer within 8 s; movies are skipped"},
        {"slow", "", 30, "movie window: the movie host did not make its window within 30 s; movies are skipped"},
        {"slow", "45", 45, "movie window: the movie host did not make its window within 45 s; movies are skipped"},
        {"mute", "12", 12, "movie window: the movie host did not answer within 12 s; movies are skipped"},
        {"mute", "2", 8, "movie window: the movie host did not answer within 8 s; movies are skipped"},
        {"mute", "soon", 8, "movie window: the movie host did not answer within 8 s; movies are skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.wait);
        setenv("FAKE_HOST_MODE", c.mode, 1);
        setenv("KESTRELIX_MOVIE_HOST_WAIT", c.wait, 1);
        log.Clear();
        int started = Traced("start"), hellos = Traced("hello");
        auto window = Make();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->Init()) << log.Joined();
        window->Show();
        window->LoadHTML("<html></html>");
        ASSERT_TRUE(Within([&] { return Traced("start") == started + 1; }));
        if (strcmp(c.mode, "slow") == 0) { ASSERT_TRUE(Within([&] { return Traced("hello") == hellos + 1; })); }
        for (int i = 0; i + 1 < c.seconds; ++i) {
            timer.Advance(1000);
            platform->GetTaskList()->DoAll(TTask::kTaskContextIdle);
            ASSERT_FALSE(window->IsDead()) << i << log.Joined();
        }
        EXPECT_FALSE(log.Contains("did not")) << log.Joined();
        timer.Advance(1000);
        EXPECT_TRUE(window->IsDead());
        EXPECT_TRUE(log.Contains(c.said)) << log.Joined();
        EXPECT_FALSE(window->Init());
        EXPECT_EQ(Traced("start"), started + 1);
    }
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

    // A message to an end that has gone fails first: what that end said before is still read
    // to its end, and only then is the channel closed.
    int last[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, last), 0);
    movie::TChannel c(last[0]), d(last[1]);
    c.Send(movie::kReady, "");
    c.Send(movie::kLocation, "kxmovie://host/end.html");
    c.Close();
    EXPECT_FALSE(d.Send(movie::kPing, ""));
    EXPECT_FALSE(d.Pending());
    got.clear();
    EXPECT_FALSE(d.Receive(&got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, movie::kReady);
    EXPECT_EQ(got[1].payload, "kxmovie://host/end.html");
    EXPECT_FALSE(d.Open());
}

}  // namespace

// A movie really plays in the web-view window under a virtual X server: a frame read back
// from the window shows the test movie's colour, the movie's end is detected and its last
// picture stays. Skipped when the build has no web view or the movie player's files are not
// there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/platform/flashhost.h"
#include "core/platform/moviehost.h"
#include "core/platform/movieprotocol.h"
#include "core/window/window_fixture.h"
#include "support/test_support.h"

namespace {

struct MovieWindowFixture : kxtest::WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
#if !KX_HAVE_WEBVIEW
        GTEST_SKIP() << "built without a web view";
#else
        if (FindMoviePlayerFolder().empty()) GTEST_SKIP() << "the movie player's files are not fetched";
        // Run under a virtual X server by the test "kx_gtk_movie_window" (xvfb-run).
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
#endif
    }
    // Runs idle passes (which pump the window) until the condition holds or time runs out.
    template <class F>
    bool PumpUntil(F condition, int seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            platform->GetTaskList()->DoAll(TTask::kTaskContextIdle);
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(MovieWindowFixture, TestMoviePlaysInTheWindowAndItsEndIsSeen) {
    setenv("KX_MOVIE_CONSOLE", "1", 1);  // the host's requests in the log
    dir.Write("res/assets/Movies/colour.swf", kxtest::ReadFile(std::string(KX_SOURCE_DIR) + "/tests/gtk/fixtures/colour.swf"));
    TFile::ScanForResources();
    TFlashHost host("Movies/colour.swf");
    ASSERT_TRUE(host.GetData().ready) << log.Joined();
    ASSERT_TRUE(host.Start(false, false, false));
    EXPECT_TRUE(host.IsPlaying());

    // The movie's backdrop (E0 20 C0) fills the movie's place (the display's size, in the
    // middle of the window) once the player runs.
    TFlashWindow* window = GetFlashWindow();
    auto showsColour = [&] {
        std::vector<uint32_t> pixels;
        unsigned w = 0, h = 0;
        if (!window->Snapshot(pixels, &w, &h) || pixels.empty()) return false;
        size_t hits = 0;
        for (uint32_t p : pixels) {
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (std::abs(r - 0xE0) < 24 && std::abs(g - 0x20) < 24 && std::abs(b - 0xC0) < 24) ++hits;
        }
        return hits > pixels.size() / 10;
    };
    // The player loads slowly on software rendering, and slower still on a busy machine:
    // limits of minutes.
    EXPECT_TRUE(PumpUntil(showsColour, 240)) << "the movie's colour never showed\n" << log.Joined();
    EXPECT_TRUE(PumpUntil([&] { return !host.IsPlaying(); }, 180)) << "the end page was never reached: "
                                                                   << window->Location();
    EXPECT_NE(window->Location().find(host.GetData().endPagePath), std::string::npos);
    // Its last picture stays in the window after the end (the game may hold it a while, as
    // the splash holds a title card while its music plays out): the window never turns black.
    EXPECT_FALSE(PumpUntil([&] { return !showsColour(); }, 2)) << "the window went blank after the movie's end";
    host.Stop();

    // The next movie plays in the same page with the same player: it is not loaded again.
    TFlashHost next("Movies/colour.swf");
    ASSERT_TRUE(next.Start(false, false, false));
    EXPECT_TRUE(PumpUntil(showsColour, 240)) << "the second movie's colour never showed\n" << log.Joined();
    EXPECT_TRUE(PumpUntil([&] { return !next.IsPlaying(); }, 180)) << "the second end was never seen: " << window->Location();
    next.Stop();
    int players = 0;
    for (const std::string& line : log.Lines())
        players += line.find("request /ruffle/") != std::string::npos && line.find(".wasm") != std::string::npos;
    EXPECT_EQ(players, 1) << log.Joined();
    unsetenv("KX_MOVIE_CONSOLE");
}

TEST(MovieScheme, PathsAreDecodedAndConfined) {
    EXPECT_EQ(MovieSchemeFilePath("/file/tmp/a%20b.swf"), "/tmp/a b.swf");
    EXPECT_EQ(MovieSchemeFilePath("/ruffle/ruffle.js"), "/ruffle/ruffle.js");
    EXPECT_EQ(MovieSchemeFilePath("/ruffle/../etc/passwd"), "");
    EXPECT_EQ(MovieSchemeFilePath("/ruffle/sub/x.js"), "");
    EXPECT_EQ(MovieSchemeFilePath("/file/tmp/%2E%2E/etc/passwd"), "");
    EXPECT_EQ(MovieSchemeFilePath("/file/tmp/a%00b"), "");
    EXPECT_EQ(MovieSchemeFilePath("/other/x"), "");
    EXPECT_EQ(MovieSchemeFilePath("/file/tmp/a%4"), "");
    EXPECT_EQ(MovieSchemeFilePath("/file/tmp/a%G1"), "");
    EXPECT_EQ(MovieSchemeFilePath(std::string("/ruffle/r\0x", 10)), "");
    EXPECT_EQ(MovieSchemeFilePath("/file/tmp/a%0Ab"), "");
}

// What the host may ask the game for: names that stay in the asset tree, and nothing else
// however it is spelled (the page's address is decoded before).
TEST(MovieScheme, OnlyNamesInsideTheAssetTreeAreAskedFor) {
    for (const char* name : {"Splash/devlogo.swf", "a", "Movies/a b+c.swf", "x/.hidden/y"})
        EXPECT_TRUE(IsAssetTreeName(name)) << name;
    for (const char* name : {"", "::/etc/passwd", "user:prefs.dat", "common:highscores.txt", "desktop:x",
                             "assets/::/etc/hostname", "/etc/passwd", "a/../../b", "..", "./a", "a/./b", "a//b",
                             "a/", "a\\..\\b", "a\nb"})
        EXPECT_FALSE(IsAssetTreeName(name)) << name;
}

// Without the host program there is no window, and one reason to log.
TEST(MovieHost, MissingHostGivesNoWindowAndOneReason) {
    setenv("KESTRELIX_MOVIE_HOST", "/nonexistent/kxmoviehost", 1);
    std::string why;
    EXPECT_EQ(NewMovieHostWindow(&why), nullptr);
    EXPECT_NE(why.find("movies are skipped"), std::string::npos) << why;
    unsetenv("KESTRELIX_MOVIE_HOST");
#if KX_HAVE_WEBVIEW
    EXPECT_NE(FindMovieHost(), "") << "the build's movie host is not found from the test program";
#endif
}

}  // namespace

#pragma once
// The game's side of the movie host against a stand-in host program that speaks the channel
// (fixtures/fakemoviehost.py): a real platform with a settable clock, the stand-in found
// through KESTRELIX_MOVIE_HOST, and its trace of starts and ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/platform/flashhost.h"
#include "core/platform/moviehost.h"
#include "core/window/window_fixture.h"
#include "support/test_support.h"

namespace kxtest {

struct MovieHostTest : kxtest::WindowFixture {
    std::string trace;
    void SetUp() override {
        WindowFixture::SetUp();
        trace = (dir.Path() / "trace.txt").string();
        dir.Write("player/ruffle.js", "");
        setenv("KESTRELIX_RUFFLE_DIR", (dir.Path() / "player").c_str(), 1);
        setenv("KESTRELIX_MOVIE_HOST", KX_SOURCE_DIR "/tests/gtk/fixtures/fakemoviehost.py", 1);
        setenv("FAKE_HOST_TRACE", trace.c_str(), 1);
        unsetenv("KESTRELIX_MOVIE_HOST_WAIT");  // the usual waits, whatever the checks' environment
    }
    void TearDown() override {
        for (const char* name : {"KESTRELIX_RUFFLE_DIR", "KESTRELIX_MOVIE_HOST", "FAKE_HOST_TRACE", "FAKE_HOST_MODE",
                                 "KESTRELIX_MOVIE_HOST_WAIT"})
            unsetenv(name);
        WindowFixture::TearDown();
    }
    std::unique_ptr<TFlashWindow> Make() {
        std::string why;
        std::unique_ptr<TFlashWindow> window(NewMovieHostWindow(&why));
        EXPECT_TRUE(window) << why;
        return window;
    }
    // Runs idle passes until the condition holds, for up to two minutes of real time (a
    // busy machine makes this slower, never red).
    template <class F>
    bool Within(F condition) {
        auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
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

}  // namespace kxtest

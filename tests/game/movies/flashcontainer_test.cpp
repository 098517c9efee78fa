// The splash screen: movies in turn, timed by the sounds (or 2.9 s without one), skipped by
// a click, Enter or Escape, StartGame at the end, the shell's "next", and the wait for a
// movie that is still playing; the poster drawn under each movie.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "core/platform/flashhost.h"
#include "core/platform/moviehost.h"
#include "core/render/texture.h"
#include "core/window/window_fixture.h"
#include "game/movies/flashcontainer.h"
#include "game/shell/windowtypes.h"
#include "support/image_files.h"
#include "support/ogg_writer.h"
#include "support/test_support.h"

namespace {

class StandInWindow : public TFlashWindow {
public:
    bool Init() override { return true; }
    void Show() override {}
    void Hide() override {}
    void LoadHTML(const std::string& html) override { ++loads; }
    std::string Location() override { return location; }
    bool IsDead() override { return false; }
    void Serve(const std::string&) override {}
    void Unserve(const std::string&) override {}
    int loads = 0;
    std::string location = "kxmovie://host/page.html";
};

struct SplashFixture : kxtest::WindowFixture {
    FlashContainer* splash = nullptr;

    void SetUp() override {
        WindowFixture::SetUp();
        RegisterMovieWindowTypes(*wm);
        Run("started = 0 function StartGame() started = started + 1 end");
    }
    void Open() {
        WriteAsset("Splash/splash.lua",
                   kxtest::ReadFile(std::string(KX_SOURCE_DIR) + "/assets/Splash/splash.lua"));
        Run("PushModal('splash') ReadFile('Splash/splash.lua')");
        TModalWindow* top = wm->GetTopModalWindow();
        ASSERT_TRUE(top);
        EXPECT_EQ(kxtest::Std(top->GetName()), "FlashContainer");
        splash = TWindow::GetCast<FlashContainer>(top->GetChildWindow("flashcontainer", -1));
        ASSERT_TRUE(splash) << log.Joined();
    }
    void WriteSound(const char* name, long frames) {
        kxtest::TOggSpec spec;
        spec.frames = frames;
        WriteAsset(name, kxtest::MakeOgg(spec));
    }
    int Started() { return std::stoi(Global("started")); }
};

TEST_F(SplashFixture, MoviesFollowTheirTimesThenTheGameStarts) {
    WriteSound("Splash/qv.ogg", 44100 * 3 / 2);  // the jingle: 1.5 s
    // No title music: its movie gets 2.9 s instead of waiting for ever.
    Open();
    EXPECT_EQ(splash->GetCurrent(), &splash->GetPublisherMovie());
    // The first frame counts 0 ms, whatever the clock reads then.
    Pass(0);
    EXPECT_EQ(splash->GetElapsed(), 0u);
    for (int i = 0; i < 28; ++i) Pass(100);
    EXPECT_EQ(splash->GetElapsed(), 2800u);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetPublisherMovie());
    Pass(100);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetDeveloperMovie());
    EXPECT_EQ(splash->GetLimit(), 1500u);
    for (int i = 0; i < 15; ++i) Pass(100);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetTitleMovie());
    EXPECT_EQ(splash->GetLimit(), FlashContainer::kFallbackTime);
    for (int i = 0; i < 29; ++i) Pass(100);
    EXPECT_EQ(Started(), 1);
    // Nothing more happens by itself afterwards.
    for (int i = 0; i < 50; ++i) Pass(100);
    EXPECT_EQ(Started(), 1);
}

TEST_F(SplashFixture, ClickEnterAndEscapeSkipOtherKeysDoNot) {
    Open();
    Pass(0);
    Event(TEvent(TEvent::kKeyDown, 'a', 0, 0));
    EXPECT_EQ(splash->GetCurrent(), &splash->GetPublisherMovie());
    Click(400, 300);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetDeveloperMovie());
    EXPECT_EQ(splash->GetElapsed(), 0u);
    Event(TEvent(TEvent::kKeyDown, TEvent::kEnter, 0, 0));
    EXPECT_EQ(splash->GetCurrent(), &splash->GetTitleMovie());
    Event(TEvent(TEvent::kKeyDown, TEvent::kEscape, 0, 0));
    EXPECT_EQ(Started(), 1);
    // Skipping again runs StartGame again.
    Click(10, 10);
    EXPECT_EQ(Started(), 2);
}

TEST_F(SplashFixture, EachMovieHasItsPosterAMissingOneIsLoggedAndLeftOut) {
    for (const char* name : {"Splash/qztsplash.jpg", "Splash/gamelogo.jpg"}) {
        std::vector<uint8_t> jpeg = kxtest::SolidJpeg(800, 600, 13, 42, 44);
        WriteAsset(name, std::string(jpeg.begin(), jpeg.end()));
    }
    Open();
    Pass(0);
    ASSERT_TRUE(splash->GetPoster()) << log.Joined();
    EXPECT_EQ(splash->GetPoster()->GetWidth(), 800u);
    auto first = splash->GetPoster();
    EXPECT_EQ(log.Joined().find("no poster"), std::string::npos);
    Click(400, 300);
    EXPECT_FALSE(splash->GetPoster());
    EXPECT_NE(log.Joined().find("FlashContainer: no poster Splash/devlogo for Splash/devlogo.swf"), std::string::npos)
        << log.Joined();
    wm->DrawStack();  // nothing to draw, and no harm
    Click(400, 300);
    ASSERT_TRUE(splash->GetPoster());
    EXPECT_NE(splash->GetPoster(), first);
    // The game's poster stays while the next screen is being opened.
    Click(400, 300);
    EXPECT_EQ(Started(), 1);
    EXPECT_TRUE(splash->GetPoster());
}

TEST_F(SplashFixture, NextFromTheShellStopsWithoutStartingTheGame) {
    Open();
    Run("SendGameMessage('next')");
    EXPECT_EQ(Started(), 0);
    EXPECT_EQ(wm->GetTopModalWindow()->GetChildWindow("flashcontainer", -1), splash);
}

TEST_F(SplashFixture, AMovieStillPlayingIsWaitedForWithinReason) {
    StandInWindow window;
    SetFlashWindow(&window);
    for (const char* m : {"Splash/qztsplash.swf", "Splash/devlogo.swf", "Splash/gamelogo.swf"}) WriteAsset(m, "FWS");
    Open();
    EXPECT_TRUE(splash->GetPublisherMovie().GetData().ready);
    EXPECT_EQ(window.loads, 1);
    Pass(0);
    for (int i = 0; i < 40; ++i) Pass(100);  // 4 s: past its 2.9 s, but it still plays
    EXPECT_EQ(splash->GetCurrent(), &splash->GetPublisherMovie());
    window.location = "kxmovie://host/file" + splash->GetPublisherMovie().GetData().endPagePath;
    Pass(100);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetDeveloperMovie());
    EXPECT_EQ(window.loads, 2);
    // One that never ends is left after its time and 10 s more.
    for (int i = 0; i < 128; ++i) Pass(100);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetDeveloperMovie());
    Pass(100);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetTitleMovie());
    wm->GetTopModalWindow()->DestroyAllChildren();
    wm->ClearDestroyedWindows();
    EXPECT_FALSE(gbFlashPlaying);
    SetFlashWindow(nullptr);
}

// A movie host that starts and never says it is ready holds nothing up: the splash goes on
// at its pace and takes a click meanwhile, and the host is given up a few seconds on with
// one line; the splash then goes on without movies.
TEST_F(SplashFixture, AHostThatNeverAnswersHoldsNothingUp) {
    dir.Write("player/ruffle.js", "");
    setenv("KESTRELIX_RUFFLE_DIR", (dir.Path() / "player").c_str(), 1);
    setenv("KESTRELIX_MOVIE_HOST", KX_SOURCE_DIR "/tests/gtk/fixtures/fakemoviehost.py", 1);
    setenv("FAKE_HOST_MODE", "mute", 1);
    std::string why;
    std::unique_ptr<TFlashWindow> host(NewMovieHostWindow(&why));
    ASSERT_TRUE(host) << why;
    SetFlashWindow(host.get());
    for (const char* m : {"Splash/qztsplash.swf", "Splash/devlogo.swf", "Splash/gamelogo.swf"}) WriteAsset(m, "FWS");
    Open();
    // The first movie has its window, with the host on its way, and the game draws on.
    EXPECT_TRUE(splash->GetPublisherMovie().GetData().shown) << log.Joined();
    EXPECT_FALSE(wm->mDrawSuspended);
    Pass(0);
    for (int i = 0; i < 30; ++i) Pass(100);
    EXPECT_EQ(splash->GetElapsed(), 3000u);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetPublisherMovie()) << "a movie on its way is waited for";
    Click(400, 300);
    EXPECT_EQ(splash->GetCurrent(), &splash->GetDeveloperMovie());
    EXPECT_FALSE(log.Contains("did not answer")) << log.Joined();
    for (int i = 0; i < 100 && !Started(); ++i) Pass(100);
    int said = 0;
    for (const std::string& line : log.Lines()) said += line.find("did not answer within 8 s; movies are skipped") != std::string::npos;
    EXPECT_EQ(said, 1) << log.Joined();
    EXPECT_EQ(Started(), 1);
    wm->GetTopModalWindow()->DestroyAllChildren();
    wm->ClearDestroyedWindows();
    SetFlashWindow(nullptr);
    host.reset();
    for (const char* name : {"KESTRELIX_RUFFLE_DIR", "KESTRELIX_MOVIE_HOST", "FAKE_HOST_MODE"}) unsetenv(name);
}

}  // namespace

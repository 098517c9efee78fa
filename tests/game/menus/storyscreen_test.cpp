/*
 * Drives the story screen through its pictures, buttons, music and fades, on a clock the tests
 * advance by hand. A test writes a story and a one-screen game flow, opens the screen over them,
 * then alternates Lua messages with passing time. The story must exist before the screen is
 * opened, since the picture count is read from it. Leaving is seen through the fader's next
 * action, which here only counts its calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/sound/sound.h"
#include "game/shell/framesequence.h"
#include "game/shell/storyscreen.h"
#include "menu_fixture.h"
#include "support/image_files.h"

using kxtest::Std;

namespace {
// Enabled lists the names in this order, so the expected strings in the tests depend on it.
const char* const kButtons[] = {"skip", "prev", "3buttonholder", "2buttonholder", "1buttonholder", "next", "lastprev"};

struct StoryScreenTest : menutest::MenuFixture {
    TModalWindow* dialog = nullptr;
    int nextCalls = 0;

    void SetUp() override {
        MenuFixture::SetUp();
        MakeSettings({"Ann"});
        // Set after the base SetUp, which clears the next action. The lambda holds this fixture,
        // and the base TearDown clears it again.
        ScreenFader::SetNextAction([this] { ++nextCalls; });
        WriteSound(StoryScreen::kDefaultMusic);
        Run("function SwapToModal(f) end");
    }
    // The story "story/" of `count` pictures is the current screen of the game flow.
    void Story(int count, bool withFile = true) {
        if (withFile) WriteAsset("story/story.xml", "<Story><Count>" + std::to_string(count) + "</Count></Story>");
        auto png = kxtest::EncodePng(kxtest::RgbaPng(16, 16, 90, 60, 30, 255));
        // Files count from 1.png, while the sequence's current index counts from 0. A count of 0
        // writes no picture.
        for (int i = 1; i <= count; ++i) dir.Write("res/assets/story/" + std::to_string(i) + ".png", png);
        // The pictures went straight into the folder, so the resources are scanned again before
        // the screen looks for them.
        TFile::ScanForResources();
        WriteAsset("gameflow.xml",
                   "<GameFlow><Screen><Script>story.lua</Script><Information>story/</Information></Screen></GameFlow>");
        ASSERT_TRUE(LevelSelector::GetInstance()->LoadGameFlow());
        // SetLevel moves on to the screen after the given index, so -1 opens the first one, index
        // 0.
        LevelSelector::GetInstance()->SetLevel(-1);
    }
    StoryScreen* Open() {
        dialog = PushDialog("storyscreen");
        auto* screen = new StoryScreen();
        for (const char* name : kButtons) Child(screen, name);
        return Make(dialog, screen);
    }
    // The buttons enabled now.
    std::string Enabled(StoryScreen* s) {
        std::string out;
        for (const char* name : kButtons)
            if (Shown(s, name)) out += std::string(name) + " ";
        return out;
    }
    // Lets `ms` pass in two frames.
    void Frames(StoryScreen* s, uint32_t ms) {
        // The first call takes the time before the step, so the second one sees all of `ms` pass.
        // The tests use 600, enough to finish a fade.
        s->OnTaskAnimate();
        timer.Advance(ms);
        s->OnTaskAnimate();
    }
    size_t MusicPlaying(StoryScreen* s) { return s->music ? s->music->GetInstanceCount() : 0; }
};
}  // namespace

TEST_F(StoryScreenTest, StoryFileTable) {
    WriteAsset("a/story.xml", "<Story><Count>4</Count><Music>m.ogg</Music></Story>");
    WriteAsset("b/story.xml", "<Story><Count>2</Count></Story>");
    WriteAsset("c/story.xml", "<Other/>");
    struct Case {
        const char* file;
        int count;
        const char* music;
    };
    // A wrong root element and a missing file both give no pictures and the default music instead
    // of failing.
    const Case cases[] = {
        {"a/story.xml", 4, "m.ogg"},
        {"b/story.xml", 2, StoryScreen::kDefaultMusic},
        {"c/story.xml", 0, StoryScreen::kDefaultMusic},
        {"missing/story.xml", 0, StoryScreen::kDefaultMusic},
    };
    for (const Case& c : cases) {
        StoryScreen::StoryFile f = StoryScreen::ReadStoryFile(c.file);
        EXPECT_EQ(f.count, c.count) << c.file;
        EXPECT_EQ(Std(f.music), c.music) << c.file;
    }
    EXPECT_TRUE(log.Contains("missing/story.xml")) << log.Joined();
}

TEST_F(StoryScreenTest, PagingThroughThreePicturesThenLeavingOnce) {
    Story(3);
    StoryScreen* s = Open();
    EXPECT_EQ(s->sequence->Count(), 3);
    EXPECT_EQ(Enabled(s), "lastprev ");  // everything waits for the fade-in (lastprev is the script's)
    EXPECT_EQ(MusicPlaying(s), 0u);
    Frames(s, 600);
    EXPECT_EQ(MusicPlaying(s), 1u);  // the music starts with the end of the fade-in
    EXPECT_EQ(Enabled(s), "skip 2buttonholder next ");

    Run("SendGameMessage('previous')");  // on the first picture: nothing moves
    EXPECT_EQ(s->sequence->current, 0);
    EXPECT_EQ(Enabled(s), "skip 2buttonholder next ");

    Run("SendGameMessage('next')");
    // The holder's number matches the buttons shown with it: skip, prev and next make three. On
    // the last picture skip goes and lastprev replaces prev, which leaves two.
    EXPECT_EQ(Enabled(s), "skip prev 3buttonholder next ");
    Frames(s, 600);
    Run("SendGameMessage('next')");
    EXPECT_EQ(Enabled(s), "2buttonholder next lastprev ");
    Frames(s, 600);
    EXPECT_EQ(s->sequence->current, 2);

    Run("SendGameMessage('next')");  // next on the last picture leaves
    // The buttons go at once, but the next action runs only when the fade has ended, after the
    // frames below.
    EXPECT_EQ(Enabled(s), "");
    EXPECT_TRUE(s->sequence->hidden);
    EXPECT_EQ(Std(ScreenFader::GetInstance()->GetData()), "next");
    Frames(s, 600);
    EXPECT_EQ(nextCalls, 1);
    EXPECT_EQ(MusicPlaying(s), 1u);  // the leaving fade started no second music
}

TEST_F(StoryScreenTest, ASinglePictureShowsOneButtonAndNextLeaves) {
    Story(1);
    StoryScreen* s = Open();
    Frames(s, 600);
    EXPECT_EQ(Enabled(s), "1buttonholder next ");
    Run("SendGameMessage('next')");
    // The fade-out begins within the message itself, before another frame runs.
    EXPECT_EQ(ScreenFader::GetInstance()->GetState(), ScreenFader::kFadingOut);
}

TEST_F(StoryScreenTest, AMissingStoryFileHasNoPicturesAndStillLeaves) {
    // Neither story.xml nor a picture is written, yet the game flow still names the folder.
    Story(0, false);
    StoryScreen* s = Open();
    EXPECT_EQ(s->sequence->Count(), 0);
    Frames(s, 600);
    EXPECT_EQ(Enabled(s), "1buttonholder next ");
    Run("SendGameMessage('next')");
    // The fade has to finish with an empty sequence too, or the player would be stuck on this
    // screen.
    Frames(s, 600);
    EXPECT_EQ(nextCalls, 1);
}

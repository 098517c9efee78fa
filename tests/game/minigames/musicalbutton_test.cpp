// A Simon button's note: it sounds for its length, rests half a second, and its stop ends
// the sound instead of leaving a paused stream behind.

#include <gtest/gtest.h>

#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/sound/sound.h"
#include "core/sound/soundmanager.h"
#include "game/minigames/musicalbutton.h"
#include "support/ogg_writer.h"
#include "support/sound_support.h"

namespace {

struct ButtonNote : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(manager.Init());
        kxtest::TOggSpec spec;
        spec.rate = 22050;
        spec.channels = 1;
        spec.frames = 22050 / 4;  // a quarter of a second
        ogg = kxtest::MakeOgg(spec);
        TFile::AddMemoryFile("bell.ogg", ogg.data(), ogg.size());
    }
    void TearDown() override {
        TFile::AddMemoryFile("bell.ogg", nullptr, 0);
        TFile::ShutDownFileSystem();
        TAssetManager::DestroyInstance();
    }
    std::shared_ptr<kxtest::TRecordingLayer> layer = std::make_shared<kxtest::TRecordingLayer>();
    TSoundManager manager{layer};
    std::string ogg;
};

TEST_F(ButtonNote, SoundsItsLengthRestsAndEndsTheStream) {
    MusicalButton button;
    button.sound = TSound::Get("bell.ogg", false, 1000);
    ASSERT_NE(button.sound, nullptr);
    button.SetMaxTransitionTime();
    EXPECT_NEAR(button.noteLength, 0.25f, 0.01f);

    EXPECT_FALSE(button.Update(100)) << "an idle button does nothing";
    for (int round = 0; round < 3; ++round) {  // notes played again and again leave no streams
        button.Play();
        EXPECT_EQ(button.sound->GetInstanceCount(), 1u);
        EXPECT_FALSE(button.Update(200));
        EXPECT_EQ(button.state, MusicalButton::kPlaying);
        EXPECT_FALSE(button.Update(60));  // past the note: the rest starts
        EXPECT_EQ(button.state, MusicalButton::kReleasing);
        EXPECT_EQ(button.sound->GetInstanceCount(), 0u) << "the note's stream has ended, not paused";
        EXPECT_EQ(manager.GetStreamCount(), 0u);
        EXPECT_FALSE(button.Update(499));
        EXPECT_TRUE(button.Update(1));
        EXPECT_EQ(button.state, MusicalButton::kIdle);
    }

    // Without a sound the note has no length: it stops on its first step.
    MusicalButton mute;
    mute.Play();
    EXPECT_FALSE(mute.Update(0));
    EXPECT_EQ(mute.state, MusicalButton::kReleasing);
    EXPECT_TRUE(mute.Update(500));
}

TEST(ButtonTurn, DecorationsTurnBothWays) {
    MusicalButton button;
    button.UpdateRotation(1000);
    EXPECT_FLOAT_EQ(button.clockwiseAngle, 0.9f);
    EXPECT_FLOAT_EQ(button.anticlockwiseAngle, -0.5f);
}

}  // namespace

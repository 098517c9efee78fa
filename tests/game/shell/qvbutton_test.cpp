/*
 * Checks a picture button's states and what counts as a click. The tests send mouse events
 * straight to the button and read its state, the returned value and the instance counts of its two
 * sounds, which serve as counters of rollovers and clicks. A press is answered with true when it
 * hits the button, and only a release on the visible, pressed button clicks. One fixture provides
 * the sounds, and a second leaves them out to show that the button works without them.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core/sound/sound.h"
#include "game/shell/qvbutton.h"
#include "shell_fixture.h"
#include "support/ogg_writer.h"

namespace {

static_assert(!std::is_copy_constructible_v<QvButton> && !std::is_copy_assignable_v<QvButton>,
              "a button owns its caption");

// The button covers x 100..199; the hit test is the seam (the sprites' alpha test needs
// a drawing surface).
struct QvButtonTest : shelltest::ShellFixture {
    QvButton button;
    // Handles to the sounds the button plays, held to count their instances.
    std::shared_ptr<TSound> click, rollover;
    void SetUp() override {
        ShellFixture::SetUp();
        // Sound must be up, and the files written and scanned, before Init looks for them.
        ASSERT_TRUE(platform->InitSound());
        kxtest::TOggSpec spec;
        spec.frames = 4410;
        std::string ogg = kxtest::MakeOgg(spec);
        dir.Write(std::string("res/assets/") + QvButton::kClickSound, ogg);
        dir.Write(std::string("res/assets/") + QvButton::kRolloverSound, ogg);
        TFile::ScanForResources();
        button.Init("b/normal", "b/pressed", "b/hover", TVec2(150, 50), "hint");
        button.SetHitTest([](QvButton::EState, const TPoint& p) { return p.x >= 100 && p.x < 200; });
        click = TSound::Get(QvButton::kClickSound, true, 1000);
        rollover = TSound::Get(QvButton::kRolloverSound, true, 1000);
        ASSERT_TRUE(click && rollover) << log.Joined();
    }
    void TearDown() override {
        // The handles are let go before the fixture, and the sound system with it, is taken down.
        click.reset();
        rollover.reset();
        ShellFixture::TearDown();
    }
};

const TPoint kOn(150, 50), kOff(300, 50);

TEST_F(QvButtonTest, APressAndReleaseOnTheButtonIsOneClick) {
    EXPECT_EQ(button.GetState(), QvButton::kNormal);
    button.OnMouseMove(kOn);
    EXPECT_EQ(button.GetState(), QvButton::kHover);
    button.OnMouseMove(TPoint(160, 50));  // moving within it: no second rollover sound
    EXPECT_EQ(rollover->GetInstanceCount(), 1u);
    EXPECT_TRUE(button.OnMouseDown(kOn));
    EXPECT_EQ(button.GetState(), QvButton::kPressed);
    EXPECT_TRUE(button.OnMouseUp(kOn));
    EXPECT_EQ(button.GetState(), QvButton::kNormal);
    // Press and release together start the click sound once.
    EXPECT_EQ(click->GetInstanceCount(), 1u);
    EXPECT_FALSE(button.OnMouseUp(kOn));  // released already
}

TEST_F(QvButtonTest, AReleaseOutsideKeepsThePressUntilTheMouseMoves) {
    EXPECT_FALSE(button.OnMouseDown(kOff));
    EXPECT_TRUE(button.OnMouseDown(kOn));
    EXPECT_FALSE(button.OnMouseUp(kOff));
    EXPECT_EQ(button.GetState(), QvButton::kPressed);
    button.OnMouseMove(kOn);  // staying on it keeps it pressed ...
    EXPECT_EQ(button.GetState(), QvButton::kPressed);
    EXPECT_TRUE(button.OnMouseUp(kOn));  // ... so a later release still clicks
    EXPECT_TRUE(button.OnMouseDown(kOn));
    EXPECT_FALSE(button.OnMouseUp(kOff));
    button.OnMouseMove(kOff);
    EXPECT_EQ(button.GetState(), QvButton::kNormal);
    // Two presses gave one click: the first ended with a release on the button, the second was
    // dropped when the mouse moved off.
    EXPECT_EQ(click->GetInstanceCount(), 1u);
}

TEST_F(QvButtonTest, AHiddenButtonStillTakesPressesButNeverClicks) {
    button.SetVisible(false);
    button.OnMouseMove(kOn);
    EXPECT_EQ(button.GetState(), QvButton::kNormal);
    EXPECT_TRUE(button.OnMouseDown(kOn));
    EXPECT_FALSE(button.OnMouseUp(kOn));
    // A release on a hidden button is refused, so the press is not ended by it.
    EXPECT_EQ(button.GetState(), QvButton::kPressed);
    EXPECT_EQ(click->GetInstanceCount(), 0u);
    TBegin2d pass;
    button.Draw();
}

TEST_F(QvButtonTest, BeforeInitNothingReacts) {
    QvButton fresh;
    // Every point hits, so only the missing Init can explain that nothing reacts.
    fresh.SetHitTest([](QvButton::EState, const TPoint&) { return true; });
    EXPECT_FALSE(fresh.OnMouseDown(kOn));
    fresh.OnMouseMove(kOn);
    EXPECT_EQ(fresh.GetState(), QvButton::kNone);
    EXPECT_FALSE(fresh.OnMouseUp(kOn));
    fresh.Draw();
}

struct QvButtonAssetsTest : shelltest::ShellFixture {};

TEST_F(QvButtonAssetsTest, MissingPicturesAndSoundsOnlyLog) {
    // With sound running, the logged line must come from the missing file.
    ASSERT_TRUE(platform->InitSound());
    QvButton silent;
    silent.Init("b/normal", "b/pressed", "b/hover", TVec2(150, 50), "hint");
    silent.SetHitTest([](QvButton::EState, const TPoint&) { return true; });
    EXPECT_TRUE(log.Contains("QvButton: no picture b/normal"));
    EXPECT_TRUE(log.Contains("QvButton: no sound HiddenObject/Audio/Sfx/buttonclick.ogg"));
    silent.OnMouseMove(kOn);
    EXPECT_EQ(silent.GetState(), QvButton::kHover);
    EXPECT_TRUE(silent.OnMouseDown(kOn));
    EXPECT_TRUE(silent.OnMouseUp(kOn));
    TBegin2d pass;
    silent.Draw();
}

}  // namespace

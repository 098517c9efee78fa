// Streams and the sound manager, played through the real mixer into a buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "core/sound/memspooler.h"
#include "core/sound/sounddata.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "core/sound/streamnotify.h"
#include "support/sound_support.h"

namespace {

using Cmds = std::vector<std::string>;

// Counts the calls rather than setting a flag, so a test can tell a listener told once from one
// told twice.
class TCountingListener : public TStreamNotify {
public:
    void StreamFinished(TSoundStream*) override { ++calls; }
    int calls = 0;
};

// Sample f of every test sound is f + 1 on both sides, so the mix shows where a stream is.
auto Ramp = [](int f, int) { return int16_t(f + 1); };

// Whether the stream has finished; false once the manager has let it go.
bool Finished(const std::weak_ptr<TSoundStream>& weak) {
    // The locked pointer keeps the stream alive while it is asked, and is dropped on return, so a
    // later expired() check is not upset by it.
    auto s = weak.lock();
    return s && s->IsFinished();
}

class SoundStreamTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a started
    // manager.
    void SetUp() override { ASSERT_TRUE(manager.Init()); }

    // Creates, initialises and plays a stream of ramp samples. Only a weak pointer is returned, so
    // once this function ends the test does not keep the stream alive, and expired() shows when
    // the manager has let it go. A test that locks the result and stores it gives up that check.
    std::weak_ptr<TSoundStream> Start(int frames, bool loop, int group = 0,
                                      std::shared_ptr<TStreamNotify> notify = nullptr) {
        auto data = kxtest::MakeSoundData(44100, 2, frames, Ramp);
        datas.push_back(data);
        auto listener = notify ? notify : std::make_shared<TCountingListener>();
        // The fixture's own reference lets a test read the call count after the stream is gone.
        // Entries follow the order of the Start calls, which is the index Listener takes.
        listeners.push_back(listener);
        auto s = TSoundStream::Create(&manager, new TMemSpooler(data), loop, group, listener);
        EXPECT_TRUE(s->Init(data->mRate, data->mChannels, 16));
        s->Play();
        return s;
    }
    std::shared_ptr<TCountingListener> Listener(size_t i) {
        // The cast is unchecked, so it is valid only for streams started without a notify argument
        // of another type. In the test with TStopper, index 2 must not be passed here.
        return std::static_pointer_cast<TCountingListener>(listeners[i]);
    }
    // Commands sent since the last call.
    Cmds Take(int channel = 0) {
        Cmds all = layer->Commands(channel);
        // The layer's list holds all commands so far, so those already seen are skipped. The min
        // keeps the start iterator inside the list should it be shorter than at the last call.
        Cmds fresh(all.begin() + static_cast<long>(std::min(seen[channel], all.size())), all.end());
        seen[channel] = all.size();
        return fresh;
    }

    std::shared_ptr<kxtest::TRecordingLayer> layer = std::make_shared<kxtest::TRecordingLayer>();
    // Must stay below layer: members are initialised in the order of their declaration, and this
    // one is built from that pointer.
    TSoundManager manager{layer};
    std::vector<std::shared_ptr<TSoundData>> datas;
    std::vector<std::shared_ptr<TStreamNotify>> listeners;
    size_t seen[8] = {};
};

TEST_F(SoundStreamTest, PlaySetsTheVolumeAndQueuesBufferAndCallBack) {
    // Set before the stream starts, so that Play sends it: 0.5 * 0.5 * 256 = 64 on both sides.
    manager.SetVolume(0.5f);
    auto s = Start(100, false);
    EXPECT_EQ(Take(), (Cmds{"volume 64 64", "buffer", "callback"}));
    auto out = layer->Mix(2);
    EXPECT_EQ(out[0], 0);  // 1 at level 64 is 1/4, rounded down
    EXPECT_EQ(s.lock()->GetVolume(), 0.5f);
}

TEST_F(SoundStreamTest, PauseSendsFlushQuietPauseAndResumeRestartsAtTheStart) {
    auto weak = Start(1000, false);
    auto s = weak.lock();
    // Drops the commands of the start, so the next Take shows the pause alone.
    Take();
    layer->Mix(300);
    s->Pause(true);
    s->Pause(true);  // a second pause changes nothing
    EXPECT_EQ(Take(), (Cmds{"flush", "quiet", "pause"}));
    EXPECT_TRUE(kxtest::Silent(layer->Mix(2000)));
    EXPECT_FALSE(s->IsFinished());

    s->Pause(false);
    EXPECT_EQ(Take(), (Cmds{"resume", "buffer", "callback"}));
    auto out = layer->Mix(1000);
    EXPECT_EQ(out[0], 1);  // sample 0 again, not sample 300
    // The mix is interleaved stereo, so frame f is at index 2 * f on the left; frame 999 holds
    // 1000.
    EXPECT_EQ(out[2 * 999], 1000);
    EXPECT_TRUE(s->IsFinished());  // the call-back was queued again
}

TEST_F(SoundStreamTest, OneShotTellsItsListenerOnceAndLeavesInTheFirstPass) {
    auto weak = Start(500, false);
    manager.HandleNotifications();
    EXPECT_EQ(manager.GetStreamCount(), 1u);
    // 600 frames run past the 500 of the sound, so its call-back fires. The stream then counts as
    // finished but stays with the manager until the next HandleNotifications.
    layer->Mix(600);
    EXPECT_TRUE(Finished(weak));
    manager.HandleNotifications();
    EXPECT_EQ(Listener(0)->calls, 1);
    EXPECT_EQ(manager.GetStreamCount(), 0u);
    EXPECT_TRUE(weak.expired());
    manager.HandleNotifications();
    EXPECT_EQ(Listener(0)->calls, 1);
}

TEST_F(SoundStreamTest, LoopReplaysFromItsStartAndStays) {
    auto weak = Start(100, true);
    for (int pass = 0; pass < 3; ++pass) {
        // Longer than the sound, so the call-back has fired before each pass. The single frame
        // mixed at the end of a round leaves 99 to play, which 150 still covers.
        layer->Mix(150);
        manager.HandleNotifications();
        // Has to come before the Finished check, which also gives false for a stream that is gone.
        ASSERT_FALSE(weak.expired());
        EXPECT_FALSE(Finished(weak));
        EXPECT_EQ(layer->Mix(1)[0], 1);
    }
    EXPECT_EQ(manager.GetStreamCount(), 1u);
    EXPECT_EQ(Listener(0)->calls, 0);
}

TEST_F(SoundStreamTest, KillDelayedStaysSilentKillNowLeaves) {
    auto delayed = Start(1000, false);
    auto now = Start(1000, false);
    delayed.lock()->Kill(true);
    EXPECT_EQ(manager.GetStreamCount(), 2u);
    // The pointer from lock() lasts until the end of this statement, so the stream can be gone by
    // the next line.
    now.lock()->Kill(false);
    EXPECT_TRUE(now.expired());
    EXPECT_EQ(Listener(1)->calls, 1);  // told by the dying stream
    EXPECT_EQ(manager.GetStreamCount(), 1u);
    EXPECT_TRUE(kxtest::Silent(layer->Mix(3000)));
    manager.HandleNotifications();
    EXPECT_EQ(manager.GetStreamCount(), 1u);  // never finishes, never leaves
    EXPECT_EQ(Listener(0)->calls, 0);
}

TEST_F(SoundStreamTest, CompletionJustBeforeAUserPauseKeepsTheLoopPaused) {
    auto s = Start(100, true).lock();
    layer->Mix(150);  // the call-back has fired
    s->Pause(true);
    // The completion from before the pause is handled only now. It must not restart the loop,
    // which would play on in spite of the pause.
    manager.HandleNotifications();
    EXPECT_FALSE(s->IsFinished());
    EXPECT_TRUE(s->IsPaused());
    EXPECT_TRUE(kxtest::Silent(layer->Mix(300)));
    s->Pause(false);
    auto out = layer->Mix(100);
    EXPECT_EQ(out[0], 1);
    s->Pause(true);  // and it can still be paused
    EXPECT_TRUE(kxtest::Silent(layer->Mix(100)));
}

TEST_F(SoundStreamTest, DeactivationPausesOnceAndReactivationResumesWithVolumes) {
    auto s = Start(10000, true).lock();
    Take();
    manager.AppActivate(true);  // already active: nothing
    EXPECT_TRUE(Take().empty());
    manager.AppActivate(false);
    manager.AppActivate(false);
    EXPECT_EQ(Take(), (Cmds{"flush", "quiet", "pause"}));
    EXPECT_TRUE(s->IsSystemPaused());
    EXPECT_TRUE(kxtest::Silent(layer->Mix(500)));
    manager.AppActivate(true);
    // The volume is sent in two steps after the restart: 0.95 * 0.95 * 256 = 231.04, rounded down
    // to 231, then the full 256.
    EXPECT_EQ(Take(), (Cmds{"resume", "buffer", "callback", "volume 231 231", "volume 256 256"}));
    EXPECT_EQ(layer->Mix(1)[0], 1);
}

TEST_F(SoundStreamTest, UserPausesAroundDeactivationResumeOnReactivation) {
    // Paused by the user before the application was deactivated.
    auto before = Start(10000, true).lock();
    before->Pause(true);
    manager.AppActivate(false);
    // Paused by the user while the application was inactive: absorbed.
    auto during = Start(10000, true, 0).lock();
    // This round trip starts the second loop, which was created while inactive, so that the next
    // deactivation meets it playing.
    manager.AppActivate(true);
    manager.AppActivate(false);
    during->Pause(true);
    EXPECT_TRUE(during->IsPaused());
    manager.AppActivate(true);
    EXPECT_FALSE(before->IsPaused());
    EXPECT_FALSE(during->IsPaused());
    auto out = layer->Mix(1);
    EXPECT_EQ(out[0], 2);  // both play from their start
}

TEST_F(SoundStreamTest, SoundsStartedWhileInactiveEndOrWaitForReactivation) {
    manager.AppActivate(false);
    auto once = Start(1000, false);
    auto loop = Start(1000, true);
    EXPECT_TRUE(layer->Commands().empty());  // nothing queued
    EXPECT_TRUE(kxtest::Silent(layer->Mix(2000)));
    manager.HandleNotifications();
    EXPECT_TRUE(once.expired());  // a one-shot counts as finished
    EXPECT_EQ(Listener(0)->calls, 1);
    ASSERT_FALSE(loop.expired());
    EXPECT_TRUE(loop.lock()->IsSystemPaused());

    manager.AppActivate(true);
    auto out = layer->Mix(1000);
    EXPECT_EQ(out[0], 1);  // the loop starts on re-activation
    manager.HandleNotifications();
    EXPECT_EQ(manager.GetStreamCount(), 1u);
}

TEST_F(SoundStreamTest, PauseAllSoundsByGroupAndVolumesAfterResume) {
    auto music = Start(5000, true, 1001).lock();
    auto effect = Start(5000, true, 1000).lock();
    manager.SetTypeVolume(1001, 0.8f);
    Take(0);
    // The streams play on channels 0 and 1 in the order they were started, so both lists are
    // emptied before the pause.
    Take(1);
    manager.PauseAllSounds(true, 1001);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FALSE(effect->IsPaused());
    auto out = layer->Mix(200);
    EXPECT_EQ(out[0], 1);  // the effect alone
    manager.PauseAllSounds(false, 1001);
    // For 0.8 the two steps are 0.75 * 0.75 * 256 = 144 and 0.64 * 256 = 163.84, rounded down to
    // 163.
    EXPECT_EQ(Take(0), (Cmds{"flush", "quiet", "pause", "resume", "buffer", "callback", "volume 144 144",
                             "volume 163 163"}));
    // Resuming one group sends the volumes to the other group's stream too, but no resume or
    // buffer, so the effect plays on without a break.
    EXPECT_EQ(Take(1), (Cmds{"volume 231 231", "volume 256 256"}));
    out = layer->Mix(1);
    // The effect has played 200 frames alone and is at sample 201; the music's first sample, 1 *
    // 163 / 256, adds 0.
    EXPECT_EQ(out[0], 201);  // music from its start at 163/256, rounded down, plus the effect
}

TEST_F(SoundStreamTest, ListenerStoppingAnotherStreamDuringThePass) {
    // The last stream's listener stops the first one while the pass is under way.
    auto first = Start(100, false);
    auto middle = Start(100, false);
    struct TStopper : TStreamNotify {
        TSoundManager* manager;
        // Weak, so the stopper does not itself keep the stream alive and spoil the expired() check
        // at the end.
        std::weak_ptr<TSoundStream> victim;
        void StreamFinished(TSoundStream*) override { manager->StopStream(victim.lock()); }
    };
    auto stopper = std::make_shared<TStopper>();
    stopper->manager = &manager;
    stopper->victim = first;
    auto last = Start(100, false, 0, stopper);
    // All three sounds end within these 200 frames, so the single pass below finds each of them
    // finished. The stopped stream must still be told once, not twice.
    layer->Mix(200);
    manager.HandleNotifications();
    EXPECT_EQ(manager.GetStreamCount(), 0u);
    EXPECT_TRUE(first.expired() && middle.expired() && last.expired());
    EXPECT_EQ(Listener(0)->calls, 1);
    EXPECT_EQ(Listener(1)->calls, 1);
}

TEST_F(SoundStreamTest, InitNeedsAStartedManagerAndSixteenBitData) {
    auto data = kxtest::MakeConstantData(22050, 1, 10, 1);
    TSoundManager idle(layer);
    auto s = TSoundStream::Create(&idle, new TMemSpooler(data), false, 0, nullptr);
    EXPECT_FALSE(s->Init(22050, 1, 16));
    auto t = TSoundStream::Create(&manager, new TMemSpooler(data), false, 0, nullptr);
    EXPECT_FALSE(t->Init(22050, 1, 8));
    EXPECT_FALSE(t->Init(0, 1, 16));
    // The same stream accepts good values after two refusals, so a failed Init does not spoil it.
    EXPECT_TRUE(t->Init(22050, 1, 16));
    idle.HandleNotifications();  // not started: nothing happens
    // Create alone enters a stream with its manager; this one is counted although its Init failed.
    EXPECT_EQ(idle.GetStreamCount(), 1u);
}

TEST_F(SoundStreamTest, DestroyingTheManagerTellsTheListenersOfItsStreams) {
    auto data = kxtest::MakeConstantData(44100, 2, 100, 1);
    auto listener = std::make_shared<TCountingListener>();
    std::weak_ptr<TSoundStream> weak;
    {
        TSoundManager local(layer);
        local.Init();
        // The local manager is the instance although the fixture's was started earlier. Once it is
        // destroyed the instance is null and does not go back to the fixture's.
        EXPECT_EQ(TSoundManager::GetInstance(), &local);
        auto s = TSoundStream::Create(&local, new TMemSpooler(data), true, 0, listener);
        s->Init(44100, 2, 16);
        s->Play();
        // The strong pointer s is declared after local and so is released first, which leaves the
        // manager to end the stream.
        weak = s;
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(TSoundManager::GetInstance(), nullptr);
}

// The request is clamped to 0..1, squared, multiplied by 256 and rounded down: 0.45 gives 0.2025 *
// 256 = 51.84, so 51, and 0.05 gives 0.64, so 0.
TEST(SoundVolume, LawClampsAndSquares) {
    struct Case {
        float request, stored;
        uint32_t level;
    };
    const Case cases[] = {{0.5f, 0.5f, 64}, {1.2f, 1.0f, 256}, {-0.1f, 0.0f, 0},  {1.0f, 1.0f, 256},
                          {0.0f, 0.0f, 0},  {0.45f, 0.45f, 51}, {0.05f, 0.05f, 0}, {0.9f, 0.9f, 207}};
    for (const Case& c : cases) {
        // Lies outside the clamped range, so a result that was not written shows up.
        float stored = -5;
        EXPECT_EQ(TSoundStream::VolumeLevel(c.request, &stored), c.level) << c.request;
        EXPECT_EQ(stored, c.stored) << c.request;
    }
    float stored = -5;
    EXPECT_EQ(TSoundStream::VolumeLevel(std::numeric_limits<float>::quiet_NaN(), &stored), 0u);
    EXPECT_EQ(stored, 0.0f);
}

TEST_F(SoundStreamTest, GroupVolumesAndTheTwoStepUpdate) {
    EXPECT_EQ(manager.GetVolume(1001), 1.0f);
    manager.SetVolume(0.5f);
    manager.SetTypeVolume(1001, 0.8f);
    // Master times group, 0.5 * 0.8, compared with a tolerance because the product is rounded.
    EXPECT_FLOAT_EQ(manager.GetVolume(1001), 0.4f);
    EXPECT_EQ(manager.GetVolume(-1), 0.5f);  // a group without a volume follows the master
    manager.SetVolume(1.0f);
    manager.SetTypeVolume(7, 1.5f);
    EXPECT_EQ(manager.GetVolume(7), 1.5f);  // not clamped here

    struct Case {
        float target;
        Cmds sent;
    };
    // The first level belongs to a volume 0.05 off the target, above it for 0.4 and below it for
    // 0.5. Both therefore start at 0.45, level 51, before going to 40 (0.16 * 256 = 40.96) and 64.
    // At 0 and 1.5 both steps give the same level, through rounding down and clamping.
    const Case cases[] = {{0.4f, {"volume 51 51", "volume 40 40"}},
                          {0.5f, {"volume 51 51", "volume 64 64"}},
                          {0.0f, {"volume 0 0", "volume 0 0"}},
                          {1.5f, {"volume 256 256", "volume 256 256"}}};
    auto s = Start(100, true, 7).lock();
    for (const Case& c : cases) {
        manager.SetTypeVolume(7, c.target);
        Take();
        manager.SetStreamVolume(s);
        EXPECT_EQ(Take(), c.sent) << c.target;
    }
}

}  // namespace

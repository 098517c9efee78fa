// The mixer under a real SDL audio device: the dummy driver (no sound hardware) and the
// disk driver, which records what is played.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/sound/memspooler.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "sdl/audiodevice.h"
#include "support/sound_support.h"
#include "support/test_support.h"

namespace {

// Waits (polling) until done() holds or a few seconds have passed.
template <class F>
bool WaitFor(F done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        SDL_Delay(5);
    }
    return done();
}

TEST(AudioDevice, StreamsFinishOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TSoundManager manager;  // opens the platform's output
    ASSERT_TRUE(manager.Init());
    auto data = kxtest::MakeConstantData(22050, 1, 2205, 1000);  // 100 ms
    auto stream = TSoundStream::Create(&manager, new TMemSpooler(data), false, 1000, nullptr);
    ASSERT_TRUE(stream->Init(22050, 1, 16));
    stream->Play();
    std::weak_ptr<TSoundStream> weak = stream;
    stream.reset();
    EXPECT_TRUE(WaitFor([&] {
        manager.HandleNotifications();
        return manager.GetStreamCount() == 0;
    }));
    EXPECT_TRUE(weak.expired());
}

// In the background the output is closed (no audio thread wakes), a looping sound waits,
// and on return the device opens again and the loop plays on; the end of a sound wakes
// the event loop through the sound manager's hook, so the loop need not poll for it.
TEST(AudioDevice, TheOutputClosesWhileInactiveAndSoundsWakeTheLoop) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    static std::atomic<int> wakes{0};
    wakes = 0;
    TSoundManager::SetWakeHook([] { ++wakes; });
    auto device = TAudioDevice::Open();
    ASSERT_TRUE(device);
    TSoundManager manager(device);
    ASSERT_TRUE(manager.Init());
    auto data = kxtest::MakeConstantData(22050, 1, 441, 1000);  // 20 ms
    auto loop = TSoundStream::Create(&manager, new TMemSpooler(data), true, 1000, nullptr);
    ASSERT_TRUE(loop->Init(22050, 1, 16));
    loop->Play();
    EXPECT_TRUE(WaitFor([&] { return wakes > 0; })) << "the end of a pass of the loop woke nothing";

    manager.AppActivate(false);
    EXPECT_TRUE(device->IsSuspended());
    manager.HandleNotifications();
    int before = wakes;
    SDL_Delay(100);
    manager.HandleNotifications();
    EXPECT_LE(wakes, before + 1) << "the held loop still plays";

    manager.AppActivate(true);
    EXPECT_FALSE(device->IsSuspended());
    before = wakes;
    EXPECT_TRUE(WaitFor([&] {
        manager.HandleNotifications();
        return wakes > before + 1;
    })) << "the loop did not play on after the return";
    EXPECT_EQ(manager.GetStreamCount(), 1u);
    loop->Kill(false);
    loop.reset();
    TSoundManager::SetWakeHook(nullptr);
}

TEST(AudioDevice, RecordsTheMixWithTheDiskDriver) {
    kxtest::TempDir dir;
    const std::string file = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::atomic<int> done{0};
    {
        auto device = TAudioDevice::Open();
        ASSERT_NE(device, nullptr);
        EXPECT_STREQ(device->DriverName(), "disk");
        auto data = kxtest::MakeSoundData(44100, 2, 4410, [](int f, int c) {
            return int16_t(c == 0 ? 8000 * std::sin(f * 0.0627) : 0);  // a 440 Hz tone on the left
        });
        auto ch = device->NewChannel(2);
        ch->SetVolume(0x00800080);  // level 128 on both sides
        TSoundHeader h{data->Samples(), 4410, 44100, 2};
        ch->PlayBuffer(h);
        ch->QueueCallBack([](void* p) { static_cast<std::atomic<int>*>(p)->store(1); }, &done);
        EXPECT_TRUE(WaitFor([&] { return done.load() == 1; }));
        ch.reset();
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::string raw = kxtest::ReadFile(file);
    ASSERT_GE(raw.size(), 4410u * 4);
    const auto* s = reinterpret_cast<const int16_t*>(raw.data());
    int peakLeft = 0, peakRight = 0;
    for (size_t i = 0; i + 1 < raw.size() / 2; i += 2) {
        peakLeft = std::max(peakLeft, std::abs(int(s[i])));
        peakRight = std::max(peakRight, std::abs(int(s[i + 1])));
    }
    EXPECT_NEAR(peakLeft, 4000, 20);  // half of 8000
    EXPECT_EQ(peakRight, 0);
}

}  // namespace

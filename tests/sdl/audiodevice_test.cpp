// The mixer under a real SDL audio device: the dummy driver (no sound hardware) and the
// disk driver, which records what is played.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/sound/memspooler.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "core/sound/streamspooler.h"
#include "sdl/audiodevice.h"
#include "support/sound_support.h"
#include "support/test_support.h"

namespace {

// Waits (polling) until done() holds, two minutes at most: a busy machine is slow, not wrong.
template <class F>
bool WaitFor(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        SDL_Delay(5);
    }
    return done();
}

// A looping music as a pulled source: a constant level, its pulls counted (audio thread).
struct TCountedMusic : TStreamSpooler {
    std::atomic<int> pulls{0};
    bool StreamToBuffer(int bytes, void* buffer, unsigned* written, bool) override {
        ++pulls;
        auto* out = static_cast<int16_t*>(buffer);
        for (int i = 0; i < bytes / 2; ++i) out[i] = 1000;
        *written = static_cast<unsigned>(bytes - bytes % 4);
        return true;
    }
    void SetPosition(float) override {}
    float GetLength() override { return 0; }
    std::shared_ptr<TSoundData> GetData() const override { return nullptr; }
};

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

// The music plays on a device with a long period (its thread wakes a few times a second)
// and the effects on one with the short period, open only while effects play: standing
// with the music alone, the effects' device closes; an effect started over the music opens
// it at once and is played at the short period, and the music plays on throughout.
TEST(AudioDevice, MusicHasALongPeriodAndEffectsTheShortOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = TAudioDevice::Open();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->PeriodFrames(true), TAudioDevice::kMusicFrames);
    EXPECT_EQ(device->PeriodFrames(false), TAudioDevice::kEffectFrames);
    EXPECT_GE(TAudioDevice::kMusicFrames * 5, TAudioMixer::kRate) << "the music's thread wakes too often";
    EXPECT_LE(TAudioDevice::kEffectFrames * 20, TAudioMixer::kRate) << "an effect would be late";

    TCountedMusic source;
    auto music = device->NewChannel(2);
    TSoundHeader h;
    h.source = &source;
    h.rate = TAudioMixer::kRate;
    h.channels = 2;
    h.loop = true;
    ASSERT_TRUE(music->PlayBuffer(h));
    EXPECT_TRUE(WaitFor([&] { return !device->EffectsOpen(); })) << "the effects' device stays open without effects";
    const int pulls = source.pulls;
    EXPECT_TRUE(WaitFor([&] { return source.pulls > pulls; })) << "the music stopped";

    std::atomic<int> done{0};
    auto data = kxtest::MakeConstantData(44100, 2, 4410, 2000);  // 100 ms
    auto effect = device->NewChannel(2);
    ASSERT_TRUE(effect->PlayBuffer(TSoundHeader{data->Samples(), 4410, 44100, 2}));
    EXPECT_TRUE(device->EffectsOpen()) << "the effect waits for the music's period";
    effect->QueueCallBack([](void* p) { static_cast<std::atomic<int>*>(p)->store(1); }, &done);
    EXPECT_TRUE(WaitFor([&] { return done.load() == 1; })) << "the effect never ended";
    EXPECT_TRUE(WaitFor([&] { return !device->EffectsOpen(); })) << "the effects' device stays open after the effect";
    const int later = source.pulls;
    EXPECT_TRUE(WaitFor([&] { return source.pulls > later; })) << "the music stopped";
    effect.reset();
    music.reset();
}

TEST(AudioDevice, RecordsTheMixWithTheDiskDriver) {
    kxtest::TempDir dir;
    const std::string file = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // Each device writes the file named when it opens, from its start: the music's, open
    // throughout, writes silence into a file of its own.
    setenv("SDL_DISKAUDIOFILE", (dir / "music.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::atomic<int> done{0};
    {
        auto device = TAudioDevice::Open();
        ASSERT_NE(device, nullptr);
        EXPECT_STREQ(device->DriverName(), "disk");
        // The effects' device, opened at once, closes while no effect plays and opens again
        // for the tone, into this file.
        EXPECT_TRUE(WaitFor([&] { return !device->EffectsOpen(); }));
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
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

// The mixer and its channels, mixed into a buffer without a device.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/sound/streamspooler.h"
#include "sdl/audiochannel.h"
#include "sdl/audiomixer.h"
#include "support/sound_support.h"

namespace {

struct TMix {
    std::shared_ptr<TAudioMixer> mixer = std::make_shared<TAudioMixer>();
    std::vector<int16_t> Run(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
        mixer->Mix(out.data(), frames);
        return out;
    }
};

TSoundHeader HeaderOf(const std::shared_ptr<TSoundData>& d) {
    TSoundHeader h;
    h.samples = d->Samples();
    h.rate = d->mRate;
    h.channels = d->mChannels;
    h.frames = static_cast<uint32_t>(d->mDecoded / d->FrameBytes());
    return h;
}

void SetFlag(void* p) { static_cast<std::atomic<int>*>(p)->fetch_add(1); }

// Output frames holding sound, counted up to the first silent frame.
int SoundingFrames(const std::vector<int16_t>& out) {
    int n = 0;
    while (static_cast<size_t>(2 * n + 1) < out.size() && (out[2 * n] != 0 || out[2 * n + 1] != 0)) ++n;
    return n;
}

TEST(AudioMixer, ConvertsRateAndChannelsAtTheRightLengthAndLevel) {
    struct Case {
        int rate, channels, frames, level, expectFrames;
        int16_t value, expectLeft, expectRight;
    };
    const Case cases[] = {
        // 22.05 kHz mono: every source frame becomes two output frames, on both sides.
        {22050, 1, 2205, 256, 4410, 4000, 4000, 4000},
        {22050, 1, 2205, 64, 4410, 4000, 1000, 1000},  // level 64 is a quarter
        {44100, 2, 1000, 256, 1000, -800, -800, -800},
        {11025, 1, 100, 128, 400, 1000, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, level " << c.level);
        TMix m;
        auto data = kxtest::MakeConstantData(c.rate, c.channels, c.frames, c.value);
        auto ch = m.mixer->NewChannel(c.channels);
        ch->SetVolume(static_cast<uint32_t>(c.level | (c.level << 16)));
        ch->PlayBuffer(HeaderOf(data));
        auto out = m.Run(c.expectFrames + 200);
        EXPECT_EQ(SoundingFrames(out), c.expectFrames);
        EXPECT_EQ(out[0], c.expectLeft);
        EXPECT_EQ(out[1], c.expectRight);
        EXPECT_EQ(out[2 * (c.expectFrames - 1)], c.expectLeft);
        EXPECT_TRUE(kxtest::Silent(out, 2 * c.expectFrames));
    }
}

TEST(AudioMixer, KeepsStereoSidesApartAndInterpolatesBetweenFrames) {
    TMix m;
    auto stereo = kxtest::MakeSoundData(44100, 2, 4, [](int, int c) { return int16_t(c == 0 ? 100 : -300); });
    auto ramp = kxtest::MakeSoundData(22050, 1, 3, [](int f, int) { return int16_t(f * 1000); });
    auto a = m.mixer->NewChannel(2);
    auto b = m.mixer->NewChannel(1);
    a->PlayBuffer(HeaderOf(stereo));
    b->PlayBuffer(HeaderOf(ramp));
    auto out = m.Run(8);
    // Left: 100 + ramp, right: -300 + ramp; the ramp is 0, 500, 1000, 1500, 2000, 2000.
    const int ramped[] = {0, 500, 1000, 1500, 2000, 2000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[2 * i], 100 + ramped[i]);
        EXPECT_EQ(out[2 * i + 1], -300 + ramped[i]);
    }
    EXPECT_EQ(out[8], 2000);
    EXPECT_EQ(out[10], 2000);
    EXPECT_TRUE(kxtest::Silent(out, 12));
}

TEST(AudioMixer, SaturatesInsteadOfWrapping) {
    TMix m;
    auto loud = kxtest::MakeConstantData(44100, 1, 10, 30000);
    auto quiet = kxtest::MakeConstantData(44100, 1, 10, -30000);
    auto a = m.mixer->NewChannel(1), b = m.mixer->NewChannel(1), c = m.mixer->NewChannel(1);
    a->PlayBuffer(HeaderOf(loud));
    b->PlayBuffer(HeaderOf(loud));
    auto out = m.Run(4);
    EXPECT_EQ(out[0], 32767);
    c->PlayBuffer(HeaderOf(quiet));
    a->PlayBuffer(HeaderOf(quiet));
    b->PlayBuffer(HeaderOf(quiet));
    out = m.Run(4);
    EXPECT_EQ(out[0], -32768);
}

TEST(AudioMixer, CallBackRunsOnceAfterTheBufferAndNotWhileHeldOrFlushed) {
    TMix m;
    auto data = kxtest::MakeConstantData(44100, 2, 1000, 100);
    auto ch = m.mixer->NewChannel(2);
    std::atomic<int> calls{0};
    ch->PlayBuffer(HeaderOf(data));
    ch->QueueCallBack(&SetFlag, &calls);
    m.Run(999);
    EXPECT_EQ(calls.load(), 0);
    m.Run(1);
    EXPECT_EQ(calls.load(), 1);
    m.Run(2000);
    EXPECT_EQ(calls.load(), 1);

    // Held: neither the buffer nor the queue moves until resumed.
    ch->PlayBuffer(HeaderOf(data));
    ch->QueueCallBack(&SetFlag, &calls);
    ch->Pause();
    EXPECT_TRUE(kxtest::Silent(m.Run(3000)));
    EXPECT_EQ(calls.load(), 1);
    ch->Resume();
    auto out = m.Run(1001);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(calls.load(), 2);

    // Quiet and flushed: silent, and the call-back never comes.
    ch->PlayBuffer(HeaderOf(data));
    ch->QueueCallBack(&SetFlag, &calls);
    ch->Flush();
    ch->Quiet();
    EXPECT_TRUE(kxtest::Silent(m.Run(2000)));
    EXPECT_EQ(calls.load(), 2);

    // A call-back queued on an idle channel runs on the next mix; an empty buffer ends at once.
    ch->PlayBuffer(TSoundHeader());
    ch->QueueCallBack(&SetFlag, &calls);
    m.Run(1);
    EXPECT_EQ(calls.load(), 3);
}

TEST(AudioMixer, DisposedChannelLeavesTheMixAndTheMixerOutlivesItsOwner) {
    auto data = kxtest::MakeConstantData(44100, 1, 100000, 1234);
    std::unique_ptr<TSoundChannel> ch;
    std::weak_ptr<TAudioMixer> weak;
    {
        auto mixer = std::make_shared<TAudioMixer>();
        weak = mixer;
        ch = mixer->NewChannel(1);
        ch->PlayBuffer(HeaderOf(data));
        EXPECT_EQ(mixer->ChannelCount(), 1u);
    }
    EXPECT_FALSE(weak.expired());  // the channel keeps its mixer
    ch.reset();
    EXPECT_TRUE(weak.expired());

    TMix m;
    auto a = m.mixer->NewChannel(1);
    a->PlayBuffer(HeaderOf(data));
    a.reset();
    EXPECT_EQ(m.mixer->ChannelCount(), 0u);
    EXPECT_TRUE(kxtest::Silent(m.Run(64)));
}

TEST(AudioMixer, RefusesBadCommands) {
    TMix m;
    EXPECT_EQ(m.mixer->NewChannel(0), nullptr);
    auto ch = m.mixer->NewChannel(1);
    TSoundHeader bad;
    bad.frames = 10;  // frames without samples
    EXPECT_FALSE(ch->PlayBuffer(bad));
    EXPECT_FALSE(ch->QueueCallBack(nullptr, nullptr));
    std::atomic<int> calls{0};
    int queued = 0;
    while (ch->QueueCallBack(&SetFlag, &calls)) ++queued;
    EXPECT_GT(queued, 1);
    m.Run(1);
    EXPECT_EQ(calls.load(), queued);
}

}  // namespace

namespace {
// A ramp as a pulled source, counting how often it is asked and for how much.
struct TCountingSource : TStreamSpooler {
    int calls = 0;
    int smallest = 1 << 30;
    int16_t next = 0;
    bool StreamToBuffer(int bytes, void* buffer, unsigned* written, bool) override {
        ++calls;
        smallest = std::min(smallest, bytes);
        auto* out = static_cast<int16_t*>(buffer);
        for (int i = 0; i < bytes / 4; ++i, ++next) out[2 * i] = out[2 * i + 1] = next;
        *written = static_cast<unsigned>(bytes - bytes % 4);
        return true;
    }
    void SetPosition(float) override {}
    float GetLength() override { return 0; }
    std::shared_ptr<TSoundData> GetData() const override { return nullptr; }
};
}  // namespace

// A streamed music is decoded ahead in large blocks: over a second played in device-sized
// pieces its source is asked twice at most, for more than half a second each time, and the
// samples still come out in order, none skipped or repeated across the pulls.
TEST(AudioMixer, AStreamIsPulledInLargeBlocksAndPlaysOnWithoutAGap) {
    TMix m;
    TCountingSource source;
    auto channel = m.mixer->NewChannel(2);
    TSoundHeader h;
    h.source = &source;
    h.rate = TAudioMixer::kRate;
    h.channels = 2;
    ASSERT_TRUE(channel->PlayBuffer(h));
    std::vector<int16_t> played;
    for (int done = 0; done < TAudioMixer::kRate; done += 2048) {
        std::vector<int16_t> out = m.Run(2048);
        played.insert(played.end(), out.begin(), out.end());
    }
    EXPECT_LE(source.calls, 2);
    EXPECT_GT(source.smallest, TAudioMixer::kRate / 2 * 4);
    for (size_t f = 1; f < played.size() / 2; ++f) ASSERT_EQ(played[2 * f], static_cast<int16_t>(played[2 * f - 2] + 1)) << f;
    channel->Quiet();
}

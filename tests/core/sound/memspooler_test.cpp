// The PCM source over decoded data.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "core/sound/memspooler.h"
#include "core/sound/sounddata.h"
#include "support/sound_support.h"

namespace {

std::vector<int16_t> Pull(TMemSpooler& s, int frames, bool loop, bool* more, unsigned* written) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x7777);
    *more = s.StreamToBuffer(frames * 4, out.data(), written, loop);
    return out;
}

auto Ramp = [](int f, int c) { return int16_t(f * 10 + c + 1); };

TEST(MemSpooler, CopiesWrapsAndEnds) {
    auto data = kxtest::MakeSoundData(44100, 2, 3, Ramp);  // 12 bytes
    bool more;
    unsigned written;

    // Looping: a request longer than the sound is filled by wrapping around.
    TMemSpooler loop(data);
    auto out = Pull(loop, 8, true, &more, &written);
    EXPECT_TRUE(more);
    EXPECT_EQ(written, 32u);
    for (int f = 0; f < 8; ++f) EXPECT_EQ(out[2 * f], Ramp(f % 3, 0)) << f;
    EXPECT_EQ(loop.GetPosition(), 8);  // two frames into the third pass

    // Not looping: the rest of the request is silent and the source reports its end.
    TMemSpooler once(data);
    out = Pull(once, 2, false, &more, &written);
    EXPECT_TRUE(more);
    out = Pull(once, 2, false, &more, &written);
    EXPECT_FALSE(more);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(out[0], Ramp(2, 0));
    EXPECT_EQ(out[1], Ramp(2, 1));
    EXPECT_TRUE(kxtest::Silent(out, 2));
    out = Pull(once, 1, false, &more, &written);
    EXPECT_FALSE(more);
    EXPECT_EQ(written, 0u);
}

TEST(MemSpooler, EmptyOrMissingDataEndsWithoutLooping) {
    auto empty = kxtest::MakeConstantData(44100, 2, 0, 0);
    TMemSpooler s(empty);
    bool more;
    unsigned written = 99;
    auto out = Pull(s, 4, true, &more, &written);  // would wrap for ever
    EXPECT_FALSE(more);
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(kxtest::Silent(out));

    std::weak_ptr<TSoundData> gone;
    {
        auto d = kxtest::MakeConstantData(44100, 2, 10, 5);
        gone = d;
    }
    TMemSpooler orphan(gone);
    EXPECT_FALSE(orphan.StreamToBuffer(16, out.data(), &written, true));
    EXPECT_EQ(orphan.GetLength(), 0.0f);
}

TEST(MemSpooler, SetPositionStaysInsideTheDataOnAFrame) {
    auto data = kxtest::MakeSoundData(1000, 2, 100, Ramp);  // 0.1 s, 4 bytes a frame
    TMemSpooler s(data);
    struct Case {
        float seconds;
        int32_t position;
    };
    const Case cases[] = {{0.05f, 200}, {0.0123f, 48}, {-1.0f, 0}, {0.5f, 400}, {1e30f, 400},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        s.SetPosition(c.seconds);
        EXPECT_EQ(s.GetPosition(), c.position) << c.seconds;
    }
    // At the end, the next copy ends at once instead of reading past the data.
    s.SetPosition(10.0f);
    bool more;
    unsigned written;
    auto out = Pull(s, 4, false, &more, &written);
    EXPECT_FALSE(more);
    EXPECT_TRUE(kxtest::Silent(out));
    s.SetPosition(0.0995f);
    out = Pull(s, 2, false, &more, &written);
    EXPECT_EQ(out[0], Ramp(99, 0));
    EXPECT_NEAR(s.GetLength(), 0.1f, 1e-6);
}

}  // namespace

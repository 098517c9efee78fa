// Sound assets: names and groups, caching, decoding of generated Ogg files, lifetime and
// the instance set.

#include <gtest/gtest.h>

#include <dirent.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/assetmanager.h"
#include "core/platform/assetmap.h"
#include "core/platform/file.h"
#include "core/platform/kxfile.h"
#include "core/sound/loopcache.h"
#include "core/sound/oggdecoder.h"
#include "core/sound/oggspooler.h"
#include "core/sound/sound.h"
#include "core/sound/sounddata.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "sdl/audiodevice.h"
#include "sdl/audiomixer.h"
#include "support/ogg_writer.h"
#include "support/sound_support.h"
#include "support/test_support.h"

namespace {

int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(manager.Init()); }
    void TearDown() override {
        for (auto& [name, bytes] : files) TFile::AddMemoryFile(name.c_str(), nullptr, 0);
        TFile::ShutDownFileSystem();
        TAssetManager::DestroyInstance();
    }
    // Registers bytes as a file of that virtual name.
    void AddFile(const std::string& name, std::string bytes) {
        files[name] = std::move(bytes);
        TFile::AddMemoryFile(name.c_str(), files[name].data(), files[name].size());
    }
    void AddOgg(const std::string& name, int rate = 22050, int channels = 1, long frames = 11025) {
        kxtest::TOggSpec spec;
        spec.rate = rate;
        spec.channels = channels;
        spec.frames = frames;
        AddFile(name, kxtest::MakeOgg(spec));
    }

    std::shared_ptr<kxtest::TRecordingLayer> layer = std::make_shared<kxtest::TRecordingLayer>();
    TSoundManager manager{layer};
    std::map<std::string, std::string> files;
};

TEST_F(SoundTest, NamesGroupsAndTheOggRule) {
    AddOgg("sfx/typing.ogg");
    AddOgg("sfx/loud.ogg");
    struct Case {
        const char* name;
        int callerGroup;
        bool found;
        const char* cut;
        int group;
    };
    const Case cases[] = {
        {"sfx/typing.ogg?group=1000", 1001, true, "sfx/typing.ogg", 1000},  // the suffix wins
        {"sfx/typing.ogg?volume=3", 5, true, "sfx/typing.ogg", 5},          // no "group=": the caller's
        {"sfx/typing.ogg?group=", 5, true, "sfx/typing.ogg", 0},            // no digits: 0
        {"sfx/typing.ogg?x&group= -7", 5, true, "sfx/typing.ogg", -7},
        {"SFX/LOUD.OGG", 1000, true, "SFX/LOUD.OGG", 1000},  // ".ogg" in any case
        {"sfx/loud?.ogg", 1000, false, "sfx/loud", 1000},     // ".ogg" only after the "?"
        {"sfx/loud.wav", 1000, false, "sfx/loud.wav", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int group = c.callerGroup;
        EXPECT_EQ(TSound::CutName(c.name, &group), c.cut);
        EXPECT_EQ(group, c.group);
        kxtest::DbgCapture log;
        auto sound = TSound::Get(c.name, true, c.callerGroup);
        ASSERT_EQ(sound != nullptr, c.found);
        if (sound) {
            EXPECT_EQ(sound->GetName(), c.cut);
            EXPECT_EQ(sound->GetGroup(), c.group);
            EXPECT_STREQ(sound->GetTypeName(), "TSound");
            EXPECT_TRUE(sound->IsKindOf(TAsset::ClassId()));
        } else {
            EXPECT_TRUE(log.Lines().empty());  // refused names are not logged
        }
    }
    EXPECT_EQ(TSound::Get("", true, 0), nullptr);
    kxtest::DbgCapture log;
    EXPECT_EQ(TSound::Get("sfx/missing.ogg", true, 0), nullptr);
    EXPECT_TRUE(log.Contains("OGG file not found: sfx/missing.ogg"));
}

TEST_F(SoundTest, CachedByNameAndGroupWhileHeld) {
    AddOgg("a.ogg");
    auto first = TSound::Get("a.ogg?group=1000", true, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TSound::Get("a.ogg", true, 1000), first);  // same key "a.ogg;1;1000"
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("a.ogg;1;1000"), first);
    auto other = TSound::Get("a.ogg", true, 1001);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);  // another group is another asset

    std::weak_ptr<TSound> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("a.ogg;1;1000"), nullptr);
    auto again = TSound::Get("a.ogg", true, 1000);  // decoded afresh
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->GetData().mDecoded, 0);
}

TEST_F(SoundTest, DecodesGeneratedFilesToTheirLength) {
    struct Case {
        int rate, channels;
        long frames;
    };
    const Case cases[] = {{22050, 1, 11025}, {44100, 2, 44100}, {8000, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.channels << " ch " << c.frames);
        const std::string name = "gen" + std::to_string(c.rate) + "_" + std::to_string(c.frames) + ".ogg";
        const char* cname = name.c_str();
        AddOgg(name, c.rate, c.channels, c.frames);
        auto sound = TSound::Get(cname, true, 0);
        ASSERT_NE(sound, nullptr);
        const TSoundData& d = sound->GetData();
        EXPECT_EQ(d.mRate, c.rate);
        EXPECT_EQ(d.mChannels, c.channels);
        EXPECT_EQ(d.mDecoded, c.frames * c.channels * 2);
        EXPECT_NEAR(d.mDuration, static_cast<double>(c.frames) / c.rate, 1e-9);
        EXPECT_EQ(d.mCapacity, static_cast<int32_t>((d.mDuration + 0.1f) * c.channels * c.rate * 2));
        EXPECT_FLOAT_EQ(sound->GetSoundLength(), static_cast<float>(d.mDuration));
    }
    // The tone survives the round trip: the decoded peak is close to half scale.
    auto tone = TSound::Get("gen44100_44100.ogg", true, 0);
    const int16_t* s = tone->GetData().Samples();
    int peak = 0;
    for (int i = 0; i < 44100 * 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
    EXPECT_NEAR(peak, 16384, 1500);
}

// Noise compresses badly, so most of the file is audio pages rather than headers.
kxtest::TOggSpec NoiseSpec(int rate, int channels, long frames) {
    kxtest::TOggSpec spec;
    spec.rate = rate;
    spec.channels = channels;
    spec.frames = frames;
    uint32_t x = 1;
    spec.sample = [x](long, int) mutable {
        x = x * 1103515245u + 12345u;
        return static_cast<float>((x >> 16) & 0x7FFF) / 163840.0f - 0.1f;
    };
    return spec;
}

std::string NoiseOgg(int rate, int channels, long frames) { return kxtest::MakeOgg(NoiseSpec(rate, channels, frames)); }

TEST_F(SoundTest, ChainedFileStopsWhereTheFormatChanges) {
    // Links of several pages each (the decoding library skips a first link of one page).
    kxtest::TOggSpec first = NoiseSpec(22050, 1, 30000);
    kxtest::TOggSpec second = first;
    second.serial = 99;
    AddFile("same.ogg", kxtest::MakeOgg(first) + kxtest::MakeOgg(second));
    second.channels = 2;
    AddFile("mixed.ogg", kxtest::MakeOgg(first) + kxtest::MakeOgg(second));
    auto same = TSound::Get("same.ogg", true, 0);
    auto mixed = TSound::Get("mixed.ogg", true, 0);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(same->GetData().mDecoded, 2 * 30000 * 2);  // both links
    EXPECT_EQ(mixed->GetData().mDecoded, 30000 * 2);     // the mono link only
    // The length is what decoded, not what all the links together would last.
    EXPECT_NEAR(same->GetSoundLength(), 2 * 30000 / 22050.0, 1e-4);
    EXPECT_NEAR(mixed->GetSoundLength(), 30000 / 22050.0, 1e-4);
}

// Sounds of more than two channels (Vorbis order: front left, centre, front right, rear
// left, rear right, low frequency) are mixed down to stereo: each channel reaches the
// side it belongs to.
TEST_F(SoundTest, SixChannelsAreMixedDownToStereo) {
    struct Case {
        int channel;
        bool left, right;
    };
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, false, true},
                          {3, true, false}, {4, false, true}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        kxtest::TOggSpec spec;
        spec.rate = 22050;
        spec.channels = 6;
        spec.frames = 11025;
        spec.sample = [&c](long frame, int channel) {
            return channel == c.channel ? 0.5f * std::sin(frame * 2 * 3.14159265f * 440 / 22050) : 0.0f;
        };
        const std::string name = "six" + std::to_string(c.channel) + ".ogg";
        AddFile(name, kxtest::MakeOgg(spec));
        auto sound = TSound::Get(name.c_str(), true, 0);
        ASSERT_NE(sound, nullptr);
        const TSoundData& d = sound->GetData();
        ASSERT_EQ(d.mChannels, 2);
        ASSERT_EQ(d.mDecoded, 11025 * 2 * 2);
        EXPECT_NEAR(sound->GetSoundLength(), 0.5, 1e-4);
        double energy[2] = {0, 0};
        const int16_t* s = d.Samples();
        for (long f = 0; f < 11025; ++f)
            for (int side = 0; side < 2; ++side) energy[side] += std::abs(double(s[2 * f + side]));
        for (int side = 0; side < 2; ++side) {
            bool loud = side == 0 ? c.left : c.right;
            double mean = energy[side] / 11025;
            if (loud) EXPECT_GT(mean, 1500) << "side " << side;
            else EXPECT_LT(mean, 150) << "side " << side;
        }
    }
}

TEST_F(SoundTest, DamagedFilesAreRefusedOrCutAndAlwaysClosed) {
    const std::string good = NoiseOgg(22050, 1, 3 * 22050);

    // Cut in the middle of the audio: what is there decodes, and the cut is reported; a
    // whole file says nothing.
    AddFile("cut.ogg", good.substr(0, good.size() * 6 / 10));
    AddFile("whole.ogg", good);
    {
        kxtest::DbgCapture log;
        auto cut = TSound::Get("cut.ogg", true, 0);
        ASSERT_NE(cut, nullptr);
        EXPECT_GT(cut->GetData().mDecoded, 22050);
        EXPECT_LT(cut->GetData().mDecoded, 3 * 22050 * 2);
        EXPECT_TRUE(log.Contains("OGG file cut.ogg: the file is cut short")) << log.Joined();
        ASSERT_NE(TSound::Get("whole.ogg", true, 0), nullptr);
        EXPECT_FALSE(log.Contains("whole.ogg")) << log.Joined();
    }

    // Not an Ogg file, or cut inside the headers: refused, logged.
    AddFile("text.ogg", "this is not a sound at all, just text");
    AddFile("headers.ogg", good.substr(0, 200));
    for (const char* name : {"text.ogg", "headers.ogg"}) {
        kxtest::DbgCapture log;
        EXPECT_EQ(TSound::Get(name, true, 0), nullptr) << name;
        EXPECT_TRUE(log.Contains(std::string("OGG file could not be opened: ") + name)) << log.Joined();
    }

    // Garbage over the middle of the audio: reported once, with the file's name.
    std::string spoilt = good;
    for (size_t i = spoilt.size() / 2; i < spoilt.size() / 2 + 3000; ++i) spoilt[i] = static_cast<char>(i * 7);
    AddFile("spoilt.ogg", spoilt);
    {
        kxtest::DbgCapture log;
        auto gap = TSound::Get("spoilt.ogg", true, 0);
        ASSERT_NE(gap, nullptr);
        EXPECT_GT(gap->GetData().mDecoded, 0);
        int lines = 0;
        for (const std::string& line : log.Lines()) lines += line.find("spoilt.ogg") != std::string::npos;
        EXPECT_EQ(lines, 1) << log.Joined();
        EXPECT_TRUE(log.Contains("OGG file spoilt.ogg: damaged data skipped")) << log.Joined();
    }

    // A file that decodes far longer than its last page says is cut at the capacity
    // instead of spinning for ever on the last few bytes of room (at 11025 Hz stereo
    // the capacity is no whole number of frames).
    std::string liar = NoiseOgg(11025, 2, 3 * 11025);
    ASSERT_TRUE(kxtest::SetLastGranule(liar, 1102));
    AddFile("liar.ogg", liar);
    auto cutShort = TSound::Get("liar.ogg", true, 0);
    ASSERT_NE(cutShort, nullptr);
    const TSoundData& d = cutShort->GetData();
    EXPECT_NE(d.mCapacity % 4, 0);
    EXPECT_LE(d.mDecoded, d.mCapacity);
    EXPECT_GT(d.mDecoded, d.mCapacity - 4);
    EXPECT_EQ(d.mDecoded % 4, 0);

    // A stated length that is negative or absurd is refused.
    std::string huge = good;
    ASSERT_TRUE(kxtest::SetLastGranule(huge, int64_t{1} << 50));
    AddFile("huge.ogg", huge);
    {
        kxtest::DbgCapture log;
        EXPECT_EQ(TSound::Get("huge.ogg", true, 0), nullptr);
        EXPECT_TRUE(log.Contains("unusable length")) << log.Joined();
    }

    // Disk files are closed whatever happens.
    kxtest::TempDir dir;
    dir.Write("assets/disk/bad.ogg", std::string("OggS but not really"));
    dir.Write("assets/disk/good.ogg", good);
    TFile::ScanFolderForResources((dir.Path() / "assets").c_str(), ".");
    const int before = OpenDescriptors();
    EXPECT_EQ(TSound::Get("disk/bad.ogg", true, 0), nullptr);
    EXPECT_NE(TSound::Get("disk/good.ogg", true, 0), nullptr);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(SoundTest, ReleasingTheSoundStopsItsStreamsButDroppingAnInstanceDoesNot) {
    AddOgg("tone.ogg", 44100, 2, 44100);
    auto sound = TSound::Get("tone.ogg", true, 1000);
    ASSERT_NE(sound, nullptr);
    auto instance = sound->Play(false);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetSound(), sound);
    instance.reset();  // the handle only
    EXPECT_EQ(manager.GetStreamCount(), 1u);
    EXPECT_EQ(sound->GetInstanceCount(), 1u);
    EXPECT_FALSE(kxtest::Silent(layer->Mix(2000)));

    auto loop = sound->Play(true);
    EXPECT_EQ(manager.GetStreamCount(), 2u);
    sound.reset();  // the last holder: everything stops now
    EXPECT_EQ(manager.GetStreamCount(), 0u);
    EXPECT_EQ(loop->GetStream(), nullptr);
    EXPECT_TRUE(kxtest::Silent(layer->Mix(2000)));
}

TEST_F(SoundTest, InstancesLeaveTheSetWhenFinishedOrKilled) {
    AddOgg("short.ogg", 22050, 1, 2205);
    auto sound = TSound::Get("short.ogg", true, 0);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->Kill());
    EXPECT_FALSE(sound->Pause(true));
    EXPECT_FALSE(sound->KillInstance(nullptr));

    auto once = sound->Play(false);
    auto loop = sound->Play(true);
    EXPECT_EQ(sound->GetInstanceCount(), 2u);
    layer->Mix(8000);
    manager.HandleNotifications();
    EXPECT_EQ(sound->GetInstanceCount(), 1u);  // the one-shot has gone, the loop stays
    EXPECT_EQ(once->GetStream(), nullptr);
    ASSERT_NE(loop->GetStream(), nullptr);

    EXPECT_TRUE(sound->Pause(true));
    EXPECT_TRUE(loop->GetStream()->IsPaused());
    EXPECT_TRUE(sound->Pause(false));
    EXPECT_TRUE(sound->Kill());
    EXPECT_EQ(sound->GetInstanceCount(), 0u);
    EXPECT_EQ(manager.GetStreamCount(), 0u);
}

TEST_F(SoundTest, PlayFailuresLeaveNothingBehind) {
    AddOgg("p.ogg");
    auto sound = TSound::Get("p.ogg", true, 0);
    ASSERT_NE(sound, nullptr);
    {
        TSoundManager idle(layer);  // never started: no channel can open
        EXPECT_EQ(sound->Play(false), nullptr);
        EXPECT_EQ(idle.GetStreamCount(), 0u);
        EXPECT_EQ(sound->GetInstanceCount(), 0u);
    }
    kxtest::DbgCapture log;
    EXPECT_EQ(sound->Play(false), nullptr);  // no manager at all now
    EXPECT_TRUE(log.Contains("TSound error: No Sound Manager"));
}


TEST_F(SoundTest, AssetMapsLoadSoundsInGroupMinusOneUnlessTheNameSaysOtherwise) {
    AddOgg("hiddenobject/audio/sfx/typing.ogg");
    TAssetMap map;
    const char* names[] = {"HiddenObject\\Audio\\sfx\\typing.ogg?group=1000", "hiddenobject/audio/sfx/typing",
                           nullptr};
    map.AddAssets(names);
    auto grouped = map.GetSound("HiddenObject/Audio/sfx/typing.ogg?group=1000");
    auto plain = map.GetSound("hiddenobject/audio/sfx/typing");
    ASSERT_NE(grouped, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(grouped->GetGroup(), 1000);
    EXPECT_EQ(plain->GetGroup(), -1);
    EXPECT_EQ(grouped->GetName(), "HiddenObject/Audio/sfx/typing.ogg");
    auto* assets = TAssetManager::GetInstance();
    EXPECT_EQ(assets->GetAsset("HiddenObject/Audio/sfx/typing.ogg?group=1000;0;1000"), grouped);
    EXPECT_EQ(assets->GetAsset("hiddenobject/audio/sfx/typing;0;0"), plain);
    EXPECT_EQ(TSound::Get("hiddenobject/audio/sfx/typing.ogg", true, -1), plain);  // shared with TSound::Get
}

// Long sounds are streamed: the asset keeps only its file's bytes, its streams decode them as
// they play, and what plays equals the whole decode, looping without a gap.

// A long file of a changing tone (so that misplaced samples show).
std::string LongOgg(int rate, long frames) {
    kxtest::TOggSpec spec;
    spec.rate = rate;
    spec.channels = 2;
    spec.frames = frames;
    spec.sample = [](long f, int c) { return 0.4f * std::sin(0.001f * f * (1 + f % 7) + c); };
    return kxtest::MakeOgg(spec);
}

// The whole decode of a file, as short sounds are decoded.
std::vector<uint8_t> Whole(const std::string& name) {
    TSoundData whole;
    EXPECT_TRUE(TOggDecoder::Decode(kx_open(name.c_str(), kFileRead), whole, name.c_str(), false));
    if (!whole.mBuffer) return {};
    return std::vector<uint8_t>(whole.mBuffer.get(), whole.mBuffer.get() + whole.mDecoded);
}

// What the library's own ov_read gives for the file, in 16-bit little-endian samples.
std::vector<uint8_t> LibraryDecode(const std::string& bytes) {
    kxtest::TempDir dir;
    OggVorbis_File vf;
    std::vector<uint8_t> out;
    if (ov_fopen(dir.Write("f.ogg", bytes).c_str(), &vf) != 0) return out;
    char block[4096];
    int section = 0;
    for (long got; (got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) != 0;)
        if (got > 0) out.insert(out.end(), block, block + got);
    ov_clear(&vf);
    return out;
}

// A whole decode fills its buffer (which is not cleared beforehand) with exactly the
// library's samples, a signal beyond full scale clipped as the library clips it, and leaves
// silence after them; a stream gives the same samples.
TEST_F(SoundTest, DecodedSamplesAreTheLibrarysOwnAndSilenceFollowsThem) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        kxtest::TOggSpec spec = NoiseSpec(44100, channels, 30000);
        uint32_t x = 7;
        spec.sample = [x](long f, int c) mutable {
            x = x * 1103515245u + 12345u;
            return 1.4f * std::sin(0.01f * f + c) + static_cast<float>((x >> 16) & 0xFF) / 2560.0f;
        };
        const std::string name = "loud" + std::to_string(channels) + ".ogg";
        AddFile(name, kxtest::MakeOgg(spec));
        const std::vector<uint8_t> library = LibraryDecode(files[name]);
        ASSERT_EQ(library.size(), size_t(30000) * 2 * channels);
        TSoundData whole;
        ASSERT_TRUE(TOggDecoder::Decode(kx_open(name.c_str(), kFileRead), whole, name.c_str(), false));
        ASSERT_EQ(whole.mDecoded, static_cast<int32_t>(library.size()));
        EXPECT_TRUE(std::equal(library.begin(), library.end(), whole.mBuffer.get()));
        const uint8_t* tail = whole.mBuffer.get() + whole.mDecoded;
        EXPECT_TRUE(std::all_of(tail, tail + (whole.mCapacity - whole.mDecoded + 4), [](uint8_t b) { return b == 0; }));

        auto data = std::make_shared<TSoundData>();
        ASSERT_TRUE(TOggDecoder::Decode(kx_open(name.c_str(), kFileRead), *data, name.c_str(), true));
        data->mEncoded = std::make_shared<const std::string_view>(files[name]);  // short: streamed by hand
        TOggSpooler spooler(data);
        std::vector<uint8_t> streamed(library.size() + 64);
        unsigned written = 0;
        spooler.StreamToBuffer(static_cast<int>(streamed.size()), streamed.data(), &written, false);
        ASSERT_EQ(written, library.size());
        EXPECT_TRUE(std::equal(library.begin(), library.end(), streamed.begin()));
    }
}

// 22.05 kHz stereo for 13.6 s: 1.2 MB decoded, above the streaming threshold.
constexpr long kLongFrames = 300000;

TEST_F(SoundTest, LongSoundKeepsOnlyItsFileAndStreamsTheWholeDecodesSamples) {
    AddFile("music.ogg", LongOgg(22050, kLongFrames));
    auto sound = TSound::Get("music.ogg", true, 1001);
    ASSERT_TRUE(sound);
    const TSoundData& d = sound->GetData();
    EXPECT_FALSE(d.mBuffer) << "a long sound must not be decoded whole";
    EXPECT_EQ(d.mDecoded, 0);
    ASSERT_TRUE(d.mEncoded);
    EXPECT_EQ(d.mEncoded->size(), files["music.ogg"].size());
    EXPECT_EQ(d.mChannels, 2);
    EXPECT_NEAR(sound->GetSoundLength(), kLongFrames / 22050.0, 1e-3);

    // A short one still is.
    AddOgg("click.ogg", 22050, 2, 2205);
    auto click = TSound::Get("click.ogg", true, 1000);
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->GetData().mBuffer);
    EXPECT_FALSE(click->GetData().mEncoded);

    const std::vector<uint8_t> whole = Whole("music.ogg");
    ASSERT_EQ(whole.size(), size_t(kLongFrames) * 4);
    // Pulled in pieces of any size (odd ones included: only whole frames are given), the
    // samples are the whole decode's, and the end is reported once they are all out; the
    // first stream goes on with the decoder that loaded the sound, the others open their own.
    EXPECT_NE(d.mOpened, nullptr) << "the loading decoder is kept for the first stream";
    for (int piece : {4093, 256, 65536}) {
        SCOPED_TRACE(piece);
        TOggSpooler spooler(std::shared_ptr<TSoundData>(sound, const_cast<TSoundData*>(&d)));
        ASSERT_TRUE(spooler.IsOpen());
        EXPECT_EQ(d.mOpened, nullptr);
        std::vector<uint8_t> streamed, buffer(piece);
        bool more = true;
        while (more) {
            unsigned written = 0;
            more = spooler.StreamToBuffer(piece, buffer.data(), &written, false);
            ASSERT_EQ(written % 4, 0u);
            streamed.insert(streamed.end(), buffer.begin(), buffer.begin() + written);
            ASSERT_LE(streamed.size(), whole.size());
        }
        EXPECT_TRUE(streamed == whole) << "streamed samples differ from the whole decode";
        // Nothing is kept beyond the decoder's own state for a stereo file.
        EXPECT_EQ(spooler.HeldBytes(), 0u);
    }
}

TEST_F(SoundTest, LoopingWrapsToTheStartWithoutAGap) {
    AddFile("loop.ogg", LongOgg(22050, kLongFrames));
    auto sound = TSound::Get("loop.ogg", true, 1001);
    ASSERT_TRUE(sound);
    const std::vector<uint8_t> whole = Whole("loop.ogg");
    TOggSpooler spooler(std::shared_ptr<TSoundData>(sound, const_cast<TSoundData*>(&sound->GetData())));
    spooler.SetPosition(static_cast<float>((kLongFrames - 100) / 22050.0));
    std::vector<uint8_t> out(400 * 4);
    unsigned written = 0;
    // The position lands on a frame near the end; the frames from it to the end come first.
    EXPECT_TRUE(spooler.StreamToBuffer(static_cast<int>(out.size()), out.data(), &written, true));
    ASSERT_EQ(written, out.size());
    // Find where the tail starts in the whole decode, then check tail + head.
    size_t tail = 0;
    for (size_t at = whole.size() - 120 * 4; at <= whole.size() - 80 * 4; at += 4)
        if (std::equal(whole.begin() + at, whole.end(), out.begin())) tail = whole.size() - at;
    ASSERT_GT(tail, 0u) << "the tail of the sound does not come first";
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + (out.size() - tail), out.begin() + tail))
        << "the loop does not go on with the first sample";
}

// A streamed sound played by the real mixer sounds exactly like the whole sound played the
// same way, at the output's rate and across a rate conversion, and a loop goes round; in
// small pieces and in the music device's long periods alike.
TEST_F(SoundTest, MixerPlaysStreamedSoundsLikeWholeOnes) {
    for (auto [rate, block] : {std::pair{44100, 1000}, {22050, 1000}, {44100, TAudioDevice::kMusicFrames},
                               {22050, TAudioDevice::kMusicFrames}}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz in blocks of " << block);
        const std::string name = kxtest::Std(str::getFormatted("m%d_%d.ogg", rate, block));
        const long frames = rate == 44100 ? 290000 : kLongFrames;
        AddFile(name, LongOgg(rate, frames));
        auto sound = TSound::Get(name.c_str(), true, 1001);
        ASSERT_TRUE(sound && sound->GetData().mEncoded);
        std::vector<uint8_t> whole = Whole(name);

        auto reference = std::make_shared<TAudioMixer>();
        auto channel = reference->NewChannel(2);
        TSoundHeader h;
        h.samples = reinterpret_cast<const int16_t*>(whole.data());
        h.frames = static_cast<uint32_t>(frames);
        h.rate = rate;
        h.channels = 2;
        channel->PlayBuffer(h);

        auto instance = sound->Play(true);
        ASSERT_TRUE(instance);
        const int out = static_cast<int>(frames * 44100 / rate);
        std::vector<int16_t> a(size_t(out) * 2), b;
        for (int at = 0; at < out; at += block) {
            int n = std::min(block, out - at);
            reference->Mix(a.data() + size_t(at) * 2, n);
            std::vector<int16_t> piece = layer->Mix(n);
            b.insert(b.end(), piece.begin(), piece.end());
        }
        // The group's volume is 1 (unity level), as is the reference channel's.
        ASSERT_EQ(a.size(), b.size());
        // The last output frames of a converted rate lean toward the next sample, which for a
        // loop is its first one: they are left out.
        size_t differ = 0;
        for (size_t i = 0; i + 8 < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0u) << "the streamed sound differs in " << differ << " samples";
        // Round again: the loop starts over at once, with the sound's first frames.
        std::vector<int16_t> again = layer->Mix(2000);
        EXPECT_FALSE(kxtest::Silent(again, 0, 40)) << "a gap at the loop's seam";
        sound->Kill();
    }
}

// Waits until done() holds, two minutes at most: a busy machine is slow, not wrong.
template <class F>
bool WaitFor(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A long sound played in a loop is decoded once, whole, in the background; its passes then
// play from memory, sample for sample the sound, with no gap at the seams, and the stream's
// own decoder does not run; pausing, the group's volume and stopping act on it as before.
TEST_F(SoundTest, LoopingLongSoundIsDecodedOnceAndPlaysFromMemory) {
    constexpr long kFrames = 290000;  // 44.1 kHz stereo: 1.16 MB, streamed
    AddFile("menu.ogg", LongOgg(44100, kFrames));
    auto sound = TSound::Get("menu.ogg", true, 1001);
    ASSERT_TRUE(sound && sound->GetData().mEncoded);
    const std::vector<uint8_t> bytes = Whole("menu.ogg");
    ASSERT_EQ(bytes.size(), size_t(kFrames) * 4);
    const auto* whole = reinterpret_cast<const int16_t*>(bytes.data());

    auto instance = sound->Play(true);
    ASSERT_TRUE(instance && instance->GetStream());
    auto* spooler = dynamic_cast<TOggSpooler*>(instance->GetStream()->GetSource());
    ASSERT_NE(spooler, nullptr);
    std::shared_ptr<TLoopCache> cache = sound->GetData().mLoopCache;
    ASSERT_TRUE(cache);
    ASSERT_TRUE(WaitFor([&] { return cache->IsComplete(); }));
    EXPECT_EQ(cache->Size(), bytes.size());
    // Two and a half passes in the music device's periods: output frame i is frame i mod
    // kFrames of the sound (the same rate: no interpolation), across both seams.
    const size_t out = size_t(kFrames) * 5 / 2;
    std::vector<int16_t> played;
    for (size_t at = 0; at < out; at += TAudioDevice::kMusicFrames) {
        std::vector<int16_t> piece = layer->Mix(static_cast<int>(std::min<size_t>(TAudioDevice::kMusicFrames, out - at)));
        played.insert(played.end(), piece.begin(), piece.end());
    }
    size_t differ = 0, first = SIZE_MAX;
    for (size_t i = 0; i < played.size(); ++i)
        if (played[i] != whole[(i / 2) % kFrames * 2 + i % 2] && differ++ == 0) first = i / 2;
    EXPECT_EQ(differ, 0u) << "from output frame " << first << " (a pass is " << kFrames << " frames)";
    EXPECT_EQ(spooler->DecodedBytes(), 0u) << "the stream decoded what the cache holds";
    EXPECT_TRUE(spooler->FromMemory());

    // Paused: silence, and the memory is let go; resumed: from the first sample again, decoded
    // until the memory, made again in the background, is complete.
    EXPECT_TRUE(sound->Pause(true));
    EXPECT_TRUE(kxtest::Silent(layer->Mix(4096)));
    EXPECT_FALSE(sound->GetData().mLoopCache);
    EXPECT_EQ(cache.use_count(), 1) << "a paused loop keeps its decoded samples";
    EXPECT_TRUE(sound->Pause(false));
    std::vector<int16_t> resumed = layer->Mix(4096);
    EXPECT_TRUE(std::equal(resumed.begin(), resumed.end(), whole)) << "the resumed loop does not start over";
    cache = sound->GetData().mLoopCache;
    ASSERT_TRUE(cache);
    ASSERT_TRUE(WaitFor([&] { return cache->IsComplete(); }));
    // The music group at half volume: each sample at the level 0.5 * 0.5 * 256 = 64.
    manager.SetTypeVolume(1001, 0.5f);
    std::vector<int16_t> quiet = layer->Mix(4096);
    for (size_t i = 0; i < quiet.size(); ++i) ASSERT_EQ(quiet[i], (whole[8192 + i] * 64) >> 8) << i;
    // A second loop of the same sound shares the memory.
    auto second = sound->Play(true);
    ASSERT_TRUE(second && second->GetStream());
    auto* other = dynamic_cast<TOggSpooler*>(second->GetStream()->GetSource());
    ASSERT_NE(other, nullptr);
    layer->Mix(TAudioDevice::kMusicFrames);
    EXPECT_EQ(other->DecodedBytes(), 0u);
    EXPECT_TRUE(spooler->FromMemory()) << "the resumed loop did not go on from the new memory";
    EXPECT_EQ(sound->GetData().mLoopCache, cache);
    // Stopped: silence, and the sound has no instance left.
    EXPECT_TRUE(sound->Kill());
    EXPECT_EQ(sound->GetInstanceCount(), 0u);
    EXPECT_TRUE(kxtest::Silent(layer->Mix(4096)));
}

// A spooler that has been decoding goes on from the cache at the very sample it reached
// when the cache completes; a cache too small for the sound never completes and the
// spooler decodes on; a one-shot or an over-long sound has no cache at all.
TEST_F(SoundTest, LoopCacheTakesOverAtTheSameSampleAndOnlyForLoopsThatFit) {
    AddFile("jump.ogg", LongOgg(22050, kLongFrames));
    auto sound = TSound::Get("jump.ogg", true, 1001);
    ASSERT_TRUE(sound);
    const std::vector<uint8_t> whole = Whole("jump.ogg");
    auto data = std::shared_ptr<TSoundData>(sound, const_cast<TSoundData*>(&sound->GetData()));
    std::vector<uint8_t> buffer(65536);
    auto pull = [&](TOggSpooler& s, size_t bytes) {
        std::vector<uint8_t> got;
        while (got.size() < bytes) {
            unsigned written = 0;
            s.StreamToBuffer(static_cast<int>(std::min(buffer.size(), bytes - got.size())), buffer.data(), &written, true);
            got.insert(got.end(), buffer.begin(), buffer.begin() + written);
        }
        return got;
    };
    auto slice = [&](size_t from, size_t bytes) {
        std::vector<uint8_t> v;
        for (size_t i = 0; i < bytes; ++i) v.push_back(whole[(from + i) % whole.size()]);
        return v;
    };

    for (size_t room : {whole.size() + 4096, whole.size() / 2}) {
        SCOPED_TRACE(room);
        TLoopCache cache(room, data->mEncoded);  // filled here, not in the background
        auto shared = std::shared_ptr<TLoopCache>(&cache, [](TLoopCache*) {});
        TOggSpooler spooler(data, shared);
        spooler.SetPosition(0);
        const size_t half = whole.size() / 2 + 4 * 1001;  // an odd frame count in
        EXPECT_EQ(pull(spooler, half), slice(0, half));
        const uint64_t decoded = spooler.DecodedBytes();
        const bool fits = room > whole.size();
        EXPECT_EQ(cache.Fill(), fits);
        // The rest of the pass, the seam and into the next pass.
        EXPECT_EQ(pull(spooler, whole.size()), slice(half, whole.size()));
        EXPECT_EQ(spooler.FromMemory(), fits);
        EXPECT_EQ(spooler.DecodedBytes() == decoded, fits) << "the decoder ran on from memory (or not without it)";
        // A jump lands on the same sample either way.
        spooler.SetPosition(2.0f);
        EXPECT_EQ(pull(spooler, 4000), slice(44100 * 4, 4000));
    }

    // A loop whose sound is released at once: its decoding stops there.
    AddFile("brief.ogg", LongOgg(22050, kLongFrames));
    auto brief = TSound::Get("brief.ogg", true, 1001);
    ASSERT_TRUE(brief && brief->Play(true));
    brief.reset();
    EXPECT_EQ(manager.GetStreamCount(), 0u);

    // A one-shot plays without a cache (a long piece played once is never held whole).
    AddFile("once.ogg", LongOgg(22050, kLongFrames));
    auto once = TSound::Get("once.ogg", true, 1001);
    ASSERT_TRUE(once && once->Play(false));
    layer->Mix(TAudioDevice::kMusicFrames);
    EXPECT_FALSE(once->GetData().mLoopCache);

    // The size limit, by the stated length of a 44.1 kHz stereo sound.
    for (auto [seconds, kept] : {std::pair{60.0, true}, {95.0, true}, {96.0, false}, {1500.0, false}}) {
        SCOPED_TRACE(seconds);
        TSoundData d;
        d.mEncoded = data->mEncoded;
        d.mRate = 44100;
        d.mChannels = 2;
        d.mDuration = seconds;
        EXPECT_EQ(d.LoopCache() != nullptr, kept);
    }
}

}  // namespace

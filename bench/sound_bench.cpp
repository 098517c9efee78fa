// Sound benchmarks:
//  - decoding a 60-second 44.1 kHz stereo Ogg file to memory (TOggDecoder, whole) against the
//    oggdec command on the same file (both use vorbisfile); the ratio is reported as the
//    counter "ours/oggdec";
//  - the mixer's cost per second of audio with 16 channels playing.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/platform/kxfile.h"
#include "core/sound/oggdecoder.h"
#include "core/sound/sound.h"
#include "core/sound/sounddata.h"
#include "sdl/audiomixer.h"
#include "support/ogg_writer.h"
#include "support/sound_support.h"
#include "support/test_support.h"

// Both decoders work from one fixture: its Ogg bytes are registered in memory for the in-process
// decoder and written to disk for an oggdec child process. Each iteration runs the two back to
// back, but only the in-process time is given to the framework; the child's is summed for the
// counters. The mixer benchmark uses none of this and plays sample buffers it makes itself.
extern char** environ;

namespace {

struct TSixtySeconds {
    kxtest::TempDir dir;
    std::string path;
    std::string bytes;
    TSixtySeconds() {
        kxtest::TOggSpec spec;
        spec.rate = 44100;
        spec.channels = 2;
        spec.frames = 60L * 44100;
        spec.quality = 0.4f;
        // The channels carry different tones, about 331 Hz and 440 Hz, over a shared slow one; the
        // sum peaks at 0.4.
        spec.sample = [](long f, int c) {
            return 0.3f * std::sin(f * (c ? 0.0627f : 0.0471f)) + 0.1f * std::sin(f * 0.0031f);
        };
        bytes = kxtest::MakeOgg(spec);
        path = dir.Write("assets/music.ogg", bytes);
        // The pointer goes into a member of the static fixture, so it stays valid for every later
        // decode by this name.
        TFile::AddMemoryFile("music.ogg", bytes.data(), bytes.size());
    }
};

TSixtySeconds& Fixture() {
    static TSixtySeconds f;
    return f;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Opens the sound by name only, so Fixture() must have run first.
double DecodeOurs() {
    auto start = std::chrono::steady_clock::now();
    // The whole decode (TSound::Get streams a sound this long instead).
    TSoundData data;
    bool ok = TOggDecoder::Decode(kx_open("music.ogg", kFileRead), data, "music.ogg", false);
    double t = Seconds(std::chrono::steady_clock::now() - start);
    // 60 s x 44100 frames x 2 channels x 2 bytes = 10,584,000 bytes; a short decode aborts rather
    // than giving a flattering time.
    if (!ok || data.mDecoded != 60 * 44100 * 4) std::abort();
    return t;
}

// The time runs from spawn to exit, so it includes starting the process.
double DecodeOggdec() {
    const std::string& path = Fixture().path;
    std::vector<char*> argv = {const_cast<char*>("oggdec"), const_cast<char*>("-Q"), const_cast<char*>("-o"),
                               const_cast<char*>("/dev/null"), const_cast<char*>(path.c_str()), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "oggdec", nullptr, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    double t = Seconds(std::chrono::steady_clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return t;
}

void BM_Decode60sStereo(benchmark::State& state) {
    SetDbgSink([](const char*) {});
    // Encodes the minute of sound before the loop, outside any measured time.
    Fixture();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        double t = DecodeOurs();
        state.SetIterationTime(t);
        ours += t;
        theirs += DecodeOggdec();
    }
    state.counters["oggdec_ms"] = benchmark::Counter(theirs * 1000 / state.iterations());
    // A ratio of summed times, so below 1 means the in-process decode was faster.
    state.counters["ours/oggdec"] = benchmark::Counter(ours / theirs);
}
BENCHMARK(BM_Decode60sStereo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Mix16ChannelsPerAudioSecond(benchmark::State& state) {
    auto mixer = std::make_shared<TAudioMixer>();
    // Half at the output rate in stereo, half at 22.05 kHz mono (converted on the fly).
    auto stereo = kxtest::MakeSoundData(44100, 2, 44100, [](int f, int c) { return int16_t((f * 37 + c) & 0x3FFF); });
    auto mono = kxtest::MakeSoundData(22050, 1, 22050, [](int f, int) { return int16_t((f * 53) & 0x3FFF); });
    std::vector<std::unique_ptr<TSoundChannel>> channels;
    auto restart = [&] {
        for (size_t i = 0; i < channels.size(); ++i) {
            const auto& d = i % 2 ? mono : stereo;
            channels[i]->PlayBuffer(TSoundHeader{d->Samples(), static_cast<uint32_t>(d->mRate), d->mRate, d->mChannels});
        }
    };
    for (int i = 0; i < 16; ++i) {
        // Odd channels are mono and even ones stereo, matching the buffer restart() picks for each
        // index.
        channels.push_back(mixer->NewChannel(i % 2 ? 1 : 2));
        channels.back()->SetVolume(0x00400040);
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        restart();
        // One second of output in device-sized pieces.
        for (int done = 0; done < 44100; done += 1024) mixer->Mix(out.data(), std::min(1024, 44100 - done));
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration mixes one second of audio, so iterations per second is the multiple of real
    // time: 500 us each would give 2000.
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix16ChannelsPerAudioSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// kx_decode: decodes an Ogg Vorbis file as the engine does, as a program of its own, so that
// bench/compare_decode.sh can time it beside oggdec, process against process.
//   kx_decode FILE            the sound loaded as the game loads it and decoded to its end
//                             as a playing channel pulls it (a long music is streamed: its
//                             samples pass through the channel's block, never all in memory)
//   kx_decode --start FILE    the same, its first second only
//   kx_decode --memory FILE   the whole sound decoded into memory at once, as short sounds
//                             are when they load
// Exits 0 when the sound decoded; prints nothing.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/platform/file.h"
#include "core/platform/kxfile.h"
#include "core/sound/oggdecoder.h"
#include "core/sound/oggspooler.h"
#include "core/sound/sounddata.h"

int main(int argc, char** argv) {
    const char* mode = argc == 3 ? argv[1] : "";
    const bool start = std::strcmp(mode, "--start") == 0, memory = std::strcmp(mode, "--memory") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !start && !memory)) {
        std::fprintf(stderr, "usage: kx_decode [--start | --memory] FILE\n");
        return 2;
    }
    // The file opened from the disk by its name, as the game opens a loose asset.
    TFile::mResourceMap["sound.ogg"] = argv[argc - 1];
    auto data = std::make_shared<TSoundData>();
    if (!TOggDecoder::Decode(kx_open("sound.ogg", kFileRead), *data, "sound.ogg", !memory)) return 1;
    if (!data->mEncoded) return data->mDecoded > 0 ? 0 : 1;
    // Pulled as the mixer's channel pulls a streamed sound: kBlockFrames at a time.
    constexpr size_t kBlockFrames = 32768;
    TOggSpooler spooler(data);
    const int frameBytes = data->FrameBytes();
    const size_t blockBytes = kBlockFrames * static_cast<size_t>(frameBytes);
    auto block = std::make_unique_for_overwrite<char[]>(blockBytes);  // as the channel makes it
    for (long done = 0; !start || done < data->mRate;) {
        const size_t bytes = start ? std::min<size_t>(blockBytes, static_cast<size_t>(data->mRate - done) * frameBytes) : blockBytes;
        unsigned written = 0;
        const bool more = spooler.StreamToBuffer(static_cast<int>(bytes), block.get(), &written, false);
        done += static_cast<long>(written) / frameBytes;
        if (!more) return done > 0 ? 0 : 1;
    }
    return 0;
}

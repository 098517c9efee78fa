// Fuzzes the Ogg Vorbis decoder through the sound asset, the way a damaged file in the
// asset folder reaches it.

#include <cstddef>
#include <cstdint>

#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/sound/sound.h"
#include "core/sound/sounddata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        SetDbgSink([](const char*) {});
        return true;
    }();
    (void)quiet;
    TFile::AddMemoryFile("fuzz.ogg", data, size);
    if (std::shared_ptr<TSound> sound = TSound::Get("fuzz.ogg", true, 0)) {
        const TSoundData& d = sound->GetData();
        // Whatever the file says, the decoded bytes stay inside the buffer, in whole frames.
        if (d.mDecoded < 0 || d.mDecoded > d.mCapacity || d.mDecoded % d.FrameBytes() != 0) __builtin_trap();
    }
    TFile::AddMemoryFile("fuzz.ogg", nullptr, 0);
    return 0;
}

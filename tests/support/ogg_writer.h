#pragma once
// Ogg Vorbis fixtures, encoded in memory through libvorbisenc.

#include <cstdint>
#include <functional>
#include <string>

namespace kxtest {

struct TOggSpec {
    int rate = 44100;
    int channels = 2;
    long frames = 44100;
    float quality = 0.3f;
    int serial = 0x4B58;  // links of a chained file need different serial numbers
    // The value (-1..1) of a frame on a channel; a 440 Hz tone at half scale by default.
    std::function<float(long frame, int channel)> sample;
};

// The bytes of an Ogg Vorbis file holding exactly spec.frames frames.
std::string MakeOgg(const TOggSpec& spec);

// Rewrites the granule position of the file's last page (its stated length in frames)
// and fixes the page checksum. False when no page is found.
bool SetLastGranule(std::string& ogg, int64_t granule);

}  // namespace kxtest

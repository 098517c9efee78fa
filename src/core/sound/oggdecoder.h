#pragma once
// TOggDecoder: decodes a whole Ogg Vorbis file, read through the virtual files, into a
// sound's block of 16-bit PCM; or, for a long sound, keeps only the file's bytes, which its
// streams decode as they play (TOggSpooler).

#include <cstddef>
#include <cstdint>

class TFile;
class TSoundData;

// The decoding library's read, seek, close and tell over an open TFile.
size_t kx_read_func(void* ptr, size_t size, size_t count, void* file);
int kx_seek_func(void* file, int64_t offset, int whence);
int kx_close_func(void* file);
long kx_tell_func(void* file);

class TOggDecoder {
public:
    // The most decoded bytes one sound may take (about 25 minutes of 44.1 kHz stereo).
    static constexpr int64_t kMaxBytes = int64_t{1} << 28;

    // Sounds that would decode to more than this are streamed when streaming is allowed
    // (about 6 s of 44.1 kHz stereo).
    static constexpr int32_t kStreamBytes = int32_t{1} << 20;

    // Decodes the open file into data (rate, channels, duration, capacity, buffer,
    // decoded bytes). With mayStream, a sound longer than kStreamBytes is not decoded: its
    // file's bytes go to data.mEncoded, with its rate, channels and duration. The file is
    // closed in every case. False, with a debug line, when the file is no Ogg Vorbis file
    // or states an unusable length.
    static bool Decode(TFile* file, TSoundData& data, const char* name, bool mayStream = false);
};

/*
 * Encodes Vorbis audio in memory and can then restate the length of the result. MakeOgg writes the
 * headers, then feeds samples in chunks through analysis, which yields blocks, then packets, then
 * pages appended to one string. SetLastGranule edits the last page in place and recomputes its
 * checksum, as Ogg readers drop a page whose checksum does not match.
 */
#include "support/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kxtest {

namespace {
void AppendPage(std::string& out, const ogg_page& og) {
    out.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
    out.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
}

// The Ogg page checksum: most significant bit first, starting from 0, with no final inversion. The
// table is filled on the first call.
uint32_t OggCrc(const uint8_t* p, size_t n) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
        made = true;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}
}  // namespace

std::string MakeOgg(const TOggSpec& spec) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, spec.channels, spec.rate, spec.quality) != 0) {
        vorbis_info_clear(&vi);
        return std::string();
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, spec.serial);

    std::string out;
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    // Flushing closes the page after the headers, so that audio starts on a fresh one.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) AppendPage(out, og);

    auto sample = spec.sample ? spec.sample : [&spec](long f, int) {
        return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(f) / spec.rate);
    };
    const long kChunk = 4096;
    long done = 0;
    bool eos = false;
    while (!eos) {
        // 44100 frames make ten chunks of 4096, one of 3140 and then n = 0, which tells the
        // encoder that the input has ended.
        long n = std::min(kChunk, spec.frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (int c = 0; c < spec.channels; ++c)
                for (long i = 0; i < n; ++i) buf[c][i] = sample(done + i, c);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    AppendPage(out, og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // If the last pass produced no end page, the rest is flushed and the loop still ends.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) AppendPage(out, og);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // The info is cleared last because the encoder state refers to it.
    vorbis_info_clear(&vi);
    return out;
}

bool SetLastGranule(std::string& ogg, int64_t granule) {
    size_t last = ogg.rfind("OggS");
    if (last == std::string::npos || ogg.size() < last + 27) return false;
    auto* p = reinterpret_cast<uint8_t*>(&ogg[last]);
    const size_t segments = p[26];
    if (ogg.size() < last + 27 + segments) return false;
    size_t body = 0;
    // The body length is the sum of the segment table: 255, 255 and 10 make 520, and the page is
    // 27 + 3 + 520 = 550 bytes.
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    const size_t size = 27 + segments + body;
    if (ogg.size() < last + size) return false;
    for (int i = 0; i < 8; ++i) p[6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
    // The checksum is computed with its own field as zero.
    std::memset(p + 22, 0, 4);
    uint32_t crc = OggCrc(p, size);
    for (int i = 0; i < 4; ++i) p[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return true;
}

}  // namespace kxtest

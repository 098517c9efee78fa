/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters. The length
 * functions size the caller's buffer beforehand, and each conversion returns the count it really
 * produced. One constant reverse table serves decoding.
 */
#include "core/foundation/base64.h"

#include <cstdint>

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its six bits; 64 marks '=' and 255 a byte outside the alphabet.
struct DecodeTable {
    uint8_t v[256];
    DecodeTable() {
        for (int i = 0; i < 256; ++i) v[i] = 255;
        for (int i = 0; i < 64; ++i) v[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
        v[static_cast<uint8_t>('=')] = 64;
    }
};
const DecodeTable kDecode;
}  // namespace

unsigned long Base64EncodeGetLength(unsigned long n) { return 4 * ((n + 2) / 3); }

unsigned long Base64Encode(void* dst, const void* src, unsigned long n) {
    const uint8_t* s = static_cast<const uint8_t*>(src);
    char* d = static_cast<char*>(dst);
    unsigned long out = 0;
    for (unsigned long i = 0; i < n; i += 3) {
        // Missing bytes count as zero: a lone 0x4D gives the indices 19 and 16, then two '=', so
        // "TQ==".
        uint32_t b0 = s[i], b1 = i + 1 < n ? s[i + 1] : 0, b2 = i + 2 < n ? s[i + 2] : 0;
        uint32_t triple = b0 << 16 | b1 << 8 | b2;
        d[out++] = kAlphabet[(triple >> 18) & 63];
        d[out++] = kAlphabet[(triple >> 12) & 63];
        d[out++] = i + 1 < n ? kAlphabet[(triple >> 6) & 63] : '=';
        d[out++] = i + 2 < n ? kAlphabet[triple & 63] : '=';
    }
    return out;
}

unsigned long Base64DecodeGetLength(unsigned long n) { return (n + 3) / 4 * 3; }

unsigned long Base64Decode(void* dst, const void* src, unsigned long n) {
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    unsigned long out = 0;
    for (unsigned long i = 0; i < n; i += 4) {
        uint8_t t[4];
        for (int k = 0; k < 4; ++k) t[k] = (i + k < n) ? kDecode.v[s[i + k]] : 64;
        // Three bytes are written even for a padded group, so dst needs the full
        // Base64DecodeGetLength size; count then decides how many are kept, 1 for "TQ==".
        d[out] = static_cast<uint8_t>(t[0] << 2 | (t[1] & 0x30) >> 4);
        d[out + 1] = static_cast<uint8_t>(t[1] << 4 | (t[2] & 0x3C) >> 2);
        d[out + 2] = static_cast<uint8_t>(t[2] << 6 | (t[3] & 0x3F));
        unsigned count = 3;
        if (t[3] == 64) --count;
        if (t[2] == 64 && t[3] == 64) --count;
        out += count;
    }
    return out;
}

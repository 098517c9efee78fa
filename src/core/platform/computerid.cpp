/*
 * Derives a computer id and GUIDs from an eight-byte hardware fingerprint. An installed source
 * takes precedence over the back end's answer.
 */
#include <time.h>

#include <cstdlib>
#include <cstring>

#include "core/platform/platform.h"

// The system's answer, from the back end.
bool KxSystemHardwareFingerprint(long long& out);

namespace {
THardwareFingerprintSource& FingerprintSource() {
    static THardwareFingerprintSource source;
    return source;
}
}  // namespace

void SetHardwareFingerprintSource(THardwareFingerprintSource source) { FingerprintSource() = std::move(source); }

bool GetHardwareFingerprint(long long& out) {
    if (FingerprintSource()) return FingerprintSource()(out);
    return KxSystemHardwareFingerprint(out);
}

str kxGetComputerId() {
    long long value = 0;
    GetHardwareFingerprint(value);
    unsigned char f[8];
    memcpy(f, &value, 8);
    // The last two bytes are overwritten, so only the first six in memory affect the id.
    f[6] = f[3];
    f[7] = f[4];
    str id;
    for (int i = 1; i <= 8; ++i) {
        // Each byte is XORed with its neighbour, the eighth wrapping to the first, and gives two
        // characters: for i = 1 and v = 0xE5, 0x05 + 0x40 is 'E' and 0x41 + 1 + 7 is 'I'.
        unsigned char v = f[i - 1] ^ f[i % 8];
        id += static_cast<char>((v & 0x1F) + 0x40);
        id += static_cast<char>(0x41 + i + (v >> 5));
    }
    return id;
}

void kxGenerateGUID(long* guid) {
    long long value = 0;
    if (!GetHardwareFingerprint(value)) value = 0;
    uint32_t words[2];
    memcpy(words, &value, 8);
    guid[0] = static_cast<long>(words[0]);
    guid[1] = static_cast<long>(words[1]);
    guid[2] = static_cast<long>(static_cast<uint32_t>(time(nullptr)));
    guid[3] = static_cast<long>(rand());
}

void TPlatform::GenerateGUID(long* guid) { kxGenerateGUID(guid); }


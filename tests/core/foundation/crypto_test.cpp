/*
 * Checks the Blowfish cipher, the Base64 coder and TEncrypt, which goes from plain bytes to Base64
 * text and back. Single blocks are compared with fixed words, while longer inputs are encrypted
 * and decrypted again. The TEncrypt tests rely on its size protocol: a call without a buffer gives
 * the size needed, and a second call with that much room writes the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/base64.h"
#include "core/foundation/blowfish.h"
#include "core/foundation/encrypt.h"

namespace {
// The high 32 bits of the block are the left half, the low 32 bits the right. Both halves are
// changed in place, so the result is packed before decryption overwrites them.
uint64_t EncryptWords(const std::vector<uint8_t>& key, uint64_t block) {
    TBlowfish bf;
    bf.Init(key.data(), static_cast<int>(key.size()));
    uint32_t l = static_cast<uint32_t>(block >> 32), r = static_cast<uint32_t>(block);
    bf.EncryptBlock(l, r);
    uint64_t out = uint64_t(l) << 32 | r;
    bf.DecryptBlock(l, r);
    EXPECT_EQ(uint64_t(l) << 32 | r, block);
    return out;
}
}  // namespace

TEST(Blowfish, KnownAnswers) {
    EXPECT_EQ(EncryptWords(std::vector<uint8_t>(8, 0), 0), 0x4EF997456198DD78ull);
    EXPECT_EQ(EncryptWords({0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87, 0x78}, 0xFEDCBA9876543210ull),
              0x15750E7A4F4EC577ull);
    EXPECT_EQ(EncryptWords(std::vector<uint8_t>(8, 0xFF), 0xFFFFFFFFFFFFFFFFull), 0x51866FD5B85ECB8Aull);
}

TEST(Blowfish, PaddingAndEmptyInput) {
    TBlowfish bf;
    const unsigned char key[] = "secret";
    bf.Init(key, 6);
    for (int len : {0, 1, 7, 8, 9}) {
        std::string plain(len, 'p');
        int n = -1;
        char* c = bf.EncryptString(plain.data(), len, &n);
        // Padding adds one to eight bytes, so a full block gains another: lengths 0, 1 and 7 give
        // 8, while 8 and 9 give 16.
        EXPECT_EQ(n, len / 8 * 8 + 8);
        int m = -1;
        char* back = bf.DecryptString(c, n, &m);
        EXPECT_EQ(std::string(back, m), plain);
        delete[] c;
        delete[] back;
    }
    int m = -1;
    char* none = bf.DecryptString("", 0, &m);
    EXPECT_EQ(m, 0);
    delete[] none;
}

TEST(Base64, LengthsAndRoundTrip) {
    EXPECT_EQ(Base64EncodeGetLength(0), 0u);
    EXPECT_EQ(Base64EncodeGetLength(1), 4u);
    EXPECT_EQ(Base64EncodeGetLength(3), 4u);
    EXPECT_EQ(Base64EncodeGetLength(4), 8u);
    EXPECT_EQ(Base64DecodeGetLength(12), 9u);
    // A group of four that has only begun counts as whole: 13 characters are four groups, hence 12
    // bytes.
    EXPECT_EQ(Base64DecodeGetLength(13), 12u);

    char enc[16] = {};
    EXPECT_EQ(Base64Encode(enc, "Man", 3), 4u);
    EXPECT_STREQ(enc, "TWFu");
    EXPECT_EQ(Base64Encode(enc, "M", 1), 4u);
    EXPECT_STREQ(enc, "TQ==");

    unsigned char dec[16];
    EXPECT_EQ(Base64Decode(dec, "TWFu", 4), 3u);
    EXPECT_EQ(memcmp(dec, "Man", 3), 0);
    EXPECT_EQ(Base64Decode(dec, "TQ==", 4), 1u);
    EXPECT_EQ(dec[0], 'M');
    EXPECT_EQ(Base64Decode(dec, "TWE=", 4), 2u);
    EXPECT_EQ(Base64Decode(dec, "TQ", 2), 1u);  // completed with "="
}

TEST(Encrypt, SizeProtocolAndRoundTrip) {
    TEncrypt e(str("c2VjcmV0a2V5"));
    const char plain[] = "hello";  // 6 bytes with the terminator
    // Six bytes are padded to 8. A result other than 0 is the size needed; nothing was written, so
    // the last size stays 0.
    EXPECT_EQ(e.EncryptBinary(plain, 6, nullptr, 0, false), 8u);
    EXPECT_EQ(e.GetLastSize(), 0);
    unsigned need = e.EncryptBinary(plain, 6, nullptr, 0, true);
    EXPECT_EQ(need, 13u);  // 12 Base64 characters and a 0
    std::vector<char> small(need - 1);
    // With one byte too few the call reports the size again; only a result of 0 means that the
    // output was written.
    EXPECT_EQ(e.EncryptBinary(plain, 6, small.data(), need - 1, true), need);
    std::vector<char> out(need);
    EXPECT_EQ(e.EncryptBinary(plain, 6, out.data(), need, true), 0u);
    EXPECT_EQ(e.GetLastSize(), 13);
    EXPECT_EQ(e.DecryptStr(str(out.data())), str("hello"));

    EXPECT_EQ(e.EncryptBinary("", 0, nullptr, 0, false), 8u);
    EXPECT_EQ(e.EncryptBinary("12345678", 8, nullptr, 0, false), 16u);
    EXPECT_EQ(e.DecryptStr(str("")), str(""));
}

// The first nine characters of the key text count: a change from the tenth on gives the same
// cipher text, a change of the ninth does not. A short key equals the same key filled up with 'A',
// the Base64 digit for zero bits.
TEST(Encrypt, KeyDerivationIgnoresBytesNineOnward) {
    const char plain[] = "same key";
    auto cipher = [&](const char* key) {
        TEncrypt e{str(key)};
        std::vector<char> out(e.EncryptBinary(plain, sizeof plain, nullptr, 0, true));
        e.EncryptBinary(plain, sizeof plain, out.data(), static_cast<unsigned>(out.size()), true);
        return std::string(out.data());
    };
    EXPECT_EQ(cipher("c2VjcmV0aAAA"), cipher("c2VjcmV0aXYZ"));
    EXPECT_EQ(cipher("c2VjcmV0aAAA"), cipher("c2VjcmV0aAAAmore"));
    EXPECT_EQ(cipher("c2Vj"), cipher("c2VjAAAAAAAA"));
    EXPECT_NE(cipher("c2VjcmV0aAAA"), cipher("c2VjcmV0bAAA"));
}

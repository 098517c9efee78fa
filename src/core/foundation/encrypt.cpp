/*
 * Wraps the block cipher with a text key, size checks and optional Base64. Encryption enciphers
 * and then encodes; decryption reverses that. Both do the whole work before comparing sizes, so
 * asking for a size costs about as much as the real call, but it leaves mLastSize as it was.
 */
#include "core/foundation/encrypt.h"

#include <cstring>
#include <vector>

#include "core/foundation/base64.h"

TEncrypt::TEncrypt(str keyText) : mBlowfish(std::make_unique<TBlowfish>()) {
    // The key is padded with A or cut to 12 characters, and the last three are forced to A. Twelve
    // characters decode to exactly the 9 bytes of key, whose final 18 bits are therefore zero.
    if (keyText.length() != 12) keyText = (keyText + str("AAAAAAAAAAAA")).substr(0, 12);
    if (keyText.substr(9, 3) != "AAA") {
        keyText = keyText.substr(0, 9) + str("AAA");
    }
    unsigned char key[9];
    Base64Decode(key, keyText.c_str(), 12);
    mBlowfish->Init(key, 9);
}

unsigned TEncrypt::EncryptBinary(const void* src, unsigned srcLength, void* dst, unsigned dstSize, bool base64) {
    int n = 0;
    std::unique_ptr<char[]> cipher(mBlowfish->EncryptString(static_cast<const char*>(src), srcLength, &n));
    // 5 bytes encipher to 8, which take 12 characters plus the terminator: 13.
    unsigned size = base64 ? static_cast<unsigned>(Base64EncodeGetLength(n)) + 1 : static_cast<unsigned>(n);
    if (!dst || dstSize < size) return size;
    if (base64) {
        unsigned long w = Base64Encode(dst, cipher.get(), n);
        static_cast<char*>(dst)[w] = 0;
    } else {
        memcpy(dst, cipher.get(), n);
    }
    mBlowfish->mLastSize = static_cast<int32_t>(size);
    return 0;
}

unsigned TEncrypt::DecryptBinary(const void* src, unsigned srcLength, void* dst, unsigned dstSize, bool base64) {
    std::vector<char> decoded;
    const char* cipher = static_cast<const char*>(src);
    int cipherLength = static_cast<int>(srcLength);
    if (base64) {
        decoded.resize(Base64DecodeGetLength(srcLength) + 1);
        cipherLength = static_cast<int>(Base64Decode(decoded.data(), src, srcLength));
        cipher = decoded.data();
    }
    int n = 0;
    std::unique_ptr<char[]> plain(mBlowfish->DecryptString(cipher, cipherLength, &n));
    unsigned size = static_cast<unsigned>(n);
    if (!dst || dstSize < size) return size;
    if (n) memcpy(dst, plain.get(), n);
    mBlowfish->mLastSize = n;
    return 0;
}

str TEncrypt::DecryptStr(str cipherText) {
    unsigned size = DecryptBinary(cipherText.c_str(), cipherText.length(), nullptr, 0, true);
    if (size < 1) return str("");
    std::vector<char> buf(size);
    DecryptBinary(cipherText.c_str(), cipherText.length(), buf.data(), size, true);
    // Stops at the terminator encrypted with the string, or at size if there is none.
    size_t len = strnlen(buf.data(), size);
    return str(buf.data(), len);
}

#pragma once
// TEncrypt: Blowfish under a key given as a 12-character Base64 text, with byte blocks
// optionally Base64-armoured. The buffer operations return 0 when they filled dst, and
// otherwise the size they need (a null dst asks for the size only).

#include <memory>

#include "core/foundation/blowfish.h"
#include "core/foundation/str.h"

class TEncrypt {
public:
    explicit TEncrypt(str keyText);

    unsigned EncryptBinary(const void* src, unsigned srcLength, void* dst, unsigned dstSize, bool base64);
    unsigned DecryptBinary(const void* src, unsigned srcLength, void* dst, unsigned dstSize, bool base64);
    // Decrypts a Base64 cipher text of a string (encrypted with its terminator).
    str DecryptStr(str cipherText);
    int GetLastSize() const { return mBlowfish->mLastSize; }

private:
    std::unique_ptr<TBlowfish> mBlowfish;
};

#pragma once
// TBlowfish: the Blowfish block cipher in ECB mode over big-endian 32-bit words, with
// PKCS-style padding (1 to 8 bytes, each holding the pad count).

#include <cstdint>

class TBlowfish {
public:
    TBlowfish();
    ~TBlowfish();
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    void Init(const unsigned char* key, int length);
    // Both return a new[] buffer owned by the caller.
    char* EncryptString(const char* data, int length, int* outLength);
    char* DecryptString(const char* data, int length, int* outLength);

    void EncryptBlock(uint32_t& left, uint32_t& right) const;
    void DecryptBlock(uint32_t& left, uint32_t& right) const;

    int32_t mLastSize = 0;  // size of the last completed TEncrypt output

private:
    uint32_t F(uint32_t x) const;
    uint32_t* mS[4];
    uint32_t* mP;
};

/*
 * Enciphers blocks of two 32-bit halves with the key-dependent array mP and tables mS. Init must
 * load the key first; the string methods then work on a copy, each block independent of the
 * others.
 */
#include "core/foundation/blowfish.h"

#include <cstring>
#include <utility>

#include "core/foundation/blowfish_tables.h"
#include "core/foundation/byteorder.h"

TBlowfish::TBlowfish() : mP(new uint32_t[18]) {
    for (auto& s : mS) s = new uint32_t[256];
    Init(nullptr, 0);
}

TBlowfish::~TBlowfish() {
    for (auto& s : mS) delete[] s;
    delete[] mP;
}

uint32_t TBlowfish::F(uint32_t x) const {
    return ((mS[0][x >> 24] + mS[1][(x >> 16) & 255]) ^ mS[2][(x >> 8) & 255]) + mS[3][x & 255];
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= mP[i];
        r ^= F(l);
        std::swap(l, r);
    }
    // The loop swaps after each round, the last included; this takes that swap back before the two
    // remaining mP words go in.
    std::swap(l, r);
    r ^= mP[16];
    l ^= mP[17];
    left = l;
    right = r;
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    // The same rounds with mP taken backwards undo EncryptBlock; F needs no inverse because its
    // result is only XORed in.
    for (int i = 17; i > 1; --i) {
        l ^= mP[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= mP[1];
    l ^= mP[0];
    left = l;
    right = r;
}

void TBlowfish::Init(const unsigned char* key, int length) {
    memcpy(mP, kx_blowfish_tables::kInitP, sizeof kx_blowfish_tables::kInitP);
    for (int b = 0; b < 4; ++b) memcpy(mS[b], kx_blowfish_tables::kInitS[b], 256 * sizeof(uint32_t));
    if (key && length > 0) {
        int j = 0;
        for (int i = 0; i < 18; ++i) {
            uint32_t word = 0;
            for (int k = 0; k < 4; ++k) {
                // The key repeats as needed: with 9 bytes, the third word takes bytes 8, 0, 1 and
                // 2.
                word = (word << 8) | key[j];
                j = (j + 1) % length;
            }
            mP[i] ^= word;
        }
    }
    // Each result is the next input and replaces entries that later calls already use, so the
    // order of these loops is part of the cipher.
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        EncryptBlock(l, r);
        mP[i] = l;
        mP[i + 1] = r;
    }
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 256; i += 2) {
            EncryptBlock(l, r);
            mS[b][i] = l;
            mS[b][i + 1] = r;
        }
}

char* TBlowfish::EncryptString(const char* data, int length, int* outLength) {
    if (length < 0) length = 0;
    // A length that is already a multiple of 8 gets a whole extra block, so there is a pad count
    // to read back: 5 bytes get 3, 8 bytes get 8.
    int pad = 8 - (length % 8);
    int total = length + pad;
    unsigned char* out = new unsigned char[total];
    if (length) memcpy(out, data, length);
    memset(out + length, pad, pad);
    for (int i = 0; i < total; i += 8) {
        uint32_t l = LoadBE32(out + i), r = LoadBE32(out + i + 4);
        EncryptBlock(l, r);
        StoreBE32(out + i, l);
        StoreBE32(out + i + 4, r);
    }
    if (outLength) *outLength = total;
    return reinterpret_cast<char*>(out);
}

char* TBlowfish::DecryptString(const char* data, int length, int* outLength) {
    // Nothing to decrypt gives nothing: there is no padding byte to read.
    if (length <= 0 || !data) {
        if (outLength) *outLength = 0;
        return new char[1]{0};
    }
    int rounded = (length + 7) / 8 * 8;
    unsigned char* buf = new unsigned char[rounded]();
    memcpy(buf, data, length);
    for (int i = 0; i < rounded; i += 8) {
        uint32_t l = LoadBE32(buf + i), r = LoadBE32(buf + i + 4);
        DecryptBlock(l, r);
        StoreBE32(buf + i, l);
        StoreBE32(buf + i + 4, r);
    }
    // The last byte is the pad count: 16 bytes ending in 3 leave 13. A count that is negative or
    // above length, as a wrong key can give, yields an empty result.
    int pad = static_cast<signed char>(buf[length - 1]);
    int plain = length - pad;
    if (plain < 0 || plain > length) plain = 0;
    char* out = new char[plain > 0 ? plain : 1];
    if (plain) memcpy(out, buf, plain);
    delete[] buf;
    if (outLength) *outLength = plain;
    return out;
}

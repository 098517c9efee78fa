#pragma once
// Fixed-width integers in a byte buffer: little-endian for the engine's own files (packs,
// preference chunks, the "ZXML" header, animations, meshes, fonts), big-endian for the
// cipher's blocks. The buffer needs no alignment.

#include <cstdint>

inline uint16_t LoadLE16(const void* p) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint32_t LoadLE32(const void* p) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline uint32_t LoadBE32(const void* p) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

inline void StoreBE32(void* p, uint32_t v) {
    unsigned char* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

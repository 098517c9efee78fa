#pragma once
// TKxBlendOver: one colour blended over pixels in memory (4 bytes a pixel: blue, green,
// red, alpha). Each colour channel becomes (old x (255 - a) + c x a) / 255 and the alpha
// stays: (old alpha x 255 + 0) / 255 is the old alpha.
//
// Blue and red are worked on together as two 16-bit lanes of one word; every lane sum is
// at most 255 x 255, where (v + 1 + (v >> 8)) >> 8 is exactly v / 255.

#include <cstdint>
#include <cstring>

#include "core/foundation/color.h"

class TKxBlendOver {
public:
    explicit TKxBlendOver(TColor32 colour)
        : mAlpha(colour.Alpha()),
          mKeep(255 - mAlpha),
          mColourBytes(uint32_t(colour.Blue()) | uint32_t(colour.Green()) << 8 | uint32_t(colour.Red()) << 16),
          mAddRB((uint32_t(colour.Blue()) | uint32_t(colour.Red()) << 16) * mAlpha),
          mAddG(uint32_t(colour.Green()) * mAlpha) {}

    // Blends into `count` pixels from `p` on.
    void Run(uint8_t* p, long long count) const {
        if (mAlpha == 0) return;
        if (mAlpha == 255) {
            // The colour itself, alpha kept (the inside of a glyph).
            for (long long i = 0; i < count; ++i, p += 4) {
                uint32_t pixel;
                std::memcpy(&pixel, p, 4);
                pixel = (pixel & 0xFF000000u) | mColourBytes;
                std::memcpy(p, &pixel, 4);
            }
            return;
        }
        for (long long i = 0; i < count; ++i, p += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, p, 4);
            pixel = Blend(pixel);
            std::memcpy(p, &pixel, 4);
        }
    }

    uint32_t Blend(uint32_t pixel) const {
        uint32_t rb = (pixel & 0x00FF00FFu) * mKeep + mAddRB;
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t g = ((pixel >> 8) & 0xFFu) * mKeep + mAddG;
        g = (g + 1 + (g >> 8)) >> 8;
        return (pixel & 0xFF000000u) | rb | g << 8;
    }

private:
    uint32_t mAlpha, mKeep, mColourBytes, mAddRB, mAddG;
};

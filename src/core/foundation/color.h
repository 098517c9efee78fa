#pragma once
// Colours: four floats nominally in 0..1, and packed 32-bit ARGB (blue, green, red, alpha
// in memory).

#include <cstdint>

struct TColor {
    float r, g, b, a;
    TColor() = default;
    TColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const TColor&) const = default;
};

struct TColor32 {
    uint32_t argb = 0;

    TColor32() = default;
    TColor32(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : argb(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b) {}
    explicit TColor32(uint32_t word) : argb(word) {}
    // Each component times 255, clamped to 0..255 and truncated; NaN gives 0.
    explicit TColor32(const TColor& c);

    unsigned char Alpha() const { return argb >> 24; }
    unsigned char Red() const { return (argb >> 16) & 0xFF; }
    unsigned char Green() const { return (argb >> 8) & 0xFF; }
    unsigned char Blue() const { return argb & 0xFF; }
    void SetAlpha(unsigned char a) { argb = (argb & 0x00FFFFFFu) | uint32_t(a) << 24; }
    operator uint32_t() const { return argb; }

    // One component in 0..1 to a byte: scaled by 255, clamped, truncated, NaN to 0.
    static unsigned char ToByte(float v);
};

/*
 * Turns float colours into bytes, testing the range before the cast; 0.5 becomes 127.
 */
#include "core/foundation/color.h"

unsigned char TColor32::ToByte(float v) {
    float s = v * 255.0f;
    if (!(s > 0.0f)) return 0;  // negative or NaN
    if (s >= 255.0f) return 255;
    return static_cast<unsigned char>(s);
}

TColor32::TColor32(const TColor& c) : TColor32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)) {}

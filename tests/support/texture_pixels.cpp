/*
 * Each access takes its own lock and releases it before returning, so no pixel pointer outlives a
 * call.
 */
#include "support/texture_pixels.h"

#include "core/render/texture.h"

namespace kxtest {

TColor32 PixelOf(const std::shared_ptr<TTexture>& texture, unsigned x, unsigned y) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch)) return TColor32(0xDEADBEEFu);
    // The pitch counts pixels, not bytes: with pitch 64, x 3 and y 2 give index 131.
    TColor32 p = pixels[y * pitch + x];
    texture->Unlock();
    return p;
}

bool SetPixel(const std::shared_ptr<TTexture>& texture, unsigned x, unsigned y, TColor32 colour) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch)) return false;
    pixels[y * pitch + x] = colour;
    texture->Unlock();
    return true;
}

}  // namespace kxtest

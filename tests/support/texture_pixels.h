#pragma once
// Reading and writing single pixels of a texture through Lock and Unlock.

#include <memory>

#include "core/foundation/color.h"

class TTexture;

namespace kxtest {

// The pixel, or 0xDEADBEEF when the texture cannot be locked.
TColor32 PixelOf(const std::shared_ptr<TTexture>& texture, unsigned x, unsigned y);
// False when the texture cannot be locked.
bool SetPixel(const std::shared_ptr<TTexture>& texture, unsigned x, unsigned y, TColor32 colour);

}  // namespace kxtest

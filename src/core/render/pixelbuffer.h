#pragma once
// TPixelBuffer: a block of TColor32 pixels in memory (row 0 at the top, pitch = width),
// with the clamped fills and copies that memory surfaces share.

#include <cstddef>
#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/rect.h"

// r clamped to {0, 0, width, height}; empty (right <= left or bottom <= top) when nothing is left.
TRect ClampRect(const TRect& r, unsigned width, unsigned height);
// Cuts a copy of `rect` (of a source of srcW x srcH) to (x, y) of a destination of
// dstW x dstH to what lies inside both, moving x and y with the cut; false when nothing is
// left.
bool ClipCopy(TRect* rect, int* x, int* y, unsigned srcW, unsigned srcH, unsigned dstW, unsigned dstH);

class TPixelBuffer {
public:
    // Makes width x height pixels of transparent black (discarding the old ones).
    void Allocate(unsigned width, unsigned height);
    void Free();
    bool Empty() const { return mPixels.empty(); }
    TColor32* Data() { return mPixels.data(); }
    const TColor32* Data() const { return mPixels.data(); }
    unsigned Width() const { return mWidth; }
    unsigned Height() const { return mHeight; }
    TColor32& At(unsigned x, unsigned y) { return mPixels[static_cast<size_t>(y) * mWidth + x]; }

    // Copies cols x rows pixels (source row stride srcPitch) to the top-left corner, cut to
    // the buffer.
    void CopyFrom(const TColor32* src, unsigned cols, unsigned rows, unsigned srcPitch);
    // Fills the rectangle, clamped to the buffer.
    void Fill(const TRect& r, TColor32 color);
    void Clear();
    // Alpha 255 over the top-left width x height pixels.
    void MakeOpaque(unsigned width, unsigned height);
    // Copies source's rectangle to (x, y), both clamped to their buffers.
    void Blit(const TPixelBuffer& source, const TRect& rect, int x, int y);

private:
    std::vector<TColor32> mPixels;
    unsigned mWidth = 0, mHeight = 0;
};

/*
 * Cuts rectangles to pixel bounds and uses the result to fill and copy rows of a buffer. Fill
 * relies on ClampRect and Blit on ClipCopy, so rectangles partly or wholly outside are accepted
 * and only the part inside is touched. Allocate sets the width from which row offsets are
 * computed.
 */
#include "core/render/pixelbuffer.h"

#include <algorithm>
#include <cstring>

TRect ClampRect(const TRect& r, unsigned width, unsigned height) {
    TRect c;
    c.Intersect(r, TRect(0, 0, static_cast<int>(width), static_cast<int>(height)));
    return c;
}

bool ClipCopy(TRect* rect, int* x, int* y, unsigned srcW, unsigned srcH, unsigned dstW, unsigned dstH) {
    // Work in 64 bits: positions near the int limits must not wrap.
    long long l = rect->left, t = rect->top, r = rect->right, b = rect->bottom, dx = *x, dy = *y;
    auto cutLow = [](long long& lo, long long& d, long long limit) {
        if (lo < limit) {
            d += limit - lo;
            lo = limit;
        }
    };
    // The low edges are cut first because the right and bottom limits use the final l, t, dx and
    // dy. With both pictures 10 wide, columns -2 to 8 copied to x = 5 become l = 0, dx = 7, r = 3.
    cutLow(l, dx, 0);
    cutLow(t, dy, 0);
    cutLow(dx, l, 0);
    cutLow(dy, t, 0);
    r = std::min({r, static_cast<long long>(srcW), l + (static_cast<long long>(dstW) - dx)});
    b = std::min({b, static_cast<long long>(srcH), t + (static_cast<long long>(dstH) - dy)});
    if (r <= l || b <= t) return false;
    *rect = TRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
    *x = static_cast<int>(dx);
    *y = static_cast<int>(dy);
    return true;
}

void TPixelBuffer::Allocate(unsigned width, unsigned height) {
    mPixels.assign(static_cast<size_t>(width) * height, TColor32());
    mWidth = width;
    mHeight = height;
}

void TPixelBuffer::Free() {
    mPixels.clear();
    mPixels.shrink_to_fit();
    mWidth = mHeight = 0;
}

void TPixelBuffer::CopyFrom(const TColor32* src, unsigned cols, unsigned rows, unsigned srcPitch) {
    if (!src) return;
    // Only the copied width shrinks; the source still steps by srcPitch, so a 300-wide row in a
    // 256-wide buffer loses its last 44 pixels.
    cols = std::min(cols, mWidth);
    rows = std::min(rows, mHeight);
    for (unsigned y = 0; y < rows; ++y)
        memcpy(&At(0, y), src + static_cast<size_t>(y) * srcPitch, cols * sizeof(TColor32));
}

void TPixelBuffer::Fill(const TRect& r, TColor32 color) {
    TRect c = ClampRect(r, mWidth, mHeight);
    // With no columns left there is no pixel to address; an empty height needs no test, as the
    // loop does not run.
    if (c.right <= c.left) return;
    for (int y = c.top; y < c.bottom; ++y)
        std::fill_n(&At(static_cast<unsigned>(c.left), static_cast<unsigned>(y)), c.right - c.left, color);
}

void TPixelBuffer::Clear() { std::fill(mPixels.begin(), mPixels.end(), TColor32()); }

void TPixelBuffer::MakeOpaque(unsigned width, unsigned height) {
    width = std::min(width, mWidth);
    height = std::min(height, mHeight);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) At(x, y).SetAlpha(255);
}

void TPixelBuffer::Blit(const TPixelBuffer& source, const TRect& rect, int x, int y) {
    TRect r = rect;
    if (!ClipCopy(&r, &x, &y, source.mWidth, source.mHeight, mWidth, mHeight)) return;
    for (int row = 0; row < r.Height(); ++row)
        memmove(&At(static_cast<unsigned>(x), static_cast<unsigned>(y + row)),
                &source.mPixels[static_cast<size_t>(r.top + row) * source.mWidth + r.left],
                static_cast<size_t>(r.Width()) * sizeof(TColor32));
}

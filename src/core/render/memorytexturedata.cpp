/*
 * Backs the texture operations with one pixel buffer: CreateSurface sizes and allocates it, and
 * the fills, copies and locks then work on that storage directly.
 */
#include "core/render/memorytexturedata.h"

#include "core/render/renderer.h"
#include "core/render/texture.h"

bool TMemoryTextureData::CreateSurface(unsigned w, unsigned h, bool clear) {
    bool square = !HasFlag(kSlow) && TRenderer::GetInstance()->GetTextureSquareFlag();
    if (!SetSurfaceSize(w, h, square)) return false;
    // SetSurfaceSize has already run, so its sizes and padding must be replaced before the
    // allocation below reads them.
    if (HasFlag(kSlow)) {
        // Slow pictures keep exactly their own size.
        mSurfaceWidth = w;
        mSurfaceHeight = h;
        mPaddingX = mPaddingY = 0;
    }
    mPixels.Allocate(mSurfaceWidth, mSurfaceHeight);
    return true;
}

bool TMemoryTextureData::FillSurface(unsigned w, unsigned h, const TColor32* pixels) {
    mPixels.CopyFrom(pixels, w, h, w);
    return true;
}

void TMemoryTextureData::CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> destination) {
    TTextureData* target = destination ? destination->GetData() : nullptr;
    // The cast below relies on this check: a matching class id shows that the target is a memory
    // surface.
    if (!target || target->BackEnd() != ClassId()) return;
    TRect r = source ? *source : TRect(0, 0, static_cast<int>(mWidth), static_cast<int>(mHeight));
    r = ClampRect(r, mWidth, mHeight);
    static_cast<TMemoryTextureData*>(target)->mPixels.Blit(mPixels, r, x, y);
}

bool TMemoryTextureData::Lock(TColor32** pixels, unsigned* pitch) {
    if (!pixels || !pitch) return false;
    *pixels = mPixels.Data();
    *pitch = mPixels.Width();
    return true;
}

void TMemoryTextureData::Unlock() {
    // Whoever held the lock may have written any alpha, so a texture without an alpha channel gets
    // 255 back here.
    if (!HasFlag(kAlpha)) mPixels.MakeOpaque(mWidth, mHeight);
}

void TMemoryTextureData::FillRect(int left, int top, int right, int bottom, const TColor& color) {
    TColor c = color;
    if (!HasFlag(kAlpha)) c.a = 1.0f;
    mPixels.Fill(TRect(left, top, right, bottom), TColor32(c));
}

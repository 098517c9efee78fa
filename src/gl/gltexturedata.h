#pragma once
// TGLTextureData: a texture surface of the OpenGL back end. Normally an OpenGL texture of
// the image's own size, each side rounded up to even, where the GL takes that; else of
// power-of-two size (square when the display handler asks for it). Mipmapped pictures are
// always padded to powers of two. A "slow" picture, or a
// simple one wider than the display, keeps its pixels in memory instead and reaches the
// card only when copied. Uploads and read-backs use the card's BGRA order.

#include "core/render/pixelbuffer.h"
#include "core/render/texturedata.h"
#include "gl/gldisplayhandler.h"

class TGLTextureData : public TTextureData {
public:
    static TClassId ClassId() { return KX_CLASS_ID_OF(TGLTextureData::ClassId); }
    static constexpr unsigned kNoTexture = 0xFFFFFFFFu;

    // The texture's surface when this back end made it, else null.
    static TGLTextureData* Of(const std::shared_ptr<TTexture>& texture);

    TGLTextureData() = default;
    ~TGLTextureData() override;

    // OpenGL keeps its textures: nothing to give up or rebuild.
    void Release() override {}
    void Restore() override {}
    bool FillSurface(unsigned w, unsigned h, const TColor32* pixels) override;
    bool CreateSurface(unsigned w, unsigned h, bool clear) override;
    // GL to GL and memory to GL copy between textures; without a destination either kind
    // is drawn upright at (x, y) of the current target. Nothing is copied into a slow one.
    void CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> destination) override;
    void Clear() override;
    bool Lock(TColor32** pixels, unsigned* pitch) override;
    void Unlock() override;
    void FillRect(int left, int top, int right, int bottom, const TColor& color) override;
    TClassId BackEnd() const override { return ClassId(); }
    bool TakesAnySize(unsigned width) const override;

    bool IsSlow() const { return HasFlag(kSlow); }
    // The GL texture name, kNoTexture for a slow surface or before CreateSurface.
    unsigned GetTextureName() const { return mTexture; }
    // The surface as the display handler draws it; false when it has no GL texture.
    bool GetGLSurface(TGLDisplayHandler::TGLSurface* out) const;
    // Bytes of pixels held in memory besides the card's copy: a slow surface's own pixels,
    // and a read-back only between Lock and Unlock. Zero for an uploaded picture.
    size_t HeldPixelBytes() const {
        return (size_t(mReadBack.Width()) * mReadBack.Height() + size_t(mPixels.Width()) * mPixels.Height()) *
               sizeof(TColor32);
    }

private:
    // A simple picture wider than the display is kept in memory.
    bool GoesSlow(unsigned width) const;
    // Replaces the GL texture by a new, bound one with these filters.
    void NewTexture(int minFilter, int magFilter);
    void DeleteTexture();
    // Uploads a rectangle of this memory surface into a GL texture at (x, y).
    void UploadRect(const TRect& source, unsigned texture, int x, int y) const;

    unsigned mTexture = kNoTexture;
    unsigned mMipLevel = 0;
    TPixelBuffer mReadBack;  // made by Lock of a GL surface, freed by Unlock once uploaded
    TPixelBuffer mPixels;    // the pixels of a slow surface
};

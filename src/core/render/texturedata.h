#pragma once
// TTextureData: the pixel surface behind a texture, made by the display handler: an
// OpenGL texture (of power-of-two size, or of the image's own size where the GL takes
// that), a block of memory for "slow" pictures, or plain
// memory when no graphics back end runs. Also the texture cache key and the loading of a
// picture file (with its options and alpha mask) into a surface.
//
// A surface can be made empty (CreateSurface), then filled from memory (FillSurface) or
// through Lock and Unlock; pixels are TColor32 (blue, green, red, alpha bytes), row 0 at
// the top, the pitch is the surface width.

#include <cstdint>
#include <memory>

#include "core/foundation/classid.h"
#include "core/foundation/color.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/render/texturecoverage.h"

class TTexture;

class TTextureData {
public:
    enum EFlags : uint8_t {
        kAlpha = 2,          // the picture has alpha
        kAlphaFromFile = 4,  // alpha is decided by the picture file
        kMipmap = 8,
        kSimple = 16,        // kept for the CPU: never drawn as a sprite or made a target
        kSlow = 32,          // pixels in memory, may exceed 1024 pixels; implies simple
        kCreated = 128,      // made by TTexture::Create
    };
    // Surfaces larger than this a side are refused.
    static constexpr unsigned kMaxSurfaceSide = 16384;

    TTextureData() = default;
    virtual ~TTextureData() = default;
    TTextureData(const TTextureData&) = delete;
    TTextureData& operator=(const TTextureData&) = delete;

    virtual void Release() = 0;
    virtual void Restore() = 0;
    // Uploads w x h pixels (row stride w) from the surface's top-left corner; the part of
    // the surface they do not cover is left as it was.
    virtual bool FillSurface(unsigned w, unsigned h, const TColor32* pixels) = 0;
    // Makes storage for an image of w x h (cleared to transparent black when asked).
    virtual bool CreateSurface(unsigned w, unsigned h, bool clear) = 0;
    // Copies the source rectangle of this surface (null: the whole image) to (x, y) of the
    // destination's surface, or, without one, of the current render target or screen.
    // Unsupported pairs of surfaces copy nothing.
    virtual void CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> destination) = 0;
    virtual void Clear() = 0;
    // The pixels for reading and writing until Unlock; false for a null argument.
    virtual bool Lock(TColor32** pixels, unsigned* pitch) = 0;
    // Writes locked pixels back; a surface without alpha gets alpha 255 over its image.
    virtual void Unlock() = 0;
    // Fills {left, top, right, bottom} of the surface (clamped to it) with one colour; a
    // surface without alpha is filled opaque.
    virtual void FillRect(int left, int top, int right, int bottom, const TColor& color) = 0;
    // The class id of the back end that made the surface.
    virtual TClassId BackEnd() const = 0;
    // Whether a surface for an image this wide is made at the image's own size (each side
    // rounded up to even) instead of being padded to powers of two.
    virtual bool TakesAnySize(unsigned width) const {
        (void)width;
        return false;
    }

    // The cache key of a picture: backslashes become "/", then ":a" (alpha), ":m" (mipmap),
    // ":s" (simple) and ":tex".
    static str TextureHandle(str name, bool alpha, bool mipmap, bool simple);
    // The cache key of a picture with an alpha mask: name + ":" + mask, ":m", ":s", ":tex".
    static str TextureHandle(str name, str mask, bool mipmap, bool simple);
    // (A literal mask would otherwise convert to the alpha flag of the first form.)
    static str TextureHandle(str name, const char* mask, bool mipmap, bool simple) {
        return TextureHandle(name, str(mask), mipmap, simple);
    }

    // Fills this surface from a picture file. Options after "?" ("slow", "simple",
    // "alpha", "mipmap") set flags; a name without extension is tried as ".png", then
    // ".jpg" (a mask as ".jpg", then ".png"); a mask's red bytes become the alpha.
    bool LoadFile(const char* name, const char* mask);

    // Once per surface: magenta pixels become transparent, all others opaque.
    void ProcessColor();

    // Where the picture shows, measured when it was loaded from a file; null when it was
    // not measured or anything may have written into the surface since.
    const TTextureCoverage* Coverage() const { return mCoverage.get(); }
    void ForgetCoverage() { mCoverage.reset(); }

    bool HasFlag(uint8_t flag) const { return (mFlags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }

    str mFileName;
    str mMaskName;
    uint32_t mWidth = 0, mHeight = 0;
    uint32_t mSurfaceWidth = 0, mSurfaceHeight = 0;
    uint32_t mPaddingX = 0, mPaddingY = 0;
    uint8_t mFlags = 0;
    bool mColorKeyed = false;

protected:
    // Sets the image size, the surface size (powers of two, both sides the larger one when
    // square) and the padding; false (with a debug line) when a side is too large.
    bool SetSurfaceSize(unsigned w, unsigned h, bool square);
    // The same at the image's own size, each side rounded up to even (no padding).
    bool SetEvenSurfaceSize(unsigned w, unsigned h);

    std::unique_ptr<TTextureCoverage> mCoverage;
};

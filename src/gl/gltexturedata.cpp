/*
 * Keeps a picture's pixels either in a GL texture or, for slow pictures, in a memory buffer, and
 * moves them between the caller, the card and the current target. CreateSurface settles the
 * storage and the surface size, and may set the slow flag by which the other methods choose
 * between mPixels and mTexture. Filling, locking, clearing and copying then work on that storage.
 * Lock reads a GL surface into mReadBack and Unlock sends it back, so edits reach the card only
 * when the two are paired. Code that changes pixels drops the cached coverage first.
 */
#include "gl/gltexturedata.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "core/foundation/debug.h"
#include "core/render/texture.h"

namespace {

// Each pixel is one 32-bit word with alpha in the top byte, then red, green and blue, whatever the
// machine's byte order. Uploads and read-backs share this pair, so TColor32 must keep that layout.
constexpr GLenum kFormat = GL_BGRA;
constexpr GLenum kType = GL_UNSIGNED_INT_8_8_8_8_REV;

// Gives 0 without a display handler, so GoesSlow then holds for a simple picture of any width
// above 0.
unsigned DisplayWidth() {
    unsigned w = 0;
    if (TGLDisplayHandler* h = TGLDisplayHandler::GetInstance()) h->GetDisplay(&w, nullptr, nullptr);
    return w;
}

bool SquareOnly() {
    TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    return h ? h->IsSquareOnly() : true;
}

// Uploads w x h pixels to (x, y) of level 0 of the texture; rowLength is the source's
// row stride in pixels.
void Upload(unsigned texture, int x, int y, int w, int h, const TColor32* pixels, unsigned rowLength) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowLength));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, kFormat, kType, pixels);
    // Unpack state belongs to the context, not the texture. Left set, this stride would skew later
    // uploads that expect tightly packed rows, such as the mipmap build in FillSurface.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// GL may hold several error flags and gives one per call, hence the loop. The bound of 32 ends it
// even if glGetError never reports a clean state.
void DiscardErrors() {
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

TGLTextureData* TGLTextureData::Of(const std::shared_ptr<TTexture>& texture) {
    TTextureData* data = texture ? texture->GetData() : nullptr;
    // The class id check is what makes the static_cast valid; another back end's data gives null.
    return data && data->BackEnd() == ClassId() ? static_cast<TGLTextureData*>(data) : nullptr;
}

TGLTextureData::~TGLTextureData() { DeleteTexture(); }

void TGLTextureData::NewTexture(int minFilter, int magFilter) {
    DeleteTexture();
    GLuint name = 0;
    glGenTextures(1, &name);
    mTexture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

void TGLTextureData::DeleteTexture() {
    // Lets the destructor and NewTexture call this whether or not a texture exists.
    if (mTexture == kNoTexture) return;
    GLuint name = mTexture;
    glDeleteTextures(1, &name);
    mTexture = kNoTexture;
}

bool TGLTextureData::GetGLSurface(TGLDisplayHandler::TGLSurface* out) const {
    if (mTexture == kNoTexture) return false;
    out->texture = mTexture;
    out->width = static_cast<int>(mWidth);
    out->height = static_cast<int>(mHeight);
    out->textureWidth = static_cast<int>(mSurfaceWidth);
    out->textureHeight = static_cast<int>(mSurfaceHeight);
    out->hasAlpha = HasFlag(kAlpha);
    out->mipmapped = HasFlag(kMipmap);
    out->coverage = HasFlag(kMipmap) ? nullptr : Coverage();
    return true;
}

bool TGLTextureData::TakesAnySize(unsigned width) const {
    const TGLDisplayHandler* h = TGLDisplayHandler::GetInstance();
    // GoesSlow is asked besides the flag because CreateSurface sets the flag for such a width only
    // when it runs.
    return h && h->TakesAnySize() && !HasFlag(kSlow) && !HasFlag(kMipmap) && !GoesSlow(width);
}

bool TGLTextureData::GoesSlow(unsigned width) const { return width > DisplayWidth() && HasFlag(kSimple); }

bool TGLTextureData::CreateSurface(unsigned w, unsigned h, bool clear) {
    ForgetCoverage();
    mMipLevel = 0;
    // A simple picture wider than the display never goes to the card.
    if (GoesSlow(w)) SetFlag(kSlow, true);
    if (HasFlag(kSlow)) {
        if (!SetSurfaceSize(w, h, false)) return false;
        // Memory needs no padding, so the surface is exactly the picture's size; Lock later
        // reports this width as the pitch.
        mSurfaceWidth = w;
        mSurfaceHeight = h;
        mPaddingX = mPaddingY = 0;
        DeleteTexture();
        mPixels.Allocate(w, h);
        return true;  // allocated cleared
    }
    if (!(TakesAnySize(w) ? SetEvenSurfaceSize(w, h) : SetSurfaceSize(w, h, SquareOnly()))) return false;
    NewTexture(GL_LINEAR, HasFlag(kAlpha) ? GL_LINEAR : GL_NEAREST);
    // GL repeats textures by default, and linear filtering at a border would then blend in the
    // opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // An error left by an earlier call would otherwise be taken below for a failure of
    // glTexImage2D.
    DiscardErrors();
    glTexImage2D(GL_TEXTURE_2D, mMipLevel, GL_RGBA, static_cast<GLsizei>(mSurfaceWidth),
                 static_cast<GLsizei>(mSurfaceHeight), 0, kFormat, kType, nullptr);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        WriteDbg("TGLTextureData: cannot make a texture of %ux%u (GL error 0x%x)", mSurfaceWidth, mSurfaceHeight,
                 error);
        return false;
    }
    // The null pointer above only reserves storage, with undefined contents. A caller that passes
    // clear as false must write the pixels itself.
    if (clear) Clear();
    return true;
}

bool TGLTextureData::FillSurface(unsigned w, unsigned h, const TColor32* pixels) {
    ForgetCoverage();
    if (!pixels) return false;
    if (HasFlag(kSlow)) {
        mPixels.CopyFrom(pixels, std::min(w, mWidth), std::min(h, mHeight), w);
        return true;
    }
    if (HasFlag(kMipmap)) {
        // gluBuild2DMipmaps defines every level itself, scaling to powers of two where needed, so
        // each fill starts from a fresh texture instead of the storage CreateSurface made.
        NewTexture(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, static_cast<GLint>(w), static_cast<GLint>(h), kFormat, kType, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        return true;
    }
    if (mTexture == kNoTexture) return false;
    // Input larger than the surface is cropped, while w stays the row stride: with w 100 and a
    // surface 80 wide, 80 pixels of each row are sent and 20 skipped.
    Upload(mTexture, 0, 0, static_cast<int>(std::min(w, mSurfaceWidth)), static_cast<int>(std::min(h, mSurfaceHeight)),
           pixels, w);
    return true;
}

bool TGLTextureData::Lock(TColor32** pixels, unsigned* pitch) {
    // The caller can write through the returned pointer, so the coverage is dropped already here.
    ForgetCoverage();
    if (!pixels || !pitch) return false;
    *pitch = mSurfaceWidth;
    if (HasFlag(kSlow)) {
        *pixels = mPixels.Data();
        return true;
    }
    if (mTexture == kNoTexture) return false;
    if (mReadBack.Width() != mSurfaceWidth || mReadBack.Height() != mSurfaceHeight)
        mReadBack.Allocate(mSurfaceWidth, mSurfaceHeight);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Reads the whole surface, padding included, in rows of mSurfaceWidth pixels. Unlock can thus
    // write all of it back without losing pixels the caller left alone. In a surface 128 wide, row
    // 3 starts at pixel 384 even if the picture is only 100 wide.
    glGetTexImage(GL_TEXTURE_2D, mMipLevel, kFormat, kType, mReadBack.Data());
    *pixels = mReadBack.Data();
    return true;
}

void TGLTextureData::Unlock() {
    TPixelBuffer& buffer = HasFlag(kSlow) ? mPixels : mReadBack;
    if (!HasFlag(kAlpha)) buffer.MakeOpaque(mWidth, mHeight);
    // An empty read-back means no Lock came before, so there is nothing to upload.
    if (HasFlag(kSlow) || mReadBack.Empty() || mTexture == kNoTexture) return;
    Upload(mTexture, 0, 0, static_cast<int>(mReadBack.Width()), static_cast<int>(mReadBack.Height()),
           mReadBack.Data(), mReadBack.Width());
    // The card has the pixels: a copy kept here would double every locked texture (each
    // text drawn into one, among others) for nothing, since Lock reads them back anew.
    mReadBack.Free();
}

void TGLTextureData::FillRect(int left, int top, int right, int bottom, const TColor& color) {
    ForgetCoverage();
    TColor c = color;
    if (!HasFlag(kAlpha)) c.a = 1.0f;
    const TColor32 pixel(c);
    if (HasFlag(kSlow)) {
        mPixels.Fill(TRect(left, top, right, bottom), pixel);
        return;
    }
    if (mTexture == kNoTexture) return;
    // Clamped to the surface: GL would refuse the whole upload otherwise.
    TRect r = ClampRect(TRect(left, top, right, bottom), mSurfaceWidth, mSurfaceHeight);
    // Right and bottom are exclusive: left 10 and right 20 cover columns 10 to 19.
    if (r.right <= r.left || r.bottom <= r.top) return;
    std::vector<TColor32> block(static_cast<size_t>(r.Width()) * r.Height(), pixel);
    Upload(mTexture, r.left, r.top, r.Width(), r.Height(), block.data(), static_cast<unsigned>(r.Width()));
}

void TGLTextureData::Clear() {
    ForgetCoverage();
    if (HasFlag(kSlow)) {
        mPixels.Clear();
        return;
    }
    // The zero check also protects the division by mSurfaceWidth below.
    if (mTexture == kNoTexture || mSurfaceWidth == 0 || mSurfaceHeight == 0) return;
    // Zeros uploaded in bands, so that a large surface needs no surface-sized block.
    const unsigned band = std::min(mSurfaceHeight, std::max(1u, (1u << 20) / mSurfaceWidth));
    std::vector<TColor32> zeros(static_cast<size_t>(mSurfaceWidth) * band);
    for (unsigned y = 0; y < mSurfaceHeight; y += band)
        Upload(mTexture, 0, static_cast<int>(y), static_cast<int>(mSurfaceWidth),
               static_cast<int>(std::min(band, mSurfaceHeight - y)), zeros.data(), mSurfaceWidth);
}

void TGLTextureData::UploadRect(const TRect& source, unsigned texture, int x, int y) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    // The skips move the start of reading to the rectangle's corner, while Upload's row length
    // keeps the full stride: left 10, top 2 in a buffer 640 wide starts at pixel 1290. Nothing is
    // clipped here, so callers must pass a rectangle inside mPixels.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, source.left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, source.top);
    Upload(texture, x, y, source.Width(), source.Height(), mPixels.Data(), mPixels.Width());
    // Upload resets only the row length; skips left set would shift the source of later uploads.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void TGLTextureData::CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> destination) {
    TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
    if (!handler) return;
    // Without a source rectangle the picture itself is copied, not its padding.
    TRect rect = source ? *source : TRect(0, 0, static_cast<int>(mWidth), static_cast<int>(mHeight));
    // The rectangle is cut to this surface too: a memory source is read only where it has pixels.
    const unsigned sourceW = HasFlag(kSlow) ? mPixels.Width() : mSurfaceWidth;
    const unsigned sourceH = HasFlag(kSlow) ? mPixels.Height() : mSurfaceHeight;
    if (HasFlag(kSlow) ? mPixels.Empty() : mTexture == kNoTexture) return;

    if (!destination) {
        // Upright at (x, y) of the current target, unblended, within the scissor box.
        rect = ClampRect(rect, sourceW, sourceH);
        if (rect.right <= rect.left || rect.bottom <= rect.top) return;
        if (!HasFlag(kSlow)) {
            handler->BlitTexture(mTexture, rect, x, y);
            return;
        }
        // Memory pixels reach the target through a temporary texture just the size of the cut
        // rectangle, which is why the blit reads it from (0, 0).
        GLuint scratch = 0;
        glGenTextures(1, &scratch);
        glBindTexture(GL_TEXTURE_2D, scratch);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rect.Width(), rect.Height(), 0, kFormat, kType, nullptr);
        UploadRect(rect, scratch, 0, 0);
        handler->BlitTexture(scratch, TRect(0, 0, rect.Width(), rect.Height()), x, y);
        glDeleteTextures(1, &scratch);
        return;
    }

    TGLTextureData* target = Of(destination);
    // Of gives null for another back end's texture; such a destination is left untouched, without
    // an error.
    if (!target || target->IsSlow() || target->mTexture == kNoTexture) return;
    // The pixels that change are the destination's, so its coverage is dropped and this picture's
    // is kept.
    target->ForgetCoverage();
    if (HasFlag(kSlow)) {
        // Into the destination's image only.
        if (!ClipCopy(&rect, &x, &y, sourceW, sourceH, target->mWidth, target->mHeight)) return;
        UploadRect(rect, target->mTexture, x, y);
    } else {
        // Between two GL textures the limit is the destination's whole surface, padding included,
        // unlike the memory case above.
        if (!ClipCopy(&rect, &x, &y, sourceW, sourceH, target->mSurfaceWidth, target->mSurfaceHeight)) return;
        handler->CopyTextureToTexture(mTexture, rect, target->mTexture, x, y);
    }
}

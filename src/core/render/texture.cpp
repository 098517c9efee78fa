/*
 * Finds, makes and draws textures, leaving the pixels themselves to the mData object. Get,
 * GetMerged and GetSimple follow one path: build a key from the name and options, return what is
 * registered under it, or else register an empty texture, set its flags and let Loaded fill it.
 * Create goes through InternalNew as well, with an empty key, and then asks for a blank surface.
 * Drawing works only inside a 2D block and copying only outside a draw; otherwise the calls
 * silently do nothing. mData may be null, so the methods check it before use.
 */
#include "core/render/texture.h"

#include <algorithm>
#include <cinttypes>

#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "core/render/vertexset.h"

// The renderer and its display handler must exist before any texture is made, as neither pointer
// is checked here.
TTexture::TTexture() : mData(TRenderer::GetInstance()->GetDisplayHandler()->NewTextureData()) {}

TTexture::~TTexture() {
    // Unnamed textures are registered under their address: take that entry out.
    if (mData && mData->mFileName.empty()) TAssetManager::GetInstance()->RemoveAsset(CreatedKey(this));
}

// The address is unique only while the texture lives. A later texture may get the same address,
// which is why the destructor removes the entry.
str TTexture::CreatedKey(const void* texture) {
    return str::getFormatted("%" PRIxPTR ":tex:r", reinterpret_cast<uintptr_t>(texture));
}

void TTexture::Release() {
    if (mData) mData->Release();
}

void TTexture::Restore() {
    if (mData) mData->Restore();
}

// --- Factories ----------------------------------------------------------------------------

void TTexture::Register(str key, const std::shared_ptr<TTexture>& texture) {
    TAssetManager::GetInstance()->AddAsset(key, texture);
}

std::shared_ptr<TTexture> TTexture::InternalGet(str key) {
    std::shared_ptr<TAsset> asset = TAssetManager::GetInstance()->GetAsset(key);
    return asset ? asset->GetCast<TTexture>() : nullptr;
}

std::shared_ptr<TTexture> TTexture::InternalNew(str key) {
    std::shared_ptr<TTexture> texture(new TTexture());
    // The key can only be built now, since it needs the address of the finished object.
    if (key.empty()) key = CreatedKey(texture.get());
    Register(key, texture);
    return texture;
}

// Expects a texture that is already registered and has its flags set. An empty mask is passed on
// as a null pointer, meaning a picture without a second file.
std::shared_ptr<TTexture> TTexture::Loaded(std::shared_ptr<TTexture> texture, const str& name, const str& mask) {
    TTextureData* data = texture->mData.get();
    if (data && data->LoadFile(name.c_str(), mask.empty() ? nullptr : mask.c_str())) return texture;
    if (mask.empty()) WriteDbg("TTexture: cannot load the picture %s", name.c_str());
    else WriteDbg("TTexture: cannot load the picture %s with the mask %s", name.c_str(), mask.c_str());
    return nullptr;
}

std::shared_ptr<TTexture> TTexture::Get(str name, unsigned flags) {
    const bool alpha = (flags & kAlpha) != 0, mipmap = (flags & kMipmap) != 0;
    str key = TTextureData::TextureHandle(name, alpha, mipmap, false);
    // A hit returns the texture as it was first set up; the flag handling below runs only for a
    // new one.
    if (std::shared_ptr<TTexture> found = InternalGet(key)) return found;
    std::shared_ptr<TTexture> texture = InternalNew(key);
    if (TTextureData* data = texture->mData.get()) {
        // kAlpha wins when kOpaque is given too. With neither, the file decides whether there is
        // alpha.
        if (alpha) data->SetFlag(TTextureData::kAlpha, true);
        else if (flags & kOpaque) data->SetFlag(TTextureData::kAlpha, false);
        else data->SetFlag(TTextureData::kAlphaFromFile, true);
        data->SetFlag(TTextureData::kMipmap, mipmap);
    }
    return Loaded(texture, name, str());
}

std::shared_ptr<TTexture> TTexture::GetMerged(str name, str mask, unsigned flags) {
    const bool mipmap = (flags & kMipmap) != 0;
    str key = TTextureData::TextureHandle(name, mask, mipmap, false);
    if (std::shared_ptr<TTexture> found = InternalGet(key)) return found;
    std::shared_ptr<TTexture> texture = InternalNew(key);
    if (TTextureData* data = texture->mData.get()) {
        // Alpha is forced on, because the mask supplies it whatever the picture file holds.
        data->SetFlag(TTextureData::kAlpha, true);
        data->SetFlag(TTextureData::kMipmap, mipmap);
    }
    return Loaded(texture, name, mask);
}

std::shared_ptr<TTexture> TTexture::GetSimple(str name) {
    str key = TTextureData::TextureHandle(name, false, false, true);
    if (std::shared_ptr<TTexture> found = InternalGet(key)) return found;
    std::shared_ptr<TTexture> texture = InternalNew(key);
    // kSimple is what DrawSprite later tests to refuse the texture.
    if (TTextureData* data = texture->mData.get()) data->SetFlag(TTextureData::kSimple | TTextureData::kAlphaFromFile, true);
    return Loaded(texture, name, str());
}

std::shared_ptr<TTexture> TTexture::Create(unsigned width, unsigned height, bool alpha) {
    // An empty key makes InternalNew register the texture under its address, so two calls never
    // share a texture.
    std::shared_ptr<TTexture> texture = InternalNew(str());
    TTextureData* data = texture->mData.get();
    if (!data) return nullptr;
    data->SetFlag(TTextureData::kAlpha, alpha);
    data->SetFlag(TTextureData::kCreated, true);
    return data->CreateSurface(width, height, true) ? texture : nullptr;
}

// --- Drawing ------------------------------------------------------------------------------

void TTexture::DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned flags) {
    if (!mData || !TRenderer::GetInstance()->In2d()) return;
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    spec.mMatrix.Rotate(rotation);
    // Goes through the virtual overload, so a subclass that overrides only that one also receives
    // these calls.
    DrawSprite(spec);
}

void TTexture::DrawSprite(const TDrawSpec& spec) {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!mData || !renderer->In2d() || IsSimple()) return;
    // SetTexture below is given a shared pointer, so one is recovered from the object itself. The
    // lock yields null when no shared pointer owns the texture, for example during its
    // destruction, and nothing is drawn.
    std::shared_ptr<TTexture> self = std::static_pointer_cast<TTexture>(weak_from_this().lock());
    if (!self) return;

    const TTextureData& d = *mData;
    TRect r = (spec.mFlags & TDrawSpec::kUseSourceRect)
                  ? spec.mSourceRect
                  : TRect(0, 0, static_cast<int>(d.mWidth), static_cast<int>(d.mHeight));
    // In floats: the rectangle may come from a file and span more than an int can.
    const float left = static_cast<float>(r.left), top = static_cast<float>(r.top);
    const float right = static_cast<float>(r.right), bottom = static_cast<float>(r.bottom);
    const float w = right - left, h = bottom - top;
    // The pivot is the top-left corner relative to the sprite's origin. Without kUseCenter the
    // quad is centred: a 40 by 20 rectangle starts at (-20, -10).
    TVec2 pivot = (spec.mFlags & TDrawSpec::kUseCenter) ? -spec.mCenter : TVec2((left - right) * 0.5f, (top - bottom) * 0.5f);
    // The corners run around the edge (top left, top right, bottom right, bottom left), as the
    // triangle fan needs; another order would fold the quad.
    TVec2 corners[4] = {pivot, pivot + TVec2(w, 0), pivot + TVec2(w, h), pivot + TVec2(0, h)};
    // Mirroring swaps positions and leaves the texture coordinates alone, so the picture flips
    // within the same rectangle even when the pivot is off centre.
    if (spec.mFlags & TDrawSpec::kMirrorVertical) {
        std::swap(corners[0].y, corners[2].y);
        std::swap(corners[1].y, corners[3].y);
    }
    if (spec.mFlags & TDrawSpec::kMirrorHorizontal) {
        std::swap(corners[0].x, corners[1].x);
        std::swap(corners[2].x, corners[3].x);
    }
    // Coordinates are fractions of the surface, which can be larger than the picture: the right
    // edge of a 100 texel picture in a 128 texel surface is 0.78125. The lower bound of 1 avoids
    // dividing by zero.
    const float sw = static_cast<float>(std::max<uint32_t>(d.mSurfaceWidth, 1));
    const float sh = static_cast<float>(std::max<uint32_t>(d.mSurfaceHeight, 1));
    const TVec2 uv[2] = {TVec2(left / sw, top / sh), TVec2(right / sw, bottom / sh)};

    TTransformedLitVert verts[4];
    CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, spec.mMatrix, spec.mAlpha, spec.mColor);
    renderer->SetTexture(self);
    // -1 keeps whatever blend mode the renderer has now. Any other mode is set and not put back
    // afterwards, so it carries over to later draws that use -1.
    if (spec.mBlendMode != -1) renderer->SetBlendMode(static_cast<TRenderer::EBlendMode>(spec.mBlendMode));
    TVertexSet set(verts, 4);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, set);
}

void TTexture::CopyPixels(int x, int y, const TRect* sourceRect, std::shared_ptr<TTexture> source) {
    if (!mData || !source || !source->mData || TRenderer::GetInstance()->InDraw()) return;
    std::shared_ptr<TTexture> self = std::static_pointer_cast<TTexture>(weak_from_this().lock());
    if (!self) return;
    TRect r;
    if (sourceRect) {
        // Signed: a negative left or top is raised to 0.
        r = *sourceRect;
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, static_cast<int>(mData->mWidth));
        r.bottom = std::min(r.bottom, static_cast<int>(mData->mHeight));
    }
    // The source's data does the copying and receives this texture as the destination.
    source->mData->CopyPixels(x, y, sourceRect ? &r : nullptr, self);
}

// --- Surface ------------------------------------------------------------------------------

unsigned TTexture::GetWidth() const { return mData ? mData->mWidth : 0; }
unsigned TTexture::GetHeight() const { return mData ? mData->mHeight : 0; }

TPoint TTexture::GetInternalSize() const {
    if (!mData) return TPoint(0, 0);
    const TTextureData& d = *mData;
    // Adds the padding on both sides, then rounds up to an even number: a width of 101 with
    // padding 1 gives 103, hence 104, while an even sum stays as it is.
    return TPoint(static_cast<int>((d.mWidth + 2 * d.mPaddingX + 1) & ~1u),
                  static_cast<int>((d.mHeight + 2 * d.mPaddingY + 1) & ~1u));
}

bool TTexture::Lock(TColor32** pixels, unsigned* pitch) { return mData && mData->Lock(pixels, pitch); }

void TTexture::Unlock() {
    if (mData) mData->Unlock();
}

bool TTexture::IsSimple() const { return mData && mData->HasFlag(TTextureData::kSimple); }
bool TTexture::HasAlpha() const { return mData && mData->HasFlag(TTextureData::kAlpha); }

#pragma once
// TTexture: the engine's image asset. A shared, named picture in a surface of the display
// back end, fetched by virtual name through the asset registry (key ending in ":tex") and
// drawn in 2D as one textured quad through a TDrawSpec.
//
// Picture names may carry options after "?" ("slow", "simple", "alpha", "mipmap") and may
// omit the extension (".png" is tried before ".jpg"). Textures made by Create have no
// name; text and render targets draw into them, or fill them through Lock and Unlock.

#include <cstdint>
#include <memory>

#include "core/foundation/color.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/platform/asset.h"
#include "core/render/drawspec.h"
#include "core/render/texturedata.h"

class TTexture : public TAsset {
    KX_ASSET_CLASS(TTexture, TAsset)

public:
    // Flags of Get.
    enum EGetFlags : unsigned { kMipmap = 1, kAlpha = 2, kOpaque = 4 };

    ~TTexture() override;
    void Release() override;
    void Restore() override;

    // Inside a 2D block: the whole texture centred on (x, y), scaled and turned (radians).
    virtual void DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned flags);
    virtual void DrawSprite(const TDrawSpec& spec);
    // Copies the rectangle (null: all) of source into this texture at (x, y); not while a
    // frame or render target is open.
    virtual void CopyPixels(int x, int y, const TRect* sourceRect, std::shared_ptr<TTexture> source);
    virtual unsigned GetWidth() const;
    virtual unsigned GetHeight() const;

    // The cached texture of a picture file (flags: EGetFlags); null when it cannot be loaded.
    static std::shared_ptr<TTexture> Get(str name, unsigned flags = 0);
    // A picture whose alpha comes from the red of a second picture (flags bit 1: mipmaps).
    static std::shared_ptr<TTexture> GetMerged(str name, str mask, unsigned flags = 0);
    // A picture kept for pixel reads and copies, never drawn as a sprite.
    static std::shared_ptr<TTexture> GetSimple(str name);
    // A blank, unnamed texture of transparent black to draw into.
    static std::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha);
    // The texture registered under the key, or null.
    static std::shared_ptr<TTexture> InternalGet(str key);
    // A new empty texture registered under the key (an empty key: its own "%x:tex:r" key).
    static std::shared_ptr<TTexture> InternalNew(str key);
    // The registry key of an unnamed texture at that address.
    static str CreatedKey(const void* texture);

    // The surface size the image is padded to (even sides).
    TPoint GetInternalSize() const;
    // The surface's pixels (pitch in pixels) until Unlock.
    bool Lock(TColor32** pixels, unsigned* pitch);
    void Unlock();
    bool IsSimple() const;
    bool HasAlpha() const;
    void MarkMemoryUsed() {}
    TTextureData* GetData() const { return mData.get(); }

protected:
    // The surface comes from the renderer's display handler.
    TTexture();
    // Registers a texture made by a subclass (its own key scheme).
    static void Register(str key, const std::shared_ptr<TTexture>& texture);
    // Loads the registered texture's surface; null (and a debug line) on failure.
    static std::shared_ptr<TTexture> Loaded(std::shared_ptr<TTexture> texture, const str& name, const str& mask);

    std::unique_ptr<TTextureData> mData;
};

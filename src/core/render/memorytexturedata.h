#pragma once
// TMemoryTextureData: a surface kept entirely in memory, made when no graphics back end
// runs (headless runs and tests). Sizes follow the same power-of-two rules as the OpenGL
// surfaces, so loading and drawing code sees the same numbers.

#include "core/render/pixelbuffer.h"
#include "core/render/texturedata.h"

class TMemoryTextureData : public TTextureData {
public:
    static TClassId ClassId() { return KX_CLASS_ID_OF(TMemoryTextureData::ClassId); }

    void Release() override {}
    void Restore() override {}
    bool FillSurface(unsigned w, unsigned h, const TColor32* pixels) override;
    bool CreateSurface(unsigned w, unsigned h, bool clear) override;
    // Copies into another memory surface; there is no screen to copy to.
    void CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> destination) override;
    void Clear() override { mPixels.Clear(); }
    bool Lock(TColor32** pixels, unsigned* pitch) override;
    void Unlock() override;
    void FillRect(int left, int top, int right, int bottom, const TColor& color) override;
    TClassId BackEnd() const override { return ClassId(); }

private:
    TPixelBuffer mPixels;
};

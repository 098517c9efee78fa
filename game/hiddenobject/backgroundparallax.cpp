/*
 * Scrolls a texture by shifting its u coordinates while the rectangle stays put. Elapsed time adds
 * to the inherited offset unwrapped, and drawing wraps it first, texture or not.
 */
#include "game/hiddenobject/backgroundparallax.h"

#include <cmath>

#include "core/render/renderer.h"
#include "core/render/texture.h"

BackGroundParallax::~BackGroundParallax() = default;

void BackGroundParallax::SetParallaxTexture(str name) { mTexture = TTexture::Get(name, 0); }

void BackGroundParallax::OnTaskAnimate(unsigned int elapsedMs) {
    // At speed 0.01, 100 ms adds 0.1 of a picture width.
    mOffset += static_cast<float>(elapsedMs) * mSpeed / 10.0f;
}

float BackGroundParallax::WrapOffset() {
    // A negative speed moves the offset below 0; it wraps the same way as above 1.
    if (!std::isfinite(mOffset)) mOffset = 0.0f;
    mOffset -= std::floor(mOffset);
    // For an offset like -1e-9 the subtraction above rounds to exactly 1.0f, outside the range.
    if (mOffset >= 1.0f) mOffset = 0.0f;
    return mOffset;
}

void BackGroundParallax::Draw() {
    const float offset = WrapOffset();
    if (!mTexture) return;
    TTransformedLitVert verts[4];
    TVec2 corners[4] = {TVec2(0, 0), TVec2(800, 0), TVec2(800, 600), TVec2(0, 600)};
    const TVec2 uv[2] = {TVec2(offset, 0.0f), TVec2(1.0f + offset, 1.0f)};
    CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, TMat3(), 1.0f, TColor(1, 1, 1, 1));
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(mTexture);
    // u runs up to 1 + offset, so the picture must repeat past 1.
    renderer->SetTextureMapMode(TRenderer::kMapWrap, TRenderer::kMapWrap);
    TVertexSet set(verts, 4);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, set);
    renderer->SetTextureMapMode(TRenderer::kMapClamp, TRenderer::kMapClamp);
}

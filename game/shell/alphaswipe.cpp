/*
 * Draws a transition in two layers: the next picture whole, then what is left of the old one over
 * it. The edge between them moves from left to right with the share of the transition time that
 * has passed. DrawFrame makes the old picture's part from two quads, a strip that fades in from
 * clear to opaque and an opaque rest.
 */
#include "game/shell/alphaswipe.h"

#include "core/foundation/color.h"
#include "core/foundation/rect.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/vertexset.h"

namespace {
constexpr float kWidth = 800.0f;
constexpr float kHeight = 600.0f;

void FillBlack() {
    TRenderer::GetInstance()->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
}

// A whole picture centred on the playfield; a missing one is black.
void DrawWhole(const std::shared_ptr<TTexture>& texture) {
    if (texture) texture->DrawSprite(400, 300, 1, 1, 0, 0);
    else FillBlack();
}
}  // namespace

void AlphaSwipe::DrawFrame(float left, float right, float alphaLeft, float alphaRight,
                           const std::shared_ptr<TTexture>& texture) {
    // Texture coordinates refer to the surface, which may be larger than the picture.
    float uMax = 0, vMax = 0;
    if (texture) {
        TPoint surface = texture->GetInternalSize();
        // A picture 800 wide on a surface 1024 wide gives 0.78125, which keeps the unused part of
        // the surface out of the quad.
        if (surface.x > 0) uMax = static_cast<float>(texture->GetWidth()) / static_cast<float>(surface.x);
        if (surface.y > 0) vMax = static_cast<float>(texture->GetHeight()) / static_cast<float>(surface.y);
    }
    // The corners go round from top left, top right and bottom right to bottom left, the order the
    // triangle fan needs. The alphas follow the same order, so the fade runs across the strip
    // only.
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {0, 0, 1, 1};
    const float alphas[4] = {alphaLeft, alphaRight, alphaRight, alphaLeft};
    const float shade = texture ? 1.0f : 0.0f;
    TTransformedLitVert verts[4];
    for (int i = 0; i < 4; ++i) {
        verts[i].pos = TVec3(xs[i] * kWidth, ys[i] * kHeight, 0.1f);
        verts[i].rhw = 0.5f;
        verts[i].diffuse = TColor32(TColor(shade, shade, shade, alphas[i]));
        verts[i].specular = TColor32(255, 255, 255, 255);
        verts[i].uv = TVec2(xs[i] * uMax, ys[i] * vMax);
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(texture);
    renderer->SetTextureMapMode(TRenderer::kMapClamp, TRenderer::kMapClamp);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(verts, 4));
    renderer->SetTexture(nullptr);
}

void AlphaSwipe::Draw() {
    if (hidden) return;
    // The black base shows wherever the next picture is missing or its index is outside the list.
    FillBlack();
    if (next >= 0 && next < Count() && frames[next]) frames[next]->DrawSprite(400, 300, 1, 1, 0, 0);

    // A transition time of zero counts as full progress, which also avoids a division by zero.
    float p = transitionTime > 0 ? static_cast<float>(elapsed) / static_cast<float>(transitionTime) : 1.0f;
    if (p < 0) p = 0;
    if (p > 1) {
        from = current;
        next = current + 1;
        p = 1;
    }
    if (from < 0 || from >= Count()) return;
    const std::shared_ptr<TTexture>& old = frames[from];
    // At p = 0.4 the soft strip covers 0.3 to 0.4 of the width, x 240 to 320, and the opaque rest
    // runs on to 800. Below a tenth the strip would begin left of the screen, so the old picture
    // is drawn whole.
    if (p > 0.1f) {
        DrawFrame(p - 0.1f, p, 0, 1, old);
        DrawFrame(p, 1, 1, 1, old);
    } else {
        DrawWhole(old);
    }
}

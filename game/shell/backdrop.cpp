/*
 * Fills the window with the colour that Init takes from the style and SetColour can replace later;
 * Draw chooses a plain fill or a blended quad by the colour's alpha.
 */
#include "game/shell/backdrop.h"

#include <algorithm>

#include "core/render/renderer.h"
#include "core/render/vertexset.h"
#include "core/window/windowstyle.h"

TWindow* BackdropDynamicCreate() { return new Backdrop(); }
TClassId Backdrop::ClassId() { return KX_CLASS_ID_OF(BackdropDynamicCreate); }

void Backdrop::Init(TWindowStyle& style) {
    TWindow::Init(style);
    mColour = style.GetColor("color", TColor(0, 0, 0, 1));
}

void Backdrop::Draw() {
    unsigned w = GetWindowWidth(), h = GetWindowHeight();
    if (w == 0 || h == 0 || mColour.a <= 0) return;
    TRenderer* renderer = TRenderer::GetInstance();
    if (mColour.a >= 1) {
        renderer->FillRect(TURect(0, 0, w, h), mColour);
        return;
    }
    // A filled rectangle replaces what lies beneath; a translucent one is blended over it.
    TBegin2d pass;
    renderer->SetTexture(nullptr);
    renderer->SetBlendMode(TRenderer::kBlendNormal);
    TTransformedLitVert corners[4];
    // The corners run around the rectangle, (0,0), (w,0), (w,h), (0,h), so the fan's triangles
    // 0-1-2 and 0-2-3 cover it without overlap; an overlap would be blended twice.
    const float xs[4] = {0, float(w), float(w), 0}, ys[4] = {0, 0, float(h), float(h)};
    for (int i = 0; i < 4; ++i) {
        corners[i].pos = TVec3(xs[i], ys[i], 0);
        corners[i].rhw = 1;
        corners[i].diffuse = TColor32(mColour);
    }
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(corners, 4));
}

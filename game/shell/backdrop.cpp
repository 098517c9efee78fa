#include "game/shell/backdrop.h"

#include <algorithm>

#include "core/render/renderer.h"
#include "core/window/windowstyle.h"

TWindow* BackdropDynamicCreate() { return new Backdrop(); }
TClassId Backdrop::ClassId() { return KX_CLASS_ID_OF(BackdropDynamicCreate); }

void Backdrop::Init(TWindowStyle& style) {
    TWindow::Init(style);
    mColour = style.GetColor("color", TColor(0, 0, 0, 1));
}

void Backdrop::Draw() {
    unsigned w = GetWindowWidth(), h = GetWindowHeight();
    if (w == 0 || h == 0) return;
    TRenderer::GetInstance()->FillRect(TURect(0, 0, w, h), mColour);
}

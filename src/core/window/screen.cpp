/*
 * Paints the viewport with mBackground, as the base beneath the other modal layers.
 */
#include "core/window/screen.h"

#include "core/render/renderer.h"
#include "core/window/windowmanager.h"

namespace {
TWindow* TScreenNoFactory() { return nullptr; }
}  // namespace

TClassId TScreen::ClassId() { return KX_CLASS_ID_OF(TScreenNoFactory); }

TScreen::TScreen() {
    mFlags |= kWindowOpaque | kWindowRenderTarget;
    mName = "_screen_";
}

void TScreen::Draw() {
    TWindowManager* wm = TWindowManager::GetInstance();
    // Given a window manager, the fill is skipped only when another layer is on top and this one
    // has an opaque child; as the top layer it fills even behind opaque children.
    if (!wm || (wm->GetTopModalWindow() != this && HasOpaqueChild())) return;
    TRenderer* renderer = TRenderer::GetInstance();
    TRect viewport;
    renderer->GetViewport(&viewport);
    renderer->FillRect(TURect(0, 0, static_cast<unsigned>(viewport.Width()), static_cast<unsigned>(viewport.Height())),
                       mBackground);
}

/*
 * Supplies the default back end: fills go to a target's own surface, and nested viewports are kept
 * on a stack. Callers pass edges, while sizes are stored, so values are converted both ways.
 */
#include "core/render/displayhandler.h"

#include "core/render/memorytexturedata.h"
#include "core/render/texture.h"

void TDisplayHandler::FillRect(int left, int top, int right, int bottom, const TColor& color,
                               std::shared_ptr<TTexture> target) {
    if (target && target->GetData()) target->GetData()->FillRect(left, top, right, bottom, color);
}

TTextureData* TDisplayHandler::NewTextureData() { return new TMemoryTextureData(); }

void TDisplayHandler::PushViewport(int left, int top, int right, int bottom) {
    // The entry goes on first because SetViewport overwrites the top one, which would otherwise be
    // the viewport to return to.
    mViewportStack.push_back(TViewport{left, top, right - left, bottom - top});
    SetViewport(left, top, right, bottom);
}

void TDisplayHandler::PopViewport() {
    if (mViewportStack.size() < 2) return;
    mViewportStack.pop_back();
    const TViewport& v = mViewportStack.back();
    SetViewport(v.x, v.y, v.x + v.width, v.y + v.height);
}

void TDisplayHandler::GetViewport(int* left, int* top, int* right, int* bottom) const {
    *left = mViewport.x;
    *top = mViewport.y;
    *right = mViewport.x + mViewport.width;
    *bottom = mViewport.y + mViewport.height;
}

void TDisplayHandler::SetViewport(int left, int top, int right, int bottom) {
    mViewport = TViewport{left, top, right - left, bottom - top};
    // With an empty stack, just the current viewport changes.
    if (!mViewportStack.empty()) mViewportStack.back() = mViewport;
}

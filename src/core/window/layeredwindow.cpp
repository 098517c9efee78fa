/*
 * Keeps one list of children per layer beside the window's own children, and shows a layer by
 * setting kWindowEnabled on its windows. AdoptChild files a new child under the current layer;
 * OrphanChild takes it out of all the lists, which hold plain pointers. SetCurrentLayer hides the
 * children, then enables those of the chosen layer.
 */
#include "core/window/layeredwindow.h"

#include <algorithm>

#include "core/foundation/debug.h"

namespace {
TWindow* TLayeredWindowNoFactory() { return nullptr; }

class TWindowClearFlags : public TWindowSpider {
public:
    TWindowClearFlags(uint32_t mask, bool recursive) : mask(mask), recursive(recursive) {}
    bool Process(TWindow* child) override {
        child->SetFlags(child->GetFlags() & mask);
        if (recursive) child->ForEachChild(this, false);
        return true;
    }
    uint32_t mask;
    bool recursive;
};
}  // namespace

TClassId TLayeredWindow::ClassId() { return KX_CLASS_ID_OF(TLayeredWindowNoFactory); }

TLayeredWindow::TLayeredWindow(unsigned int layers) : mLayers(layers) {}

bool TLayeredWindow::AdoptChild(TWindow* child, bool notify) {
    if (!TWindow::AdoptChild(child, notify)) return false;
    for (size_t i = 0; i < mLayers.size(); ++i) {
        if (mCurrentLayer != -1 && static_cast<int>(i) != mCurrentLayer) continue;
        std::list<TWindow*>& layer = mLayers[i];
        if (std::find(layer.begin(), layer.end(), child) == layer.end()) layer.push_back(child);
    }
    return true;
}

void TLayeredWindow::OrphanChild(TWindow* child) {
    TWindow::OrphanChild(child);
    for (std::list<TWindow*>& layer : mLayers) layer.remove(child);
}

void TLayeredWindow::SetCurrentLayer(int layer) {
    if (layer == mCurrentLayer) return;
    if (layer < -1 || layer >= static_cast<int>(mLayers.size())) {
        WriteDbg("TLayeredWindow '%s': no layer %d of %zu", mName.c_str(), layer, mLayers.size());
        return;
    }
    mCurrentLayer = layer;
    // Hiding comes first because a child adopted under -1 is in every layer; the other order would
    // leave it hidden.
    TWindowClearFlags hide(~uint32_t(kWindowEnabled), false);
    ForEachChild(&hide, false);
    // With no layers, -1 still passes the range check, and there is no layer 0 to index.
    if (mLayers.empty()) return;
    for (TWindow* w : mLayers[layer == -1 ? 0 : layer]) w->SetFlags(w->GetFlags() | kWindowEnabled);
    // A button lit under the pointer: only its own rectangle changed.
    InvalidateOwnArea();
}

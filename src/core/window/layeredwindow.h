#pragma once
// TLayeredWindow: a window whose children are sorted into a fixed number of layers, of
// which one is shown at a time. A child belongs to the layer that was current when it
// was adopted (to every layer when the current layer was -1).

#include <list>
#include <vector>

#include "core/window/window.h"

class TLayeredWindow : public TWindow {
    KX_WINDOW_CLASS(TLayeredWindow, TWindow)

public:
    explicit TLayeredWindow(unsigned int layers);

    bool AdoptChild(TWindow* child, bool notify) override;
    void OrphanChild(TWindow* child) override;

    // Shows the layer's windows and hides the other children; -1 shows layer 0 and makes
    // windows adopted from now on belong to every layer.
    void SetCurrentLayer(int layer);
    int GetCurrentLayer() const { return mCurrentLayer; }
    unsigned int GetLayerCount() const { return static_cast<unsigned>(mLayers.size()); }
    const std::list<TWindow*>& GetLayer(unsigned int layer) const { return mLayers.at(layer); }

private:
    int mCurrentLayer = 0;
    std::vector<std::list<TWindow*>> mLayers;
};

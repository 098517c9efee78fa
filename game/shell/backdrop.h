#pragma once
// Backdrop (script type "Backdrop"): a window that fills its rectangle with one colour
// (style "color", opaque black by default). The screens put one under everything, so
// that a screen whose picture is missing still shows a clean frame, and dialogs use a
// translucent one to dim the screen beneath them.

#include "core/foundation/color.h"
#include "core/window/window.h"

class Backdrop : public TWindow {
    KX_WINDOW_CLASS(Backdrop, TWindow)

public:
    void Init(TWindowStyle& style) override;
    void Draw() override;
    const TColor& GetColour() const { return mColour; }
    void SetColour(const TColor& colour) { mColour = colour; }

private:
    TColor mColour{0, 0, 0, 1};
};

TWindow* BackdropDynamicCreate();

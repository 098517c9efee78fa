#pragma once
// TScreen: the modal window at the bottom of the stack, named "_screen_", made by the
// platform at the first display change and sized to the display. It fills the display
// with its background colour while it is the top of the stack, and whenever none of its
// own children covers it (a background picture that failed to load), so that the layers
// above are never drawn over the last frame.

#include "core/foundation/color.h"
#include "core/window/modalwindow.h"

class TScreen : public TModalWindow {
    KX_WINDOW_CLASS(TScreen, TModalWindow)

public:
    TScreen();
    void Draw() override;

    TColor mBackground{0, 0, 0, 0};
};

#pragma once
// TSdlPartialPresent: shows a rectangle of a window's back buffer without a swap, so that a
// frame that changed a small part of the window copies only that part to the screen (a
// whole swap copies every pixel of the window, which the software rasteriser does on the
// processor). Where the window system offers no such copy (not X11, no GLX, the extension
// missing, or KX_WHOLE_PRESENT=1), it is not available and frames are swapped whole.

#include <SDL.h>

#include "core/foundation/rect.h"

class TSdlPartialPresent {
public:
    // Looks the copy up for the window and its context, which must be current.
    void Attach(SDL_Window* window);
    bool Available() const { return mCopy != nullptr; }
    // Shows a part of the back buffer: window pixels, origin top left, in a drawable of
    // that height. An empty part shows nothing.
    void Show(const TRect& part, int drawableHeight) const;

private:
    using TCopy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    TCopy mCopy = nullptr;
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
};

#pragma once
// TSdlColorCursor: the game's cursor picture made the system's own colour cursor, which the
// window system draws over the window. A mouse moving over a screen where nothing lights
// then needs no frame; the frames no longer carry the cursor. Where the platform makes no
// colour cursors (SDL's off-screen and dummy drivers among others), or KX_SOFTWARE_CURSOR=1
// asks for it, there is none and the frames draw the picture as before.

#include <SDL.h>

#include "core/foundation/rect.h"

class TSdlColorCursor {
public:
    TSdlColorCursor() = default;
    ~TSdlColorCursor() { Release(); }
    TSdlColorCursor(const TSdlColorCursor&) = delete;
    TSdlColorCursor& operator=(const TSdlColorCursor&) = delete;

    // Makes the cursor from a picture (blue, green, red, alpha bytes, rows of `pitch`
    // bytes), magenta transparent and every other colour opaque, as the frames draw it.
    // The hot spot is the game's: the picture's top-left pixel lies one pixel right of and
    // below it. Scaled by the window's scale. False (and no cursor) where none can be made.
    bool Make(const uint8_t* pixels, int width, int height, int pitch, TPoint hotSpot, float scale);
    // Made again at another scale (the window's changed).
    void Rescale(float scale);
    bool Active() const { return mCursor != nullptr; }
    // Back to the system's default cursor.
    void Release();
    // Shows the system cursor, which carries the picture, wherever the game's cursor is to
    // show: inside the playfield while the game shows its cursor, and outside it.
    void Sync(bool inContent, bool shown, bool* systemCursorVisible) const;

private:
    bool Build();

    SDL_Surface* mPicture = nullptr;  // the picture at its own size, alpha made
    SDL_Cursor* mCursor = nullptr;
    TPoint mHotSpot{0, 0};
    float mScale = 1.0f;
};

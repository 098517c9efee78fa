#pragma once
// The real size in pixels of a window's drawable.

#include <SDL.h>

// Asks SDL, then checks on X11 with the X server itself: without a window manager a full
// screen window is never resized, yet SDL reports the screen's size as if it had been.
// Falls back to SDL's answer when the X server cannot be asked.
void SdlDrawableSize(SDL_Window* window, int* width, int* height);

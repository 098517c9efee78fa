#pragma once
// The system state of TPlatformData on Linux: the SDL window, its OpenGL context, the
// letterbox that maps window pixels to playfield pixels, and the input state read by the
// event translation.

#include <SDL.h>

#include <cstdint>

#include "sdl/sdlcolorcursor.h"
#include "sdl/sdleventtranslation.h"
#include "sdl/sdlpartialpresent.h"

struct TPlatformDataState {
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    unsigned width = 0, height = 0;      // the playfield
    // Letterbox of the playfield in the window: window = playfield * scale + offset.
    float scale = 1.0f;
    int offsetX = 0, offsetY = 0;
    int boxW = 0, boxH = 0;              // the playfield's size in the window
    int drawableW = 0, drawableH = 0;    // the window's real drawable size
    int swappedW = 0, swappedH = 0;      // the drawable size at the last swap
    bool swapWholeAgain = false;         // the last swap may have gone out at an old size
    bool retainFrames = false;           // frames are read back after the swap
    TSdlPartialPresent partialPresent;   // a part of the window shown without a swap
    bool systemCursorVisible = true;
    TSdlColorCursor colorCursor;         // the game's cursor as the system's, where it can be
    bool filledAtStartup = false;
    // The window is mapped with the first frame it shows: until then it stays hidden, so
    // that no empty (black) window comes up while the first screen loads.
    bool shown = false;
    bool cursorInited = false;
    TSdlInputState input;
    // Frames-per-second log ("FERNHOLLOW_SHOWFPS").
    int showFps = -1;                    // -1 not yet looked up
    uint32_t frameTimes[15] = {};
    unsigned frameIndex = 0;
    uint32_t lastFpsLog = 0;
    // Window pixels shown (swapped whole or in part) and frames shown since the last line.
    uint64_t shownPixels = 0;
    uint32_t shownFrames = 0;
};

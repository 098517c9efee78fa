#pragma once
// The real size in pixels of a window's drawable, and full screen where no window manager
// acts on the request.

#include <SDL.h>

struct SDL_SysWMinfo;

// The window's system information, when it is an X11 window.
bool SdlX11Info(SDL_Window* window, SDL_SysWMinfo* info);

// Asks SDL, then checks on X11 with the X server itself: without a window manager a full
// screen window is never resized, yet SDL reports the screen's size as if it had been.
// Falls back to SDL's answer when the X server cannot be asked.
void SdlDrawableSize(SDL_Window* window, int* width, int* height);

// Whether a window manager runs on the window's X server (one that announces itself as
// window managers do). True off X11, where the system always places windows.
bool SdlHasWindowManager(SDL_Window* window);

// A full-screen request is carried out by the window manager. On an X server without one
// nobody would act on it and the window would keep its windowed size: it is then placed
// over its display's bounds here. True when the window was moved.
bool SdlCoverDisplayWithoutWindowManager(SDL_Window* window);

// The X window id of the window's client area; 0 off X11 or without a window.
unsigned long SdlX11WindowId(SDL_Window* window);

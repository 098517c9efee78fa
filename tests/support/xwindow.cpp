/*
 * Reads a window's pixels and map state straight from the X server, through the display and window
 * id SDL holds. Mapping is asynchronous, so SettleWindow belongs before XWindowPixels, and
 * XWindowViewable tells whether the window is up.
 */
#include "support/xwindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <GL/gl.h>

#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "sdl/sdldrawablesize.h"

// Last: Xlib's macros would clash with the engine's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kxtest {

std::vector<uint32_t> XWindowPixels(SDL_Window* window, int* width, int* height) {
    *width = *height = 0;
    std::vector<uint32_t> px;
    glFinish();
    SDL_SysWMinfo info;
    if (!window || !SdlX11Info(window, &info)) return px;
    Display* d = info.info.x11.display;
    // Waits until the server has processed the requests sent so far; False keeps the queued events
    // for SDL.
    XSync(d, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return px;
    // XGetImage raises BadMatch on an unmapped window, so the window must be viewable by now.
    XImage* image = XGetImage(d, info.info.x11.window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return px;
    *width = a.width;
    *height = a.height;
    px.reserve(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) px.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return px;
}

bool XWindowViewable(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!window || !SdlX11Info(window, &info)) return false;
    XWindowAttributes a;
    return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.map_state == IsViewable;
}

void SettleWindow(TPlatform* platform, int ms) {
    const uint32_t end = SDL_GetTicks() + static_cast<uint32_t>(ms);
    // The comparison uses the signed difference, so it still works when the 32-bit tick counter
    // wraps.
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        SDL_PumpEvents();
        // At most one event per pass: 100 ms handles about 20.
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            TEvent e;
            platform->GetEvent(&e);
        }
        SDL_Delay(5);
    }
}

}  // namespace kxtest

#include "sdl/sdldrawablesize.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

void SdlDrawableSize(SDL_Window* window, int* width, int* height) {
    *width = *height = 0;
    if (!window) return;
    SDL_GL_GetDrawableSize(window, width, height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
    if (attributes.width > 0 && attributes.height > 0) {
        *width = attributes.width;
        *height = attributes.height;
    }
}

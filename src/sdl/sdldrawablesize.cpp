#include "sdl/sdldrawablesize.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool SdlX11Info(SDL_Window* window, SDL_SysWMinfo* info) {
    if (!window) return false;
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

namespace {

bool sXError = false;
int NoteXError(Display*, XErrorEvent*) {
    sXError = true;
    return 0;
}

// The window named by a WINDOW property of `owner`, or None (also when `owner` is gone).
Window WindowProperty(Display* display, Window owner, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return found;
}

}  // namespace

void SdlDrawableSize(SDL_Window* window, int* width, int* height) {
    *width = *height = 0;
    if (!window) return;
    SDL_GL_GetDrawableSize(window, width, height);
    SDL_SysWMinfo info;
    if (!SdlX11Info(window, &info)) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
    if (attributes.width > 0 && attributes.height > 0) {
        *width = attributes.width;
        *height = attributes.height;
    }
}

unsigned long SdlX11WindowId(SDL_Window* window) {
    SDL_SysWMinfo info;
    return SdlX11Info(window, &info) ? static_cast<unsigned long>(info.info.x11.window) : 0ul;
}

bool SdlHasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!SdlX11Info(window, &info)) return true;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // A running manager names a window of its own on the root, which names itself again;
    // a manager that has exited leaves the root's property naming a window that is gone.
    XSync(display, False);
    sXError = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    Window own = WindowProperty(display, DefaultRootWindow(display), check);
    bool running = own != None && WindowProperty(display, own, check) == own;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running && !sXError;
}

bool SdlCoverDisplayWithoutWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!SdlX11Info(window, &info) || SdlHasWindowManager(window)) return false;
    SDL_Rect bounds;
    int index = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return false;
    Display* display = info.info.x11.display;
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, info.info.x11.window);
    // Done by the server before the drawable's size is read back.
    XSync(display, False);
    return true;
}

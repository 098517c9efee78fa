/*
 * Looks up the GLX call that copies a rectangle of the back buffer to the window, and makes that
 * copy on request. Each early return in Attach leaves the function pointer null, and Show tests it
 * first, so without the copy Show does nothing.
 */
#include "sdl/sdlpartialpresent.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "sdl/sdldrawablesize.h"

void TSdlPartialPresent::Attach(SDL_Window* window) {
    // Cleared first, so that a second Attach that finds no copy does not keep the old pointer.
    mCopy = nullptr;
    const char* whole = getenv("KX_WHOLE_PRESENT");
    if (whole && strcmp(whole, "1") == 0) return;
    SDL_SysWMinfo info;
    if (!SdlX11Info(window, &info)) return;
    // SDL draws through GLX on X11 unless asked for EGL: the context tells which.
    using TCurrentContext = void* (*)();
    using TExtensions = const char* (*)(Display*, int);
    auto current = reinterpret_cast<TCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto extensions = reinterpret_cast<TExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!current || !extensions || !current()) return;
    Display* display = info.info.x11.display;
    const char* names = extensions(display, DefaultScreen(display));
    const char* found = names ? strstr(names, "GLX_MESA_copy_sub_buffer") : nullptr;
    const size_t length = strlen("GLX_MESA_copy_sub_buffer");
    // strstr also matches the start of a longer name, so a space or the end of the list must
    // follow.
    if (!found || (found[length] != '\0' && found[length] != ' ')) return;
    mCopy = reinterpret_cast<TCopy>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    mDisplay = display;
    mWindow = info.info.x11.window;
    if (mCopy) WriteDbg("Display: frames that change a part of the window show only that part");
}

// A part from top 60 to bottom 100 in a drawable 480 high is copied from y = 380, 40 rows high.
void TSdlPartialPresent::Show(const TRect& part, int drawableHeight) const {
    if (!mCopy || part.left >= part.right || part.top >= part.bottom) return;
    // The copy counts rows from the bottom, as OpenGL does.
    mCopy(mDisplay, mWindow, part.left, drawableHeight - part.bottom, part.Width(), part.Height());
}

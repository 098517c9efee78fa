/*
 * Brings up an OpenGL context with no window or surface, going from display to config to current
 * context and stopping at the first step that fails, with its reason in mError. The display is
 * stored as soon as it is initialised, but the context only once it is current. The destructor
 * reads those two pointers to tell how far construction got.
 */
#include "support/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace kxtest {

GLContext::GLContext() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
        mError = "no eglGetPlatformDisplayEXT";
        return;
    }
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        mError = "no surfaceless EGL display";
        return;
    }
    mDisplay = display;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // With no matching config, count is 0 and the context is requested without one.
    EGLContext context = eglCreateContext(display, count ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        mError = "no OpenGL compatibility context";
        return;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // mContext is still null here, so the destructor would not destroy this context.
        eglDestroyContext(display, context);
        mError = "cannot make the context current";
        return;
    }
    mContext = context;
}

GLContext::~GLContext() {
    if (!mDisplay) return;
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mContext) eglDestroyContext(mDisplay, mContext);
    // The display stays initialised: terminating it unloads the driver, whose caches would
    // then be reported as leaks of an unknown module.
}

}  // namespace kxtest

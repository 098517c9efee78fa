// The benchmark's counters, loaded into a program with LD_PRELOAD so that the engine and
// LÖVE are measured by the same code from outside: every SDL_GL_SwapWindow counts a
// frame, and so does every glXCopySubBufferMESA fetched through SDL_GL_GetProcAddress (a
// frame shown in part, without a swap), every OpenGL draw call (glDrawArrays, glDrawElements, glDrawRangeElements,
// glBegin, glRecti: direct calls and those fetched through SDL_GL_GetProcAddress) counts a
// draw. Until a frame shows something other than black, the swapped frame is read back
// and looked at: the wall-clock time of the first frame with content is kept, and the
// black frames before it are counted. Every frame adds the pixels it shows: the part
// copied, or the whole drawable at a swap.
//
// The counters live in the file named by FH_COUNTERS (made by the first call), mapped
// shared, so the script reads them at any moment (bench/game_bench.sh):
//   uint64 frames, draws, first content (ns since the epoch, 0: none yet), black frames,
//   pixels shown
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;

struct Counters {
    volatile uint64_t frames, draws, firstContentNs, blackFrames, pixels;
};

static struct Counters* counters;
static struct Counters scratch;

static struct Counters* C(void) {
    if (counters) return counters;
    const char* path = getenv("FH_COUNTERS");
    int fd = path ? open(path, O_RDWR | O_CREAT, 0644) : -1;
    if (fd >= 0 && ftruncate(fd, sizeof(struct Counters)) == 0) {
        void* p = mmap(NULL, sizeof(struct Counters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) counters = p;
    }
    if (fd >= 0) close(fd);
    if (!counters) counters = &scratch;
    return counters;
}

static void* (*realGetProcAddress)(const char*);
static void* Real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        if (!realGetProcAddress) realGetProcAddress = dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
        if (realGetProcAddress) f = realGetProcAddress(name);
    }
    return f;
}

// --- Draw calls ---------------------------------------------------------------------------

static void (*realDrawArrays)(GLenum, GLint, GLsizei);
static void (*realDrawElements)(GLenum, GLsizei, GLenum, const void*);
static void (*realDrawRangeElements)(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*);
static void (*realBegin)(GLenum);
static void (*realRecti)(GLint, GLint, GLint, GLint);

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!realDrawArrays) realDrawArrays = Real("glDrawArrays");
    C()->draws++;
    realDrawArrays(mode, first, count);
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (!realDrawElements) realDrawElements = Real("glDrawElements");
    C()->draws++;
    realDrawElements(mode, count, type, indices);
}
void glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
    if (!realDrawRangeElements) realDrawRangeElements = Real("glDrawRangeElements");
    C()->draws++;
    realDrawRangeElements(mode, start, end, count, type, indices);
}
void glBegin(GLenum mode) {
    if (!realBegin) realBegin = Real("glBegin");
    C()->draws++;
    realBegin(mode);
}
void glRecti(GLint a, GLint b, GLint c, GLint d) {
    if (!realRecti) realRecti = Real("glRecti");
    C()->draws++;
    realRecti(a, b, c, d);
}

static void (*realCopySubBuffer)(void*, unsigned long, int, int, int, int);
static void CopySubBuffer(void* display, unsigned long drawable, int x, int y, int w, int h) {
    C()->frames++;
    if (w > 0 && h > 0) C()->pixels += (uint64_t)w * (uint64_t)h;
    realCopySubBuffer(display, drawable, x, y, w, h);
}

void* SDL_GL_GetProcAddress(const char* name) {
    if (!realGetProcAddress) realGetProcAddress = dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
    void* real = realGetProcAddress ? realGetProcAddress(name) : NULL;
    if (!real || !name) return real;
    if (!strcmp(name, "glDrawArrays")) { realDrawArrays = real; return (void*)glDrawArrays; }
    if (!strcmp(name, "glDrawElements")) { realDrawElements = real; return (void*)glDrawElements; }
    if (!strcmp(name, "glDrawRangeElements")) { realDrawRangeElements = real; return (void*)glDrawRangeElements; }
    if (!strcmp(name, "glBegin")) { realBegin = real; return (void*)glBegin; }
    if (!strcmp(name, "glRecti")) { realRecti = real; return (void*)glRecti; }
    if (!strcmp(name, "glXCopySubBufferMESA")) { realCopySubBuffer = real; return (void*)CopySubBuffer; }
    return real;
}

// --- Frames -------------------------------------------------------------------------------

#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#define GL_READ_BUFFER 0x0C02
#define GL_BACK 0x0405
#define GL_VIEWPORT 0x0BA2
#define GL_RGBA 0x1908
#define GL_UNSIGNED_BYTE 0x1401
#define GL_PACK_ALIGNMENT 0x0D05

// Whether the frame about to be shown (the window's back buffer) has a pixel brighter
// than near-black.
static int HasContent(void* window) {
    static void (*getIntegerv)(GLenum, GLint*);
    static void (*bindFramebuffer)(GLenum, GLuint);
    static void (*readBuffer)(GLenum);
    static void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    static void (*pixelStorei)(GLenum, GLint);
    static void (*getDrawableSize)(void*, int*, int*);
    if (!readPixels) {
        getIntegerv = Real("glGetIntegerv");
        bindFramebuffer = Real("glBindFramebuffer");
        readBuffer = Real("glReadBuffer");
        readPixels = Real("glReadPixels");
        pixelStorei = Real("glPixelStorei");
        getDrawableSize = dlsym(RTLD_NEXT, "SDL_GL_GetDrawableSize");
    }
    if (!getIntegerv || !bindFramebuffer || !readBuffer || !readPixels || !getDrawableSize) return 1;
    int w = 0, h = 0;
    getDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) return 0;
    GLint fb = 0, buffer = 0;
    getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &fb);
    getIntegerv(GL_READ_BUFFER, &buffer);
    bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    readBuffer(GL_BACK);
    unsigned char* px = malloc((size_t)w * h * 4);
    int found = 0;
    if (px) {
        pixelStorei(GL_PACK_ALIGNMENT, 4);
        readPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
        for (size_t i = 0; i < (size_t)w * h && !found; ++i)
            found = px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2] > 48;
        free(px);
    }
    bindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)fb);
    if (fb) readBuffer((GLenum)buffer);
    return found;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    static void (*drawableSize)(void*, int*, int*);
    if (!real) real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (!drawableSize) drawableSize = dlsym(RTLD_NEXT, "SDL_GL_GetDrawableSize");
    struct Counters* c = C();
    if (drawableSize) {
        int w = 0, h = 0;
        drawableSize(window, &w, &h);
        if (w > 0 && h > 0) c->pixels += (uint64_t)w * (uint64_t)h;
    }
    if (!c->firstContentNs) {
        if (HasContent(window)) {
            struct timespec t;
            clock_gettime(CLOCK_REALTIME, &t);
            c->firstContentNs = (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
        } else {
            c->blackFrames++;
        }
    }
    c->frames++;
    real(window);
}

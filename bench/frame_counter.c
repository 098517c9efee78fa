// The benchmark's counters, loaded into a program with LD_PRELOAD so that the engine and
// LÖVE are measured by the same code from outside: every SDL_GL_SwapWindow counts a
// frame, and so does every glXCopySubBufferMESA fetched through SDL_GL_GetProcAddress (a
// frame shown in part, without a swap), every OpenGL draw call (glDrawArrays, glDrawElements, glDrawRangeElements,
// glBegin, glRecti: direct calls and those fetched through SDL_GL_GetProcAddress) counts a
// draw. Every frame adds the pixels it shows: the part copied, or the whole drawable at a
// swap. (The launch to the first frame with content is measured from the X server's side,
// by bench/first_frame.c: nothing here reads a frame back.)
//
// The counters live in the file named by FH_COUNTERS (made by the first call), mapped
// shared, so the script reads them at any moment (bench/game_bench.sh):
//   uint64 frames, draws, pixels shown
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;

struct Counters {
    volatile uint64_t frames, draws, pixels;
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
    c->frames++;
    real(window);
}

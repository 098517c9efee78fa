/* Preloaded into the game (LD_PRELOAD) to see its first frames as the player does: every
 * buffer swap until the first one with content reads the frame back (the back buffer,
 * just before it is shown). Written to the file named by KX_FIRSTFRAME_OUT:
 *   first_swap_ms N       launch (KX_LAUNCH_NS, CLOCK_REALTIME in ns) to the first swap
 *   first_frame_black B   1 when the first frame shown was all black
 *   first_content_ms N    launch to the first frame that is not all black
 *   movie_libs_mapped B   1 when the web view's libraries were in the process by then
 *   shown_black B         1 when the window was first shown (SDL_ShowWindow) with nothing
 *                         but black in its back buffer: an empty window came up
 * and the first frame as KX_FIRSTFRAME_OUT.ppm. Build: cc -shared -fPIC -O2 -o x.so this.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*SwapFn)(void*);
typedef void (*ReadPixelsFn)(int, int, int, int, unsigned, unsigned, void*);
typedef void (*DrawableSizeFn)(void*, int*, int*);
typedef void* (*ProcAddressFn)(const char*);

static int gDone, gSwaps;

static double SinceLaunchMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const char* launch = getenv("KX_LAUNCH_NS");
    double start = launch ? atof(launch) : 0;
    return ((double)ts.tv_sec * 1e9 + ts.tv_nsec - start) / 1e6;
}

static int MovieLibsMapped(void) {
    FILE* maps = fopen("/proc/self/maps", "r");
    char line[1024];
    int found = 0;
    while (maps && !found && fgets(line, sizeof line, maps)) found = strstr(line, "libwebkit2gtk") != NULL;
    if (maps) fclose(maps);
    return found;
}

static void Note(const char* key, double value) {
    const char* out = getenv("KX_FIRSTFRAME_OUT");
    FILE* f = out ? fopen(out, "a") : NULL;
    if (!f) return;
    fprintf(f, "%s %.0f\n", key, value);
    fclose(f);
}

static void SavePpm(const unsigned char* rgba, int w, int h) {
    const char* out = getenv("KX_FIRSTFRAME_OUT");
    if (!out) return;
    char path[4096];
    snprintf(path, sizeof path, "%s.ppm", out);
    FILE* f = fopen(path, "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = h - 1; y >= 0; --y)  /* GL rows run from the bottom */
        for (int x = 0; x < w; ++x) fwrite(rgba + ((size_t)y * w + x) * 4, 1, 3, f);
    fclose(f);
}

/* Whether the current back buffer (w x h) holds anything but black; 0 without a context. */
static int BackBufferHasContent(void* window) {
    ProcAddressFn proc = (ProcAddressFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
    DrawableSizeFn size = (DrawableSizeFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
    void* (*current)(void) = (void* (*)(void))dlsym(RTLD_DEFAULT, "SDL_GL_GetCurrentContext");
    ReadPixelsFn readPixels = proc ? (ReadPixelsFn)proc("glReadPixels") : NULL;
    int w = 0, h = 0, content = 0;
    if (size) size(window, &w, &h);
    unsigned char* rgba = w > 0 && h > 0 ? calloc((size_t)w * h, 4) : NULL;
    if (rgba && readPixels && current && current()) {
        readPixels(0, 0, w, h, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, rgba);
        for (size_t i = 0; i < (size_t)w * h && !content; ++i)
            content = rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2] > 24;
    }
    free(rgba);
    return content;
}

void SDL_ShowWindow(void* window) {
    static SwapFn real;
    static int shown;
    if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_ShowWindow");
    if (!shown++) Note("shown_black", !BackBufferHasContent(window));
    real(window);
}

void SDL_GL_SwapWindow(void* window) {
    static SwapFn real;
    if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (!gDone) {
        ProcAddressFn proc = (ProcAddressFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
        DrawableSizeFn size = (DrawableSizeFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
        ReadPixelsFn readPixels = proc ? (ReadPixelsFn)proc("glReadPixels") : NULL;
        int w = 0, h = 0;
        if (size) size(window, &w, &h);
        unsigned char* rgba = w > 0 && h > 0 ? malloc((size_t)w * h * 4) : NULL;
        if (rgba && readPixels) {
            readPixels(0, 0, w, h, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, rgba);
            int content = 0;
            for (size_t i = 0; i < (size_t)w * h && !content; ++i)
                content = rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2] > 24;
            double ms = SinceLaunchMs();
            if (gSwaps++ == 0) {
                Note("first_swap_ms", ms);
                Note("first_frame_black", !content);
                SavePpm(rgba, w, h);
            }
            if (content) {
                Note("first_content_ms", ms);
                Note("movie_libs_mapped", MovieLibsMapped());
                gDone = 1;
            }
        }
        free(rgba);
    }
    real(window);
}

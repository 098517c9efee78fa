// A program's launch as the player sees it, measured from outside the program: from the
// moment the program starts (its execve) to the first frame with content that the X server
// shows in one of its windows. The same for any program: nothing is loaded into it.
//
//   first_frame OUT PROGRAM [ARGS...]
//
// This process becomes PROGRAM (its process id is the program's, as a shell's $! gives it);
// just before, a watcher is forked off. The watcher paints the root window black (so that a
// window shown before the program drew into it reads black, as an empty window does), follows
// every top-level window mapped from then on through the X server's damage reports and, each
// time one of them changed, reads the window back from the server: a frame with content is one
// with more than half of its pixels not black (red + green + blue over 48; the first screens
// measured fill their window). The program's start is taken just before its execve and given
// to it as KX_LAUNCH_NS (ns of CLOCK_REALTIME). Meanwhile the watcher samples the run queue
// (/proc/stat's procs_running, itself left out) every 20 ms. Once the frame came, OUT gets
//   <launch ms> <ms a window was shown empty before it> <mean run queue during the launch>
// (written whole, by a rename), "none ..." if the program ended first or none came in 2 min.
// Shown empty: from the first window's mapping to the frame with content (0 when the window
// came up with it).
// Build: cc -O2 -o first_frame first_frame.c -lX11 -lXdamage
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 64, kLimitMs = 120000, kSampleMs = 20 };

static int64_t NowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static int RunQueue(void) {
    FILE* f = fopen("/proc/stat", "r");
    char line[256];
    int n = 0;
    while (f && fgets(line, sizeof line, f))
        if (!strncmp(line, "procs_running ", 14)) n = atoi(line + 14) - 1;
    if (f) fclose(f);
    return n;
}

static int IgnoreXError(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;  // a window unmapped or gone between its report and its reading
}

// Whether the window, as the server shows it now, has content; -1 when it cannot be read.
static int HasContent(Display* dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0) return -1;
    XImage* img = XGetImage(dpy, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) return -1;
    unsigned long rm = img->red_mask, gm = img->green_mask, bm = img->blue_mask;
    int rs = __builtin_ctzl(rm ? rm : 1), gs = __builtin_ctzl(gm ? gm : 1), bs = __builtin_ctzl(bm ? bm : 1);
    long lit = 0;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            unsigned long p = img->bits_per_pixel == 32
                ? ((uint32_t*)(img->data + (size_t)y * img->bytes_per_line))[x]
                : XGetPixel(img, x, y);
            lit += ((p & rm) >> rs) + ((p & gm) >> gs) + ((p & bm) >> bs) > 48;
        }
    long all = (long)img->width * img->height;
    XDestroyImage(img);
    return lit * 2 > all;
}

static void Report(const char* out, const char* launch, const char* empty, double runq) {
    char tmp[4096];
    snprintf(tmp, sizeof tmp, "%s.tmp", out);
    FILE* f = fopen(tmp, "w");
    if (!f) return;
    fprintf(f, "%s %s %.1f\n", launch, empty, runq);
    fclose(f);
    rename(tmp, out);
}

static void Watch(Display* dpy, int damageEvent, pid_t program, int startPipe, const char* out) {
    int64_t start = 0;
    if (read(startPipe, &start, sizeof start) != sizeof start) _exit(1);  // the exec never came
    close(startPipe);
    XSetErrorHandler(IgnoreXError);
    Window windows[kMaxWindows];
    int count = 0, samples = 0;
    long runq = 0;
    int64_t nextSample = 0, mapped = 0;
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        int64_t now = NowNs();
        if (now >= nextSample) {
            runq += RunQueue();
            ++samples;
            nextSample = now + kSampleMs * 1000000LL;
        }
        if (now - start > kLimitMs * 1000000LL || kill(program, 0) != 0) break;
        if (!XPending(dpy)) {
            poll(&pfd, 1, kSampleMs);
            continue;
        }
        // Every report so far, then each changed window read once.
        Window changed[kMaxWindows];
        int nchanged = 0;
        int64_t shown = NowNs();
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            Window w = 0;
            if (ev.type == MapNotify && count < kMaxWindows) {
                w = ev.xmap.window;
                windows[count++] = w;
                XDamageCreate(dpy, w, XDamageReportNonEmpty);
                if (!mapped) mapped = shown;
            } else if (ev.type == damageEvent + XDamageNotify) {
                XDamageNotifyEvent* d = (XDamageNotifyEvent*)&ev;
                XDamageSubtract(dpy, d->damage, None, None);
                w = d->drawable;
            }
            int known = 0;
            for (int i = 0; i < count; ++i) known |= windows[i] == w;
            for (int i = 0; i < nchanged; ++i) known &= changed[i] != w;
            if (w && known && nchanged < kMaxWindows) changed[nchanged++] = w;
        }
        for (int i = 0; i < nchanged; ++i) {
            if (HasContent(dpy, changed[i]) != 1) continue;
            char ms[32], empty[32];
            snprintf(ms, sizeof ms, "%lld", (long long)((shown - start) / 1000000));
            snprintf(empty, sizeof empty, "%lld", (long long)((shown - (mapped ? mapped : shown)) / 1000000));
            Report(out, ms, empty, samples ? (double)runq / samples : 0);
            return;
        }
    }
    Report(out, "none", "none", samples ? (double)runq / samples : 0);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_frame OUT PROGRAM [ARGS...]\n");
        return 2;
    }
    unlink(argv[1]);
    Display* dpy = XOpenDisplay(NULL);
    int damageEvent, damageError;
    if (!dpy || !XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        fprintf(stderr, "first_frame: no X display with the damage extension\n");
        return 1;
    }
    Window root = DefaultRootWindow(dpy);
    XSetWindowBackground(dpy, root, BlackPixel(dpy, DefaultScreen(dpy)));
    XClearWindow(dpy, root);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return 1;
    pid_t program = getpid();
    pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        // The watcher, in a grandchild: the program never sees a child of its own.
        if (fork() == 0) {
            close(fds[1]);
            Watch(dpy, damageEvent, program, fds[0], argv[1]);
            _exit(0);
        }
        _exit(0);
    }
    waitpid(child, NULL, 0);
    close(fds[0]);
    int64_t start = NowNs();
    char value[32];
    snprintf(value, sizeof value, "%lld", (long long)start);
    setenv("KX_LAUNCH_NS", value, 1);
    if (write(fds[1], &start, sizeof start) != sizeof start) return 1;
    execvp(argv[2], argv + 2);
    fprintf(stderr, "first_frame: cannot start %s: %s\n", argv[2], strerror(errno));
    return 127;
}

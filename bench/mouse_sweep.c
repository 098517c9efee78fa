// Moves the pointer back and forth along a line of a window, 50 moves a second, until it is
// killed: one process for all the moves (a program started for each move costs more than
// the move, and is slow to start on a busy machine). bench/game_bench.sh builds and runs it.
//   mouse_sweep WINDOW-ID Y X-FROM X-TO
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: mouse_sweep WINDOW-ID Y X-FROM X-TO\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "mouse_sweep: no display\n");
        return 1;
    }
    const Window w = (Window)strtoul(argv[1], NULL, 0);
    const int y = atoi(argv[2]), from = atoi(argv[3]), to = atoi(argv[4]);
    const struct timespec pause = {0, 20 * 1000 * 1000};
    int x = from, step = from < to ? 10 : -10;
    for (;;) {
        XWarpPointer(d, None, w, 0, 0, 0, 0, x, y);
        XFlush(d);
        nanosleep(&pause, NULL);
        x += step;
        if ((step > 0 && x > (from < to ? to : from)) || (step < 0 && x < (from < to ? from : to))) {
            step = -step;
            x += 2 * step;
        }
    }
}

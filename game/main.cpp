// Fernhollow: the program. Stores the game's fixed configuration, then hands the game's
// Main to the engine, which runs it and tears everything down when it returns.

#include "core/platform/kestrelixexec.h"
#include "game/shell/mainloop.h"

int main(int argc, char** argv) {
    FernhollowInit();
    return KestrelixExec(argc, argv, Main, false);
}

// Fernhollow: the program. Answers --help and --version, stores the game's fixed
// configuration, makes sure it is the only copy running on this player folder, then hands the
// game's Main to the engine, which runs it and tears everything down when it returns.

#include "core/platform/kestrelixexec.h"
#include "game/shell/instancelock.h"
#include "game/shell/mainloop.h"
#include "game/shell/usage.h"

int main(int argc, char** argv) {
    if (AnswerInfoSwitch(argc, argv, stdout)) return 0;
    FernhollowInit();
    InstanceLock lock;
    if (!TakeInstanceLock(lock)) return 1;
    return KestrelixExec(argc, argv, Main, false);
}

#include "game/shell/windowtypes.h"
#include "core/window/windowmanager.h"

void RegisterShellWindowTypes(TWindowManager& wm) {
    (void)wm;
}

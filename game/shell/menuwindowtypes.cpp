#include "game/shell/windowtypes.h"
#include "core/window/windowmanager.h"

void RegisterMenuWindowTypes(TWindowManager& wm) {
    (void)wm;
}

#include "game/shell/windowtypes.h"
#include "core/window/windowmanager.h"

void RegisterMiniGameWindowTypes(TWindowManager& wm) {
    (void)wm;
}

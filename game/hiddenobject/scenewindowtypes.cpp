#include "game/shell/windowtypes.h"
#include "core/window/windowmanager.h"

void RegisterSceneWindowTypes(TWindowManager& wm) {
    (void)wm;
}

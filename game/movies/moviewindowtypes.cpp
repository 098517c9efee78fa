#include "game/shell/windowtypes.h"
#include "core/window/windowmanager.h"

void RegisterMovieWindowTypes(TWindowManager& wm) {
    (void)wm;
}

#include "game/shell/windowtypes.h"

// The order matters where a game class takes over an engine type name ("Slider",
// "TextEdit"): a later registration of a name replaces an earlier one.
void RegisterGameWindowTypes(TWindowManager& wm) {
    RegisterSceneWindowTypes(wm);
    RegisterMenuWindowTypes(wm);
    RegisterMiniGameWindowTypes(wm);
    RegisterShellWindowTypes(wm);
    RegisterMovieWindowTypes(wm);
}

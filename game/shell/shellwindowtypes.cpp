/*
 * Maps two type names to their class ids, so scripts can create these windows.
 */
#include "core/window/windowmanager.h"
#include "game/shell/backdrop.h"
#include "game/shell/debugwindow.h"
#include "game/shell/windowtypes.h"

void RegisterShellWindowTypes(TWindowManager& wm) {
    wm.AddWindowType("DebugWindow", DebugWindow::ClassId());
    wm.AddWindowType("Backdrop", Backdrop::ClassId());
}

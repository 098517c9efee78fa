#include "core/platform/flashhost.h"
#include "core/window/windowmanager.h"
#include "game/movies/flashcontainer.h"
#include "game/movies/xsellwindow.h"
#include "game/shell/windowtypes.h"

namespace {
// The engine registers "XSellWindow" itself whenever a window script is attached; it learns
// the class from here, before the game makes its window manager.
const bool kCrossSellKnown = [] {
    SetCrossSellWindowClass(TXSellWindow::ClassId());
    return true;
}();
}  // namespace

void RegisterMovieWindowTypes(TWindowManager& wm) {
    (void)kCrossSellKnown;
    SetCrossSellWindowClass(TXSellWindow::ClassId());
    wm.AddWindowType("XSellWindow", TXSellWindow::ClassId());
    wm.AddWindowType("FlashContainer", FlashContainer::ClassId());
}

#include "game/minigames/minigameframe.h"

#include "core/window/window.h"

void ShowChild(TWindow* window, const char* name, bool show) {
    TWindow* child = window ? window->GetChildWindow(name, -1) : nullptr;
    if (!child) return;
    uint32_t flags = child->GetFlags();
    child->SetFlags(show ? flags | TWindow::kWindowEnabled : flags & ~uint32_t(TWindow::kWindowEnabled));
}

void ShowChildren(TWindow* window, std::initializer_list<const char*> names, bool show) {
    for (const char* name : names) ShowChild(window, name, show);
}

// Until the score keeper and the game flow are on hand these answer for a fresh game.
namespace {
int gHints = 0;
}
int MiniGameHintCount() { return gHints; }
void SetMiniGameHintCount(int count) { gHints = count; }
bool MiniGameUntimed() { return false; }
int MiniGameInstanceIndex() { return 1; }
bool MiniGameDeveloperMode() { return false; }

/*
 * Switches script-made buttons by name and passes the mini-games' questions about hints, timing
 * and game flow to the singletons that hold the answers, so the screens need not include those
 * classes.
 */
#include "game/minigames/minigameframe.h"

#include "core/window/modalwindow.h"
#include "core/window/window.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/scoremanager.h"

void ShowChild(TWindow* window, const char* name, bool show) {
    if (!window) return;
    // The screen's buttons are made by its script beside the game's window or inside it.
    TWindow* child = window->GetChildWindow(name, -1);
    TWindow* modal = window->FindParentModal();
    // The window's own child wins; the modal parent is searched only when there is none.
    if (!child && modal) child = modal->GetChildWindow(name, -1);
    if (!child) return;
    uint32_t flags = child->GetFlags();
    // Only the enabled bit changes, so the child's other flags survive repeated calls.
    child->SetFlags(show ? flags | TWindow::kWindowEnabled : flags & ~uint32_t(TWindow::kWindowEnabled));
}

void ShowChildren(TWindow* window, std::initializer_list<const char*> names, bool show) {
    for (const char* name : names) ShowChild(window, name, show);
}

int MiniGameHintCount() { return ScoreManager::GetScoreMgr()->GetHintCount(); }
void SetMiniGameHintCount(int count) { ScoreManager::GetScoreMgr()->SetHintCount(count); }
bool MiniGameUntimed() { return SavableGameData::GetInstance()->GetTimelessMode(); }
int MiniGameInstanceIndex() {
    LevelSelector* flow = LevelSelector::GetInstance();
    // A negative current level means no instance index is asked for, and 1 is used.
    return flow->GetCurrentLevel() < 0 ? 1 : flow->GetGameInstanceIndex();
}
bool MiniGameDeveloperMode() { return LevelSelector::GetInstance()->IsDeveloperMode(); }

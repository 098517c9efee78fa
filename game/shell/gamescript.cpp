/*
 * Reaches the window manager's script and modal windows for callers that hold neither, and copes
 * with a manager that does not exist yet.
 */
#include "game/shell/gamescript.h"

#include "core/foundation/debug.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

bool RunGameLua(str line) {
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    if (!script) {
        WriteDbg("No window script for: %s", line.c_str());
        return false;
    }
    // DoLuaString returns 0 on success, which becomes true here.
    return script->DoLuaString(line, -1, 0) == 0;
}

str TopModalName() {
    TWindowManager* wm = TWindowManager::GetInstance();
    TModalWindow* top = wm ? wm->GetTopModalWindow() : nullptr;
    return top ? top->GetName() : str();
}

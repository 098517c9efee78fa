#include "core/foundation/debug.h"
#include "core/script/lpcd.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/minigames/concentration.h"
#include "game/minigames/mastermind.h"
#include "game/minigames/simon.h"
#include "game/shell/windowtypes.h"

namespace {
// Lua: a line in the debug log from the mini-games' scripts (their dialogs say when they
// open, which the whole-program checks wait for).
void MiniGameLog(str text) { WriteDbg("mini-game: %s", text.c_str()); }
}  // namespace

void RegisterMiniGameWindowTypes(TWindowManager& wm) {
    RegisterMastermind(wm);
    RegisterSimon(wm);
    RegisterConcentration(wm);
    if (TWindowScript* script = wm.GetScript()) LPCD::Register(script->GetLuaState(), "MiniGameLog", &MiniGameLog);
}

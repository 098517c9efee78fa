#include "core/window/windowmanager.h"
#include "game/minigames/concentration.h"
#include "game/minigames/mastermind.h"
#include "game/minigames/simon.h"
#include "game/shell/windowtypes.h"

void RegisterMiniGameWindowTypes(TWindowManager& wm) {
    RegisterMastermind(wm);
    RegisterSimon(wm);
    RegisterConcentration(wm);
}

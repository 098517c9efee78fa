/*
 * Ties the window type name "GameWindow" to the hidden-object game's class.
 */
#include "core/window/windowmanager.h"
#include "game/hiddenobject/hiddenobjectgame.h"
#include "game/shell/windowtypes.h"

void RegisterSceneWindowTypes(TWindowManager& wm) { wm.AddWindowType("GameWindow", HiddenObjectGame::ClassId()); }

#pragma once
// One-line Lua texts sent from compiled code to the window scripts ("SendGameMessage('quit');",
// "DoModal('...');"). They run in the window manager's script through DoLuaString, which
// hands them to the main coroutine while it waits for a message; a line that fails is
// reported in the debug log and otherwise ignored.

#include "core/foundation/str.h"

// Runs the line in the window manager's script; false when there is no script or the
// line failed.
bool RunGameLua(str line);
// The name of the top modal window, empty when there is none.
str TopModalName();

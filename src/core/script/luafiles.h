#pragma once
// Script files are read through the virtual files, never by operating-system path. These
// replace the Lua library's file loading: the chunk loader, the globals dofile and
// loadfile, and a require that searches the patterns of the global LUA_PATH.

#include "lua.hpp"

// As luaL_loadfile, for a virtual name: pushes the compiled chunk (0) or an error message
// (LUA_ERRFILE when the file cannot be read, LUA_ERRSYNTAX when it does not compile). A
// first line starting with '#' is skipped. Precompiled chunks are refused: a file is
// something a player can replace, and the Lua loader does not check compiled code.
int kxLoadFile(lua_State* L, const char* name);

// Installs dofile, loadfile and require in the state's globals.
void kxOpenFileFunctions(lua_State* L);

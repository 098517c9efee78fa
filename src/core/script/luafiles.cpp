/*
 * Gives scripts dofile, loadfile and require on top of one chunk loader that reads through TFile.
 * kxLoadFile leaves exactly one value on the stack, the chunk or an error message, and its callers
 * build on that: dofile and require raise the message as an error, while loadfile returns it after
 * a nil. Require also keeps results in _LOADED and looks there before it searches.
 */
#include "core/script/luafiles.h"

#include <string>

#include "core/foundation/str.h"
#include "core/platform/file.h"

namespace {

int DoFile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    // Extra arguments are dropped so that everything above slot 1 after the call is a result of
    // the chunk.
    lua_settop(L, 1);
    if (kxLoadFile(L, name) != 0) lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

int LoadFile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    if (kxLoadFile(L, name) == 0) return 1;
    lua_pushnil(L);
    // Moves the nil below the message, so the script receives nil, message.
    lua_insert(L, -2);
    return 2;
}

// The package table of loaded modules, kept as the global _LOADED.
void PushLoaded(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "_LOADED");
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, "_LOADED");
}

// require(name): runs the first file that a pattern of LUA_PATH names (";" separates the
// patterns, "?" stands for the name) once, and remembers its result in _LOADED.
int Require(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    PushLoaded(L);  // 2
    lua_getfield(L, 2, name);
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    lua_getfield(L, LUA_GLOBALSINDEX, "LUA_PATH");
    str path = lua_type(L, -1) == LUA_TSTRING ? str(lua_tostring(L, -1)) : str("?");
    lua_pop(L, 1);
    str found;
    // With the path "?;lib/?.lua" and the name "a" this tries "a", then "lib/a.lua". An empty
    // piece, as after a trailing ";", is skipped.
    for (unsigned start = 0; start <= path.length();) {
        int end = path.find(';', 0, start);
        unsigned stop = end < 0 ? path.length() : static_cast<unsigned>(end);
        str candidate = path.substr(start, static_cast<int>(stop - start));
        candidate.replace("?", name, str::kReplaceAll);
        if (!candidate.empty() && TFile::Exists(candidate)) {
            found = candidate;
            break;
        }
        start = stop + 1;
    }
    if (found.empty()) return luaL_error(L, "could not load package `%s' from path `%s'", name, path.c_str());
    if (kxLoadFile(L, found.c_str()) != 0) lua_error(L);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    // A nil cannot be stored as a table entry, so true stands in for it and the next require finds
    // the module loaded.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}
}  // namespace

int kxLoadFile(lua_State* L, const char* name) {
    std::string bytes;
    if (!TFile::ReadAll(name, &bytes)) {
        lua_pushfstring(L, "cannot open %s", name);
        return LUA_ERRFILE;
    }
    size_t start = 0;
    if (!bytes.empty() && bytes[0] == '#') {
        while (start < bytes.size() && bytes[start] != '\n') ++start;  // keep the line end: line numbers stay
    }
    // The loader takes anything starting with the signature's first byte as compiled.
    if (start < bytes.size() && bytes[start] == LUA_SIGNATURE[0]) {
        lua_pushfstring(L, "cannot load %s: precompiled chunks are not loaded from files", name);
        return LUA_ERRFILE;
    }
    // The "@" tells Lua that the chunk name is a file name, which error messages then show with
    // the line.
    str chunkName = str("@") + name;
    return luaL_loadbuffer(L, bytes.data() + start, bytes.size() - start, chunkName.c_str());
}

void kxOpenFileFunctions(lua_State* L) {
    lua_pushcfunction(L, DoFile);
    lua_setfield(L, LUA_GLOBALSINDEX, "dofile");
    lua_pushcfunction(L, LoadFile);
    lua_setfield(L, LUA_GLOBALSINDEX, "loadfile");
    lua_pushcfunction(L, Require);
    lua_setfield(L, LUA_GLOBALSINDEX, "require");
}

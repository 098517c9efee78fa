/*
 * Adds pointer boxes, a table length and a record of the main state to the Lua interface. Boxes
 * share one marker table as their environment; making a box sets it and testing a box compares
 * against it. The marker and the main state lie in the registry, which all threads of a state
 * share.
 */
#include "core/script/luahelpers.h"

namespace {
// Registry keys: the addresses of these objects, pushed as light userdata.
const char kBoxMarkerKey = 0;
// Both keys hold the same value; their distinct addresses tell them apart.
const char kMainStateKey = 0;

void PushKey(lua_State* L, const char* key) { lua_pushlightuserdata(L, const_cast<char*>(key)); }

// Pushes the table that marks boxes, creating it on first use.
void PushBoxMarker(lua_State* L) {
    PushKey(L, &kBoxMarkerKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    PushKey(L, &kBoxMarkerKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}
}  // namespace

void lua_newuserdatabox(lua_State* L, void* p) {
    void** block = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *block = p;
    PushBoxMarker(L);
    lua_setfenv(L, -2);
}

bool lua_isuserdatabox(lua_State* L, int idx) {
    // Made absolute first, because the pushes below would shift a negative index.
    idx = kxAbsIndex(L, idx);
    if (lua_type(L, idx) != LUA_TUSERDATA) return false;
    lua_getfenv(L, idx);
    PushBoxMarker(L);
    bool box = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return box;
}

void* lua_touserdatabox(lua_State* L, int idx) {
    void* block = lua_touserdata(L, idx);
    if (block && lua_isuserdatabox(L, idx)) return *static_cast<void**>(block);
    return block;
}

int lua_getn(lua_State* L, int idx) {
    idx = kxAbsIndex(L, idx);
    if (!lua_istable(L, idx)) return 0;
    lua_pushliteral(L, "n");
    lua_rawget(L, idx);
    if (lua_type(L, -1) == LUA_TNUMBER) {
        int n = LuaNumberTo<int>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return n;
    }
    lua_pop(L, 1);
    double largest = 0;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        // Keys 1, 2 and 5 give 5. The type test keeps a string key such as "7" from counting as a
        // number.
        if (lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) > largest) largest = lua_tonumber(L, -2);
        // Removes the value but leaves the key, which lua_next needs to go on.
        lua_pop(L, 1);
    }
    return LuaNumberTo<int>(largest);
}

lua_State* kxMainState(lua_State* L) {
    PushKey(L, &kMainStateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_State* main = static_cast<lua_State*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return main ? main : L;
}

void kxSetMainState(lua_State* L) {
    PushKey(L, &kMainStateKey);
    lua_pushlightuserdata(L, L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

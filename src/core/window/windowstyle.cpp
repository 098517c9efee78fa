#include "core/window/windowstyle.h"

#include <algorithm>
#include <vector>

#include "core/foundation/debug.h"
#include "core/script/luafunction.h"
#include "core/script/luahelpers.h"
#include "core/script/luatable.h"
#include "core/script/script.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

namespace {
lua_State* ScriptState() {
    TWindowManager* wm = TWindowManager::GetInstance();
    TWindowScript* script = wm ? wm->GetScript() : nullptr;
    return script ? script->GetLuaState() : nullptr;
}

// Looks the key up in the table on top of the stack (raw: reading a style runs no script
// code). Leaves the value on top and returns true, or leaves the stack as it was.
bool RawField(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}
}  // namespace

lua_State* TWindowStyle::Push(const char* key) const {
    lua_State* L = table ? table->GetState() : ScriptState();
    if (!L || !lua_checkstack(L, 4)) return nullptr;
    int top = lua_gettop(L);
    if (table) table->Push(L);
    else lua_pushnil(L);
    if (!lua_istable(L, -1)) {
        // A style whose table is gone reads the globals.
        lua_pop(L, 1);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    if (RawField(L, key)) {
        lua_remove(L, -2);
        return L;
    }
    std::vector<const void*> seen{lua_topointer(L, -1)};
    lua_pushliteral(L, "gCurrentDefaultStyle");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_remove(L, -2);
    while (lua_istable(L, -1)) {
        const void* p = lua_topointer(L, -1);
        if (std::find(seen.begin(), seen.end(), p) != seen.end()) break;  // a looping chain
        seen.push_back(p);
        if (RawField(L, key)) {
            lua_remove(L, -2);
            return L;
        }
        lua_pushliteral(L, "parent");
        lua_rawget(L, -2);
        lua_remove(L, -2);
    }
    lua_settop(L, top);
    return nullptr;
}

double TWindowStyle::GetNumber(str key, double defaultValue) const {
    lua_State* L = Push(key.c_str());
    if (!L) return defaultValue;
    double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

int TWindowStyle::GetInt(str key, int defaultValue) const {
    return LuaNumberTo<int>(GetNumber(key, defaultValue));
}

template <class T>
T TWindowStyle::Read(const str& key, T defaultValue, T (TScript::*pop)()) const {
    lua_State* L = Push(key.c_str());
    if (!L) return defaultValue;
    if (TScript* script = TScript::FromState(L)) return (script->*pop)();
    lua_pop(L, 1);
    return defaultValue;
}

str TWindowStyle::GetString(str key, str defaultValue) const { return Read(key, defaultValue, &TScript::PopString); }

TColor TWindowStyle::GetColor(str key, TColor defaultValue) const { return Read(key, defaultValue, &TScript::PopColor); }

bool TWindowStyle::GetBool(str key, bool defaultValue) const {
    lua_State* L = Push(key.c_str());
    if (!L) return defaultValue;
    bool value = false;
    switch (int type = lua_type(L, -1)) {
    case LUA_TBOOLEAN:
        value = lua_toboolean(L, -1) != 0;
        break;
    case LUA_TNUMBER:
        value = lua_tonumber(L, -1) != 0;  // NaN counts as true
        break;
    case LUA_TSTRING:
        WriteDbg("PopBool used on lua string %s", lua_tostring(L, -1));
        break;
    default:
        WriteDbg("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", type);
        break;
    }
    lua_pop(L, 1);
    return value;
}

TLuaTable* TWindowStyle::GetTable(str key) const {
    lua_State* L = Push(key.c_str());
    return L ? new TLuaTable(L) : nullptr;
}

TLuaFunction* TWindowStyle::GetFunction(str key) const {
    lua_State* L = Push(key.c_str());
    return L ? new TLuaFunction(L) : nullptr;
}

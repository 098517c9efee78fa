/*
 * Reads the entries of a Lua table by numeric key for engine code. The typed getters go through
 * PushValue, which leaves one value on the stack or none, and they take that value off again.
 * GetColor builds on GetTable and GetNumber, while DeferDelete passes a reference on to the
 * TScript of its state.
 */
#include "core/script/luatable.h"

#include "core/script/script.h"

bool TLuaTable::PushValue(double key) const {
    lua_State* L = mState;
    if (!lua_checkstack(L, 3)) return false;
    Push();
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pushnumber(L, key);
    lua_rawget(L, -2);
    // Taking the table out from under the entry leaves a single value for the caller to pop.
    lua_remove(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

double TLuaTable::GetNumber(double key, double defaultValue) const {
    if (!PushValue(key)) return defaultValue;
    double v = lua_tonumber(mState, -1);
    lua_pop(mState, 1);
    return v;
}

str TLuaTable::GetString(double key, str defaultValue) const {
    if (!PushValue(key)) return defaultValue;
    size_t n = 0;
    const char* text = lua_tolstring(mState, -1, &n);
    str result = text ? str(text, n) : str();
    lua_pop(mState, 1);
    return result;
}

TLuaTable* TLuaTable::GetTable(double key) const {
    if (!PushValue(key)) return nullptr;
    if (!lua_istable(mState, -1)) {
        lua_pop(mState, 1);
        return nullptr;
    }
    // The constructor takes the sub-table off the stack, so nothing is left to pop.
    return new TLuaTable(mState);
}

TColor TLuaTable::GetColor(double key, const TColor& defaultValue) const {
    TLuaTable* sub = GetTable(key);
    if (!sub) return defaultValue;
    // A sub-table {0.5} with the default (1, 1, 1, 1) gives (0.5, 1, 1, 1).
    TColor c(static_cast<float>(sub->GetNumber(1, defaultValue.r)), static_cast<float>(sub->GetNumber(2, defaultValue.g)),
             static_cast<float>(sub->GetNumber(3, defaultValue.b)), static_cast<float>(sub->GetNumber(4, defaultValue.a)));
    delete sub;
    return c;
}

bool TLuaTable::DeferDelete(TLuaTable* table) {
    if (!table) return true;
    TScript* script = TScript::FromState(table->GetState());
    if (!script) return false;
    script->DeferDeleteTable(table);
    return true;
}

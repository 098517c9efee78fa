/*
 * Converts single values between C++ and Lua for the bound closures. The header's Call picks a Get
 * overload by parameter type for each stack position, runs the function, then picks a Push
 * overload for its result. Table arguments are wrapped in TableArg, whose destructor gives up the
 * reference once the call is over.
 */
#include "core/script/lpcd.h"

#include "core/foundation/debug.h"
#include "core/foundation/message.h"
#include "core/script/luamessage.h"
#include "core/script/luatable.h"

namespace LPCD {

// Passing the length keeps a text with zero bytes inside whole.
void Push(lua_State* L, str value) { lua_pushlstring(L, value.c_str(), value.length()); }
void Push(lua_State* L, const char* value) { lua_pushstring(L, value ? value : ""); }
void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
void Push(lua_State* L, int value) { lua_pushnumber(L, value); }
void Push(lua_State* L, unsigned int value) { lua_pushnumber(L, value); }
void Push(lua_State* L, float value) { lua_pushnumber(L, value); }
void Push(lua_State* L, double value) { lua_pushnumber(L, value); }

void Push(lua_State* L, TMessage* message) {
    if (!message) {
        lua_pushnil(L);
        return;
    }
    lua_newuserdatabox(L, message);
    PushMessageMetatable(L);
    lua_setmetatable(L, -2);
}

str Get(TypeWrapper<str>, lua_State* L, int index) {
    size_t n = 0;
    const char* text = lua_tolstring(L, index, &n);
    return text ? str(text, n) : str();
}

const char* Get(TypeWrapper<const char*>, lua_State* L, int index) {
    // The characters belong to the Lua string, so the pointer holds only while that value stays
    // alive, as an argument does during its call.
    const char* text = lua_tostring(L, index);
    return text ? text : "";
}

bool Get(TypeWrapper<bool>, lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
float Get(TypeWrapper<float>, lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }
double Get(TypeWrapper<double>, lua_State* L, int index) { return lua_tonumber(L, index); }

TLuaTable* Get(TypeWrapper<TLuaTable*>, lua_State* L, int index) {
    // The constructor receives just the state, so the value is first copied to the top of the
    // stack.
    lua_pushvalue(L, index);
    return new TLuaTable(L);
}

TableArg::~TableArg() {
    // A state that no script owns has nobody to defer to: the reference ends with the call.
    if (!TLuaTable::DeferDelete(mTable)) delete mTable;
}

TMessage* Get(TypeWrapper<TMessage*>, lua_State* L, int index) {
    // Tested first, so a missing argument gives null without a debug line.
    if (lua_isnoneornil(L, index)) return nullptr;
    if (!IsMessageValue(L, index)) {
        WriteDbg("LPCD: expected a message, got a %s value", luaL_typename(L, index));
        return nullptr;
    }
    return static_cast<TMessage*>(lua_touserdatabox(L, index));
}

}  // namespace LPCD

/*
 * Wraps an engine message in a Lua userdata box that owns it. One metatable per Lua state marks
 * such boxes: PushMessageMetatable builds it on first use, IsMessageValue recognises a box by
 * comparing metatables, and its two handlers delete the message on collection and answer field
 * reads.
 */
#include "core/script/luamessage.h"

#include <cstring>

#include "core/foundation/message.h"
#include "core/script/lpcd.h"

const char* const kMessageMetatable = "kxMessageMetatable";

namespace {
// __gc: deletes the message once and empties the box.
int CollectMessage(lua_State* L) {
    if (!IsMessageValue(L, 1)) return 0;
    void** block = static_cast<void**>(lua_touserdata(L, 1));
    TMessage* message = static_cast<TMessage*>(*block);
    *block = nullptr;
    DeleteMessage(message);
    return 0;
}
}  // namespace

void PushMessageMetatable(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kMessageMetatable);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, CollectMessage);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, IndexMessage);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kMessageMetatable);
}

bool IsMessageValue(lua_State* L, int index) {
    // A relative index such as -1 would point at something else after the pushes below.
    index = kxAbsIndex(L, index);
    if (!lua_isuserdatabox(L, index) || !lua_getmetatable(L, index)) return false;
    lua_getfield(L, LUA_REGISTRYINDEX, kMessageMetatable);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

void DeleteMessage(TMessage* message) { delete message; }

int IndexMessage(lua_State* L) {
    TMessage* message = LPCD::Get(LPCD::TypeWrapper<TMessage*>(), L, 1);
    if (!message) return 0;
    // The type is tested first because lua_tostring would turn a numeric key into a string in
    // place; such a key ends as nil.
    const char* field = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
    if (strcmp(field, "type") == 0) {
        lua_pushnumber(L, message->mType);
    } else if (strcmp(field, "name") == 0) {
        LPCD::Push(L, message->mName);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

#include "core/script/luaobjectwrapper.h"

#include "core/script/luahelpers.h"

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : mState(kxMainState(L)) {
    // The value may sit on a coroutine's thread; the registry is shared by all threads,
    // but only the main state outlives them.
    lua_pushlightuserdata(L, this);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
    lua_pushlightuserdata(mState, this);
    lua_pushnil(mState);
    lua_rawset(mState, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push(lua_State* L) const {
    if (!lua_checkstack(L, 2)) return;
    lua_pushlightuserdata(L, const_cast<TLuaObjectWrapper*>(this));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

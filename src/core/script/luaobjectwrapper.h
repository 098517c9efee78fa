#pragma once
// TLuaObjectWrapper: keeps one Lua value alive in the registry for as long as the engine
// object lives. The registry key is the wrapper's own address, so two wrappers never
// share an entry. The value is taken from the top of the stack (and popped) on
// construction and released on destruction.

#include "lua.hpp"

class TLuaObjectWrapper {
public:
    explicit TLuaObjectWrapper(lua_State* L);
    virtual ~TLuaObjectWrapper();
    TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
    TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

    // Pushes the value on its own state, or on any thread of that state.
    void Push() const { Push(mState); }
    void Push(lua_State* L) const;
    // The main state the value lives in (never a coroutine's thread).
    lua_State* GetState() const { return mState; }

protected:
    lua_State* mState;
};

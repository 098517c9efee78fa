#pragma once
// TLuaFunction: a reference that keeps a Lua function alive; push it to call it.

#include "core/script/luaobjectwrapper.h"

class TLuaFunction : public TLuaObjectWrapper {
public:
    using TLuaObjectWrapper::TLuaObjectWrapper;
};

#pragma once
// The Lua side of TMessage: a box holding the message, with the metatable kept in the
// registry under "kxMessageMetatable". The value owns the message: collecting it deletes
// the message. Reading field "type" gives the kind, "name" the name, anything else nil.

#include "lua.hpp"

class TMessage;

extern const char* const kMessageMetatable;

// Pushes the message metatable, creating it on first use.
void PushMessageMetatable(lua_State* L);
// True when the value at index is a message value.
bool IsMessageValue(lua_State* L, int index);

// The metatable's operations: the collector's deletion and field reading.
void DeleteMessage(TMessage* message);
int IndexMessage(lua_State* L);

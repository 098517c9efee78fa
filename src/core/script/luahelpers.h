#pragma once
// Small additions to the Lua C interface that the engine's scripted parts share.
//
// Boxes: a box is a full userdata that holds one pointer. Boxes are marked by their
// environment table (a marker kept in the registry), so the mark survives whatever
// metatable the owner gives the box afterwards (messages, particle members).

#include <cmath>
#include <limits>

#include "lua.hpp"

// Pushes a new box holding p.
void lua_newuserdatabox(lua_State* L, void* p);
// True when the value at idx is a box.
bool lua_isuserdatabox(lua_State* L, int idx);
// The pointer of a value: the held pointer for a box, the memory block for any other full
// userdata, the pointer itself for a light userdata, null for anything else.
void* lua_touserdatabox(lua_State* L, int idx);

// The length of the table at idx: its field "n" when that is a number (truncated), else
// the largest numeric key with a value (array part and hash part alike), 0 for none or
// for a value that is not a table.
int lua_getn(lua_State* L, int idx);

// The state that created L's registry (a thread's main state); L itself when none was
// recorded. References that outlive a call must live on this state, since a coroutine's
// thread may be collected.
lua_State* kxMainState(lua_State* L);
// Records L as the main state of its registry.
void kxSetMainState(lua_State* L);

// An index that stays valid while values are pushed.
inline int kxAbsIndex(lua_State* L, int idx) {
    return (idx < 0 && idx > LUA_REGISTRYINDEX) ? lua_gettop(L) + idx + 1 : idx;
}

// A Lua number as an integer type: truncated toward zero, clamped to the type's range,
// NaN as 0 (a plain cast of an out-of-range double is undefined).
template <class T>
T LuaNumberTo(double v) {
    if (std::isnan(v)) return T(0);
    v = std::trunc(v);
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (v <= lo) return std::numeric_limits<T>::lowest();
    if (v >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

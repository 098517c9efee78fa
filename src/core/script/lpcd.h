#pragma once
// The binding of engine functions to Lua globals. A bound global is a C closure whose one
// upvalue is a record of the function (and, for a member function, of its object); a call
// from Lua converts the arguments from stack positions 1, 2, ... (extra ones ignored,
// missing ones read as nil), calls the function and pushes its result.
//
//   parameter        taken from the Lua value
//   str, const char* its text; nil (or anything without text) gives ""
//   integer types    its number truncated toward zero, clamped to the type's range
//   float, double    its number (nil gives 0)
//   bool             Lua truth: only nil and false are false
//   TLuaTable*       a new reference, valid until the script's next call or resume
//                    after the bound call returns
//   TMessage*        the message of a message value; null for nil or any other value
//   lua_State*       the calling state; an int result is then the number of results
//
// Registering a name again replaces the earlier binding.

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/foundation/str.h"
#include "core/script/luahelpers.h"

class TLuaTable;
class TMessage;

namespace LPCD {

template <class T>
struct TypeWrapper {};

void Push(lua_State* L, str value);
void Push(lua_State* L, const char* value);
void Push(lua_State* L, bool value);
void Push(lua_State* L, int value);
void Push(lua_State* L, unsigned int value);
void Push(lua_State* L, float value);
void Push(lua_State* L, double value);
// Pushes a new message value that owns the message (nil for null): collecting the value
// deletes the message.
void Push(lua_State* L, TMessage* message);

str Get(TypeWrapper<str>, lua_State* L, int index);
const char* Get(TypeWrapper<const char*>, lua_State* L, int index);
bool Get(TypeWrapper<bool>, lua_State* L, int index);
float Get(TypeWrapper<float>, lua_State* L, int index);
double Get(TypeWrapper<double>, lua_State* L, int index);
// A new reference to (a copy of) the value, owned by the caller.
TLuaTable* Get(TypeWrapper<TLuaTable*>, lua_State* L, int index);
// Null for nil and for any value that is not a message (a message value is a box with the
// message metatable); the latter with a debug line.
TMessage* Get(TypeWrapper<TMessage*>, lua_State* L, int index);
inline lua_State* Get(TypeWrapper<lua_State*>, lua_State* L, int) { return L; }
template <class T>
    requires std::is_integral_v<T>
T Get(TypeWrapper<T>, lua_State* L, int index) {
    return LuaNumberTo<T>(lua_tonumber(L, index));
}

// A function of the raw state that returns its number of results.
template <class R, class... A>
constexpr bool kReturnsCount = std::is_same_v<R, int> && sizeof...(A) == 1 && (std::is_same_v<A, lua_State*> && ...);

// A table argument for the length of one call. Afterwards it goes to the script's
// deferred deletion, so it stays valid until the script's next call or resume; a call the
// bound function makes into the script meanwhile cannot delete it under its feet. Also
// released when a Lua error unwinds the call.
class TableArg {
public:
    explicit TableArg(TLuaTable* table) : mTable(table) {}
    ~TableArg();
    TableArg(const TableArg&) = delete;
    TableArg& operator=(const TableArg&) = delete;
    operator TLuaTable*() const { return mTable; }

private:
    TLuaTable* mTable;
};

template <class T>
struct Held {
    using type = T;
};
template <>
struct Held<TLuaTable*> {
    using type = TableArg;
};

template <class R, class... A, class F, std::size_t... I>
int Call(lua_State* L, F&& f, std::index_sequence<I...>) {
    if constexpr (kReturnsCount<R, A...>) {
        return f(L);
    } else {
        std::tuple<typename Held<std::remove_cvref_t<A>>::type...> held{
            Get(TypeWrapper<std::remove_cvref_t<A>>(), L, static_cast<int>(I) + 1)...};
        if constexpr (std::is_void_v<R>) {
            f(std::get<I>(held)...);
            return 0;
        } else {
            Push(L, f(std::get<I>(held)...));
            return 1;
        }
    }
}

template <class Fn>
struct FreeRecord {
    Fn fn;
};
template <class C, class Fn>
struct MemberRecord {
    C* object;
    Fn fn;
};

template <class R, class... A>
int FreeDispatch(lua_State* L) {
    auto* rec = static_cast<FreeRecord<R (*)(A...)>*>(lua_touserdata(L, lua_upvalueindex(1)));
    return Call<R, A...>(L, rec->fn, std::index_sequence_for<A...>());
}

template <class C, class Fn, class R, class... A>
int MemberDispatch(lua_State* L) {
    auto* rec = static_cast<MemberRecord<C, Fn>*>(lua_touserdata(L, lua_upvalueindex(1)));
    C* object = rec->object;
    Fn fn = rec->fn;
    return Call<R, A...>(
        L, [object, fn](auto&&... args) -> R { return (object->*fn)(std::forward<decltype(args)>(args)...); },
        std::index_sequence_for<A...>());
}

template <class Record>
void PushRecord(lua_State* L, const Record& record, lua_CFunction dispatch) {
    static_assert(std::is_trivially_copyable_v<Record>);
    new (lua_newuserdata(L, sizeof(Record))) Record(record);
    lua_pushcclosure(L, dispatch, 1);
}

}  // namespace LPCD

// Pushes a closure that calls a free (or static) function.
template <class R, class... A>
void lua_pushdirectclosure(lua_State* L, R (*fn)(A...)) {
    LPCD::PushRecord(L, LPCD::FreeRecord<R (*)(A...)>{fn}, &LPCD::FreeDispatch<R, A...>);
}

// Pushes a closure that calls a member function on one object (virtual members are
// looked up on the object at each call).
template <class O, class C, class R, class... A>
void lua_pushdirectclosure(lua_State* L, O* object, R (C::*fn)(A...)) {
    using Fn = R (C::*)(A...);
    LPCD::PushRecord(L, LPCD::MemberRecord<C, Fn>{object, fn}, &LPCD::MemberDispatch<C, Fn, R, A...>);
}
template <class O, class C, class R, class... A>
void lua_pushdirectclosure(lua_State* L, O* object, R (C::*fn)(A...) const) {
    using Fn = R (C::*)(A...) const;
    LPCD::PushRecord(L, LPCD::MemberRecord<const C, Fn>{object, fn}, &LPCD::MemberDispatch<const C, Fn, R, A...>);
}

namespace LPCD {
// Stores a bound closure as the global `name` (raw, so a metatable on the globals table
// cannot interfere), replacing what was there.
template <class... X>
void Register(lua_State* L, const char* name, X... bound) {
    lua_pushstring(L, name);
    lua_pushdirectclosure(L, bound...);
    lua_rawset(L, LUA_GLOBALSINDEX);
}
}  // namespace LPCD

#pragma once
// ScreenGlobals: the Lua globals that a screen binds to itself in the window script. The
// most recent screen of a kind owns a name; when a screen goes, it unbinds only the names
// that are still its own, so a newer screen's functions stay and no global is left
// pointing at a deleted window.

#include <vector>

#include "core/foundation/str.h"
#include "core/script/lpcd.h"
#include "core/script/script.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

class ScreenGlobals {
public:
    ScreenGlobals() = default;
    ~ScreenGlobals() { Release(); }
    ScreenGlobals(const ScreenGlobals&) = delete;
    ScreenGlobals& operator=(const ScreenGlobals&) = delete;

    // Binds the global `name` to object->fn in the window script (nothing without one).
    template <class O, class Fn>
    void Bind(const char* name, O* object, Fn fn) {
        lua_State* L = WindowState();
        if (!L) return;
        lua_pushstring(L, name);
        lua_pushdirectclosure(L, object, fn);
        lua_rawset(L, LUA_GLOBALSINDEX);
        Remember(L, name);
    }
    // Unbinds every name still bound to this owner's closures.
    void Release();

private:
    static lua_State* WindowState();
    void Remember(lua_State* L, const char* name);

    struct Entry {
        str name;
        int ref;
    };
    lua_State* mState = nullptr;
    std::vector<Entry> mEntries;
};

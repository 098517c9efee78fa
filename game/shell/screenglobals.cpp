/*
 * Keeps a registry reference to each value it binds, so that Release can tell by identity whether
 * a global is still its own. Bind sets the global, then Remember reads it back and stores the
 * reference; the destructor calls Release.
 */
#include "game/shell/screenglobals.h"

lua_State* ScreenGlobals::WindowState() {
    TWindowManager* wm = TWindowManager::GetInstance();
    TScript* script = wm ? wm->GetScript() : nullptr;
    return script ? script->GetLuaState() : nullptr;
}

void ScreenGlobals::Remember(lua_State* L, const char* name) {
    if (mState && mState != L) mEntries.clear();  // the old state is gone with its references
    mState = L;
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (Entry& e : mEntries) {
        // Binding a name again frees the earlier reference, so a name has one entry.
        if (e.name == name) {
            luaL_unref(L, LUA_REGISTRYINDEX, e.ref);
            e.ref = ref;
            return;
        }
    }
    mEntries.push_back({name, ref});
}

void ScreenGlobals::Release() {
    lua_State* L = mState;
    // When the window script has another state by now, the old one must not be touched: the
    // entries are simply dropped.
    if (!L || L != WindowState()) {
        mEntries.clear();
        mState = nullptr;
        return;
    }
    for (const Entry& e : mEntries) {
        lua_pushstring(L, e.name.c_str());
        lua_rawget(L, LUA_GLOBALSINDEX);
        lua_rawgeti(L, LUA_REGISTRYINDEX, e.ref);
        bool ours = lua_rawequal(L, -1, -2);
        lua_pop(L, 2);
        if (ours) {
            lua_pushstring(L, e.name.c_str());
            lua_pushnil(L);
            lua_rawset(L, LUA_GLOBALSINDEX);
        }
        luaL_unref(L, LUA_REGISTRYINDEX, e.ref);
    }
    mEntries.clear();
    mState = nullptr;
}

/*
 * Passes the players' names to the screen's Lua script and reads the choice back from the buttons.
 * The constructor binds the functions the script may call; PostChildrenInit then sends the names
 * once, and the script can ask for them again through SetPlayerChoices. The choice is not stored
 * here: each call looks at the buttons afresh.
 */
#include "game/shell/chooseplayer.h"

#include "core/foundation/debug.h"
#include "core/window/button.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "game/shell/settings.h"

TWindow* TChoosePlayerDynamicCreate() { return new TChoosePlayer(); }
TClassId TChoosePlayer::ClassId() { return KX_CLASS_ID_OF(TChoosePlayerDynamicCreate); }

TChoosePlayer::TChoosePlayer() {
    mGlobals.Bind("SetPlayerChoices", this, &TChoosePlayer::SetPlayerChoices);
    mGlobals.Bind("GetCurrentSelectedUser", this, &TChoosePlayer::GetCurrentSelectedUser);
    mGlobals.Bind("GetSelectedPlayerName", this, &TChoosePlayer::GetSelectedPlayerName);
}

void TChoosePlayer::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    SetPlayerChoices();
}

void TChoosePlayer::SetPlayerChoices() {
    TSettings* settings = TSettings::GetInstance();
    TWindowManager* wm = TWindowManager::GetInstance();
    TScript* script = wm ? wm->GetScript() : nullptr;
    if (!settings || !script) return;
    lua_State* L = script->GetLuaState();
    // Both exits below restore this height, so neither a missing function nor RunFunction's result
    // leaves anything on the script's stack.
    int top = lua_gettop(L);
    lua_pushstring(L, "UpdatePlayerChoices");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_isfunction(L, -1)) {
        WriteDbg("TChoosePlayer: the screen's script has no function UpdatePlayerChoices\n");
        lua_settop(L, top);
        return;
    }
    int count = settings->GetNumUsers();
    lua_pushnumber(L, settings->GetCurrentUser());
    lua_pushnumber(L, count);
    lua_newtable(L);
    for (int i = 0; i < count && i < kMaxShown; ++i) {
        str name = settings->GetUserName(i);
        lua_pushlstring(L, name.c_str(), name.length());
        // Lua lists start at 1, users at 0: the name of user 0 goes to index 1, while the current
        // user is passed counted from 0.
        lua_rawseti(L, -2, i + 1);
    }
    script->RunFunction(3, 1);
    lua_settop(L, top);
}

int TChoosePlayer::GetCurrentSelectedUser() {
    for (int i = 0; i < kMaxShown; ++i) {
        TButton* button = GetCast<TButton>(GetChildWindow(str::getFormatted("button%d", i), -1));
        if (button && button->IsOn()) return i;
    }
    return 0;
}

str TChoosePlayer::GetSelectedPlayerName() {
    TSettings* settings = TSettings::GetInstance();
    return settings ? settings->GetUserName(GetCurrentSelectedUser()) : str();
}

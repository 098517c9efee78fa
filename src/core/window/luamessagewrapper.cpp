/*
 * Holds on to a message value posted by a script: the constructor stores it in mLuaMessage, then
 * reads its fields through GetPostedMessage.
 */
#include "core/window/luamessagewrapper.h"

#include "core/script/luahelpers.h"
#include "core/script/luamessage.h"
#include "core/window/window.h"

TClassId TLuaMessageWrapper::ClassId() { return KX_CLASS_ID_OF(TLuaMessageWrapper::ClassId); }

TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L) : mLuaMessage(std::make_unique<TLuaObjectWrapper>(L)) {
    if (TMessage* posted = GetPostedMessage()) {
        mType = posted->mType;
        mName = posted->mName;
        // A message the script kept may name a window that is gone by now.
        mTarget = TWindow::Exists(posted->mTarget) ? posted->mTarget : nullptr;
    }
}

// Pushes the kept value, looks at it and pops it again, so the Lua stack ends as it was; a value
// of another type gives null.
TMessage* TLuaMessageWrapper::GetPostedMessage() const {
    lua_State* L = mLuaMessage->GetState();
    mLuaMessage->Push(L);
    TMessage* message = IsMessageValue(L, -1) ? static_cast<TMessage*>(lua_touserdatabox(L, -1)) : nullptr;
    lua_pop(L, 1);
    return message;
}

#pragma once
// TLuaMessageWrapper: a message a script posted. It carries a copy of the kind, name and
// target of the script's message value and keeps that value alive in the registry, so
// that when the message comes back to a script the very value it posted is handed over.
// Destroying the wrapper releases the value (Lua's collector then deletes its message
// when no script holds it).

#include <memory>

#include "core/foundation/message.h"
#include "core/script/luaobjectwrapper.h"

class TLuaMessageWrapper : public TMessage {
public:
    // Takes the message value on top of the stack (popped) and copies its fields.
    explicit TLuaMessageWrapper(lua_State* L);

    const char* GetTypeName() const override { return "TLuaMessageWrapper"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TMessage::IsKindOf(id); }
    static TClassId ClassId();
    static TLuaMessageWrapper* Cast(TMessage* message) {
        return message && message->IsKindOf(ClassId()) ? static_cast<TLuaMessageWrapper*>(message) : nullptr;
    }

    // Pushes the posted value.
    void PushPosted(lua_State* L) const { mLuaMessage->Push(L); }
    // The message the posted value holds (null when it holds none).
    TMessage* GetPostedMessage() const;

private:
    std::unique_ptr<TLuaObjectWrapper> mLuaMessage;
};
